// The CSV converter's rows on their way into a table: the header checked against the table's
// columns, each row split into its fields with the file's id and the typed values, the rows of
// each chunk in a batch of the converting thread's own that the destination hands on in turn.
#include "shell/store/store_rows.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/layout_host.h"

namespace {

// Rows as text, "|" between the values.
class TextBatch final : public RowBatch {
public:
    explicit TextBatch(std::size_t columns) : columns_(columns) {}
    // The pointer comes without a count, so the array must hold at least columns_ values. Only
    // texts get quotes, which keeps the text '12' apart from the integer 12 and the text 'NULL'
    // apart from a null.
    void Add(const StoreValue* values) override {
        std::string row;
        for (std::size_t c = 0; c < columns_; ++c) {
            const StoreValue& value = values[c];
            if (c > 0) row += '|';
            if (value.kind == StoreValue::Kind::kNull) {
                row += "NULL";
            } else if (value.kind == StoreValue::Kind::kInteger) {
                row += std::to_string(value.integer);
            } else {
                row.append("'").append(value.text).append("'");
            }
        }
        rows.push_back(row);
    }
    std::uint64_t Rows() const override { return rows.size(); }
    std::vector<std::string> rows;

private:
    std::size_t columns_;
};

class TextWriter final : public RowWriter {
public:
    std::unique_ptr<RowBatch> NewBatch() override {
        ++batches;
        // The width is the meter table's whatever table the StoreRows under test was given; only
        // the meter tests get as far as adding rows.
        return std::make_unique<TextBatch>(
            RecordTableOf(RecordTable::kMeterEntries).columns.size());
    }
    void Write(RowBatch& batch) override {
        // The cast holds because NewBatch hands out nothing but TextBatch.
        auto& text = static_cast<TextBatch&>(batch);
        for (const std::string& row : text.rows) written.push_back(row);
        // Emptied once written, so a batch filled again for a later chunk does not give its
        // earlier rows twice.
        text.rows.clear();
    }
    void Finish() override { finished = true; }
    int batches = 0;
    std::vector<std::string> written;
    bool finished = false;
};

// A converter of "meter" rows: each block's first byte is how many rows it gives.
class RowsConverter final : public BlockConverter {
public:
    explicit RowsConverter(std::string header) : header_(std::move(header)) {}
    std::size_t BlockSize() const override { return 4; }
    bool OpeningLinesAfterBlockCount() const override { return true; }
    void WriteOpeningLines(LineWriter& out, LayoutChoice&) override { out.WriteLine(header_); }
    void BeginChunk(std::uint64_t first_block) override { block_ = first_block; }
    void ConvertBlock(std::uint8_t* block, LineWriter& out) override {
        // Counted up before use, so block numbers start at 1: after BeginChunk(2) the first block
        // converted is 3.
        ++block_;
        std::string lines;
        for (int row = 0; row < block[0]; ++row) {
            // A block 2 of one row gives "2,20,n0,00000012". Odd rows carry a counter that Typed
            // cannot read, so both of its outcomes occur.
            lines += std::to_string(block_) + "," + std::to_string(block_ * 10 + row) + ",n" +
                     std::to_string(row) + "," + (row % 2 ? "0000000x" : "00000012") + "\r\n";
        }
        out.WriteLines(lines);
    }
    std::string_view ClosingLine() const override { return ""; }
    // The twin shares only the header text; its block count starts at 0 and needs a BeginChunk of
    // its own.
    std::unique_ptr<BlockConverter> Twin() const override {
        return std::make_unique<RowsConverter>(header_);
    }

private:
    std::string header_;
    std::uint64_t block_ = 0;
};

// Counter values as digits: 12, or none.
void Typed(const std::string_view* fields, std::optional<std::int64_t>* typed) {
    // Field 3 is the CSV's counter and typed[0] the single typed column after the CSV's fields.
    // The reset matters where the slot still holds a value from an earlier row.
    if (fields[3] == "00000012") {
        typed[0] = 12;
    } else {
        typed[0].reset();
    }
}

TEST(StoreRows, EachChunksRowsGoInTheirBatchAndOutInTurn) {
    TextWriter writer;
    StoreRows rows(writer, RecordTableOf(RecordTable::kMeterEntries), 42, Typed);
    RowsConverter csv("block,entry,number,counter");
    const std::unique_ptr<BlockConverter> converter = rows.ConverterFor(csv);
    const std::unique_ptr<BlockConverter> twin = converter->Twin();
    // One batch for the converter and one for its twin, so two threads can convert without sharing
    // rows.
    EXPECT_EQ(writer.batches, 2);
    LayoutHost layout(false);
    converter->WriteOpeningLines(rows.Destination(), layout);
    // Chunk 0 on the converter, chunk 1 on its twin, each written as the pipeline does.
    struct Lines final : LineWriter {
        std::string text;
        void WriteLine(std::string_view line) override { (text += line) += "\r\n"; }
        void WriteText(std::string_view line) override { text += line; }
    };
    // Three blocks of 4 bytes giving 2, 1 and 3 rows, six in all.
    std::uint8_t blocks[] = {2, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0};
    Lines first, second;
    converter->BeginChunk(0);
    converter->ConvertBlock(blocks, first);
    converter->ConvertBlock(blocks + 4, first);
    // Chunk 0 took blocks 0 and 1, so the twin begins at 2 and its rows are numbered 3.
    twin->BeginChunk(2);
    twin->ConvertBlock(blocks + 8, second);
    // The chunk's text holds no rows, just one line naming the batch where they wait, even though
    // chunk 0 had two blocks.
    EXPECT_EQ(first.text, "batch 0\r\n");
    EXPECT_EQ(second.text, "batch 1\r\n");
    // The order of these calls sets the order of the rows in the table: each line is traded for
    // the rows of the batch it names.
    rows.Destination().WriteThrough(first.text);
    rows.Destination().WriteThrough(second.text);
    rows.Destination().Close();
    EXPECT_TRUE(writer.finished);
    EXPECT_EQ(rows.Rows(), 6u);
    // File id, the four CSV fields, then the typed counter. An unreadable counter keeps its text
    // and is NULL only in the typed column.
    const std::vector<std::string> expected = {
        "42|1|10|'n0'|'00000012'|12", "42|1|11|'n1'|'0000000x'|NULL", "42|2|20|'n0'|'00000012'|12",
        "42|3|30|'n0'|'00000012'|12", "42|3|31|'n1'|'0000000x'|NULL", "42|3|32|'n2'|'00000012'|12"};
    EXPECT_EQ(writer.written, expected);
}

TEST(StoreRows, AHeaderOrARowOfAnotherTableIsRefused) {
    LayoutHost layout(false);
    // One column too few, one too many, and the right number with one wrong name.
    for (const char* header :
         {"block,entry,number", "block,entry,number,counter,more", "block,record,number,counter"}) {
        TextWriter writer;
        StoreRows rows(writer, RecordTableOf(RecordTable::kMeterEntries), 1, Typed);
        RowsConverter csv(header);
        EXPECT_THROW(rows.ConverterFor(csv)->WriteOpeningLines(rows.Destination(), layout),
                     std::logic_error)
            << header;
    }
    TextWriter writer;
    StoreRows rows(writer, RecordTableOf(RecordTable::kCallRecords), 1, Typed);
    RowsConverter csv("block,entry,number,counter");  // meter rows for the call records' table
    // Making the converter does not throw, even for the wrong table; the mismatch shows only when
    // the header is written.
    const std::unique_ptr<BlockConverter> converter = rows.ConverterFor(csv);
    EXPECT_THROW(converter->WriteOpeningLines(rows.Destination(), layout), std::logic_error);
    EXPECT_THROW(rows.Destination().WriteLine("1,2,3"), std::logic_error);
}

}  // namespace
