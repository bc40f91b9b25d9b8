// The CSV of meter entries: every field equals the listing's cell of the same entry, on random
// files and on the worked example; the header row; the rows, on random blocks, on every byte
// value at every place and on blocks full of vertical lines, and with block and entry numbers
// of every length, byte for byte those of a plain writing of each field in turn.
#include "meters/meter_csv_converter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/string_line_writer.h"
#include "meters/char_table.h"
#include "meters/meter_converter.h"
#include "support/converter_cases.h"
#include "support/csv_rows.h"
#include "support/layout_host.h"
#include "support/pattern_bytes.h"
#include "support/test_support.h"

namespace {

using testing_support::ConverterKind;
using testing_support::CorrectOutput;
using testing_support::Csv;
using testing_support::CsvRows;
using testing_support::FirstDifferentLine;
using testing_support::kExampleEntry;
using testing_support::Repeat;
using testing_support::SampleSource;
using testing_support::Split;

// A cell of the listing as CSV: 0x00 as "?", the vertical line in UTF-8.
std::string CsvOfListed(const std::string& cell) {
    std::string text;
    for (char c : cell)
        text += c == '\0' ? std::string("?") : c == '\xB3' ? "│" : std::string(1, c);
    return text;
}

TEST(MeterCsv, EveryFieldEqualsTheListingsCellOnRandomFiles) {
    for (std::uint64_t seed : {1, 2, 3}) {
        const std::string source = SampleSource(ConverterKind::kMeterColumn, 20, 30, seed);
        // Both converters get the same source, so the listing serves as the expected text and the
        // test needs no decoding of its own.
        const std::vector<std::string> listing =
            Split(CorrectOutput(ConverterKind::kMeterColumn, source), "\r\n");
        const auto rows = CsvRows(Csv<meters::MeterCsvConverter>(source));
        ASSERT_EQ(rows.size(), 1u + 20 * 100);
        EXPECT_EQ(rows.front(), Split("block,entry,number,counter", ","));
        bool zero_seen = false, line_seen = false;
        for (std::size_t entry = 0; entry < 20 * 100; ++entry) {
            // The first three lines of the listing are its top border, heading and separator, and
            // the CSV has one header row, hence the offsets 3 and 1 for the same entry.
            const std::string& line = listing[3 + entry];  // │number?counter│
            ASSERT_EQ(line.size(), 18u);
            const std::vector<std::string>& fields = rows[1 + entry];
            ASSERT_EQ(fields.size(), 4u);
            EXPECT_EQ(fields[0], std::to_string(entry / 100 + 1));
            // The entry number runs on through the whole file and does not restart with a block:
            // index 100 gives block 2, entry 101.
            EXPECT_EQ(fields[1], std::to_string(entry + 1));
            EXPECT_EQ(fields[2], CsvOfListed(line.substr(1, 7))) << "entry " << entry + 1;
            EXPECT_EQ(fields[3], CsvOfListed(line.substr(9, 8))) << "entry " << entry + 1;
            zero_seen = zero_seen || line.find('\0') != std::string::npos;
            // Between the outer lines the separator belongs at index 7. Any other result means
            // that a vertical line stands inside the number or that the separator is missing, the
            // cases where splitting a line at 0xB3 would go wrong.
            line_seen = line_seen || line.substr(1, 16).find('\xB3') != 7;
        }
        EXPECT_TRUE(zero_seen && line_seen) << "seed " << seed << ": the sample covers both";
    }
}

TEST(MeterCsv, WorkedExample) {
    // 200 entries of 16 bytes fill two blocks of 1600; the 4 bytes after them make no block and
    // must add no row.
    const std::string source = Repeat(kExampleEntry, 200) + "tail";
    const std::string csv = Csv<meters::MeterCsvConverter>(source);
    EXPECT_EQ(csv.substr(0, 50), "block,entry,number,counter\r\n1,1,1234567,00012805\r\n");
    EXPECT_EQ(csv.substr(csv.size() - 26), "\r\n2,200,1234567,00012805\r\n");
    EXPECT_EQ(CsvRows(csv).size(), 201u);
}

TEST(MeterCsv, EmptySlotsLeftOutAreCountedAndTheOtherRowsStay) {
    const std::string empty(16, '\x40');  // no byte of it is a character of the listing
    std::string separator_only = empty;
    separator_only[7] = '\xEA';  // shows "?" in both fields, yet is no empty slot
    const std::string block =
        Repeat(kExampleEntry, 40) + Repeat(empty, 30) + separator_only + Repeat(kExampleEntry, 29);
    const std::string source = block + block + block;
    const auto listed = CsvRows(Csv<meters::MeterCsvConverter>(source));
    meters::MeterCsvConverter leaving(meters::MeterCsvConverter::EmptySlots::kLeftOut);
    const auto kept = CsvRows(Csv(leaving, source));
    EXPECT_EQ(leaving.EmptySlotsLeftOut(), 90u);
    ASSERT_EQ(kept.size(), listed.size() - 90);
    std::size_t next = 1;
    for (std::size_t row = 1; row < listed.size(); ++row) {
        const std::size_t entry = (row - 1) % 100;
        if (entry >= 40 && entry < 70) continue;
        EXPECT_EQ(kept[next++], listed[row]) << row;
    }
    EXPECT_EQ(kept[41], Split("1,71,???????,????????", ","));
    // A twin counts its own, and they are added.
    meters::MeterCsvConverter whole(meters::MeterCsvConverter::EmptySlots::kLeftOut);
    const std::unique_ptr<BlockConverter> twin = whole.Twin();
    Csv(whole, block);
    Csv(static_cast<meters::MeterCsvConverter&>(*twin), block + block);
    whole.AddCounts(*twin);
    EXPECT_EQ(whole.EmptySlotsLeftOut(), 90u);
}

// The rows of the blocks of `source` as a plain writing makes them: the numbers by
// std::to_string, each character of the number and the counter by MeterEntryText and
// CsvOfListed. The first block is block `first_block` + 1 of the file.
std::string PlainRows(const std::string& source, std::uint64_t first_block) {
    std::string rows;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(source.data());
    for (std::size_t at = 0; at + meters::kBlockSize <= source.size(); at += meters::kBlockSize) {
        const std::uint64_t block = first_block + at / meters::kBlockSize + 1;
        for (int k = 0; k < meters::kEntriesPerBlock; ++k) {
            const std::string text(meters::MeterEntryText(bytes + at, k).View());
            rows += std::to_string(block) + "," +
                    std::to_string((block - 1) * meters::kEntriesPerBlock +
                                   static_cast<std::uint64_t>(k) + 1) +
                    "," + CsvOfListed(text.substr(0, 7)) + "," + CsvOfListed(text.substr(8)) +
                    "\r\n";
        }
    }
    return rows;
}

// Random blocks; each byte value at every offset; blocks whose every entry holds the vertical
// line (0xEA) at one place of the number or the counter, or at all of them, and never besides
// at the separator; and a block of 0x00 alone.
std::vector<std::pair<std::string, std::string>> MeterBlocksOfEveryKind() {
    std::vector<std::pair<std::string, std::string>> sources;
    sources.emplace_back("random",
                         testing_support::SampleSource(ConverterKind::kMeterColumn, 30, 0, 23));
    std::string patterns;
    for (int shift = 0; shift < 256; ++shift) {
        for (std::size_t i = 0; i < meters::kBlockSize; ++i) {
            patterns += static_cast<char>(testing_support::PatternByte(shift, i));
        }
    }
    sources.emplace_back("patterns", patterns);
    std::string lines;
    for (std::size_t place = 0; place < meters::kEntrySize; ++place) {
        std::string entry = kExampleEntry;
        entry[place] = '\xEA';
        lines += Repeat(entry, meters::kEntriesPerBlock);
    }
    std::string every(meters::kEntrySize, '\xEA');
    every[7] = '\xF1';
    lines += Repeat(every, meters::kEntriesPerBlock);
    sources.emplace_back("vertical lines", lines);
    sources.emplace_back("zero bytes", std::string(meters::kBlockSize, '\0'));
    return sources;
}

// Every kind of block, numbered so that the block and entry numbers gain a digit within the
// blocks, and so long (18 and 20 digits) that a block's rows are written in pieces; through the
// converter (on the wide vectors where the processor has them) and through the portable texts.
TEST(MeterCsv, RowsAreThoseOfAPlainWritingOfEachField) {
    const std::uint64_t firsts[] = {
        0, 8, 98, 998, 99999, 9999999, 100000000000000000ull, 184467440737095000ull};
    meters::InitMeterConverter();  // the plain writing reads CharTable
    for (const auto& [name, source] : MeterBlocksOfEveryKind()) {
        for (const std::uint64_t first : firsts) {
            const std::string where = name + ", from block " + std::to_string(first + 1);
            const std::string plain = PlainRows(source, first);
            meters::MeterCsvConverter converter;
            LayoutHost layout(false);
            StringLineWriter header;
            converter.WriteOpeningLines(header, layout);
            StringLineWriter out;
            converter.BeginChunk(first);
            std::string portable;
            DecimalCounter block, entry(first * meters::kEntriesPerBlock);
            for (std::size_t at = 0; at + meters::kBlockSize <= source.size();
                 at += meters::kBlockSize) {
                std::string bytes = source.substr(at, meters::kBlockSize);
                converter.ConvertBlock(reinterpret_cast<std::uint8_t*>(bytes.data()), out);
                block.Set(first + at / meters::kBlockSize + 1);
                char texts[meters::kBlockSize];
                const meters::VerticalLines lines = meters::CsvEntryTexts(
                    reinterpret_cast<const std::uint8_t*>(bytes.data()), texts);
                std::string room(meters::kEntriesPerBlock * 100, '\0');
                char* const end = meters::AppendMeterCsvRows(
                    texts, lines, 0, meters::kEntriesPerBlock, block, entry, room.data());
                portable.append(room.data(), end);
            }
            ASSERT_EQ(FirstDifferentLine(out.Text(), plain), "") << where;
            ASSERT_EQ(FirstDifferentLine(portable, plain), "") << where << ", portable";
        }
    }
}

}  // namespace
