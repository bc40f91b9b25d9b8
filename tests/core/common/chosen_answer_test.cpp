// The answer over the records chosen: the other answer sees the records not chosen blanked,
// the count goes into the summary line, and a twin's count comes back with it.
#include "common/chosen_answer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/string_line_writer.h"

namespace {

// Blocks of 3 one-byte records: 'c' chosen, 'n' not chosen, '_' blank.
class LetterChoice final : public BlockChoice {
public:
    std::size_t RecordsPerBlock() const override { return 3; }
    // Each byte is one record. Any byte other than 'c' or '_' counts as not chosen, and marks
    // needs room for 3 entries.
    void Mark(const std::uint8_t* block, RecordMark* marks) const override {
        for (std::size_t i = 0; i < 3; ++i) {
            marks[i] = block[i] == 'c'   ? RecordMark::kChosen
                       : block[i] == '_' ? RecordMark::kBlank
                                         : RecordMark::kNotChosen;
        }
    }
    // Writes the same '_' that Mark reads as blank, so a record blanked once would not be marked
    // as not chosen again.
    void Blank(std::uint8_t* block, std::size_t record) const override { block[record] = '_'; }
};

// Writes the blocks it was given, its twin's after its own.
class Collecting final : public BlockAnswer {
public:
    std::size_t BlockSize() const override { return 3; }
    void BeginSource(std::size_t index) override {
        seen += '[';
        seen += std::to_string(index);
        seen += ']';
    }
    // Copies the bytes as they arrive, so seen shows what had been blanked before the block got
    // here.
    void AddBlock(std::uint8_t* block) override { seen.append(reinterpret_cast<char*>(block), 3); }
    void EndSource(std::size_t index, std::uint64_t bytes) override {
        seen += '<';
        seen += std::to_string(index);
        seen += ':';
        seen += std::to_string(bytes);
        seen += '>';
    }
    std::unique_ptr<BlockAnswer> Twin() const override { return std::make_unique<Collecting>(); }
    // The cast holds only for another Collecting, so the wrapping answer has to hand over the
    // twin's inner answer and not the twin itself.
    void AddTwin(std::unique_ptr<BlockAnswer> twin) override {
        seen += "+" + static_cast<Collecting&>(*twin).seen;
    }
    // The trailing comma shows that the shape asked for reached this inner answer.
    void WriteAnswer(LineWriter& out, OutputShape shape) override {
        out.WriteLine(seen + (shape == OutputShape::kCsvRows ? "," : ""));
    }
    std::string SummaryLine() const override { return "collected"; }
    std::string seen;
};

// Takes the text by value because AddBlock gets writable bytes: blanking changes this copy, never
// the caller's literal.
void Add(BlockAnswer& answer, std::string block) {
    answer.AddBlock(reinterpret_cast<std::uint8_t*>(block.data()));
}

TEST(ChosenAnswer, TheOtherAnswerSeesTheRecordsNotChosenBlanked) {
    ChosenAnswer chosen(std::make_unique<Collecting>(), std::make_shared<LetterChoice>(),
                        "call records");
    chosen.BeginSource(0);
    Add(chosen, "cnc");
    Add(chosen, "_nn");
    chosen.EndSource(0, 7);
    std::unique_ptr<BlockAnswer> twin = chosen.Twin();
    ASSERT_NE(twin, nullptr);
    twin->BeginSource(1);
    Add(*twin, "ncc");
    chosen.AddTwin(std::move(twin));
    StringLineWriter out;
    chosen.WriteAnswer(out, OutputShape::kCsvRows);
    // "cnc" arrives as "c_c" and "_nn" as "___". The twin's source is never ended, so no "<1:"
    // follows its "_cc".
    EXPECT_EQ(out.Text(), "[0]c_c___<0:7>+[1]_cc,\r\n");
    // 1 from "cnc", 2 from "_nn", whose blank is not counted, and 1 from the twin's "ncc".
    EXPECT_EQ(chosen.NotChosen(), 4u);
    EXPECT_EQ(chosen.SummaryLine(), "collected; 4 call records not chosen");
}

}  // namespace

namespace {

TEST(ChosenAnswer, SummaryItemsWithTheRecordsNotChosen) {
    ChosenAnswer chosen(std::make_unique<Collecting>(), std::make_shared<LetterChoice>(),
                        "meter entries");
    chosen.BeginSource(0);
    Add(chosen, "nnc");
    const std::vector<SummaryItem> items = chosen.SummaryItems();
    // Collecting does not override SummaryItems, so the single item is the count, its label
    // starting with a capital.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0], SummaryItem::Count("Meter entries not chosen", 2));
}

}  // namespace
