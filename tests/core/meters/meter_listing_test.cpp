/*
 * Checks the listing of meter entries in two stages: the four frame lines that BuildFrameLines
 * leaves in shared strings, and the entry lines that WriteMeterBlock sends to a line writer.
 * Blocks are put together in memory from 16-byte entries, written through a StringLineWriter and
 * compared byte for byte with text in the OEM code page. The char table has to be set up before a
 * block is written, which the fixture does once for its tests. The column layout gives each entry
 * a line of its own, while the table layout puts a whole block on one line where neighbours share
 * their vertical line.
 */
#include "meters/meter_listing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/string_line_writer.h"
#include "meters/char_table.h"
#include "support/oem_text.h"
#include "support/test_support.h"

namespace meters {
namespace {

using testing_support::Bytes;
using testing_support::kExampleEntry;
using testing_support::Oem;
using testing_support::Repeat;

const std::string kLine = Oem("│");

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The next search starts 2 past the line end found, behind both of its characters. Two line
    // ends in a row therefore give an empty line and are not merged.
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    // Holds when the text is empty or ends with a line end; a last line without one would
    // otherwise be dropped unnoticed.
    EXPECT_EQ(start, text.size()) << "text after the last line end";
    return lines;
}

std::string BlockOf(const std::string& entry) {
    return Repeat(entry, kEntriesPerBlock);
}

std::string WriteBlock(const std::string& block, MeterLayout layout) {
    StringLineWriter out;
    // Only a pointer is passed, without a length, so `block` must hold all 100 entries, 1600
    // bytes.
    WriteMeterBlock(reinterpret_cast<const std::uint8_t*>(block.data()), layout, out);
    return out.Text();
}

class MeterListingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InitCharTable(); }
};

TEST_F(MeterListingTest, ColumnFrameLinesAreEighteenCharacters) {
    BuildFrameLines(0);
    EXPECT_EQ(TopBorder, Oem("┌───────┬────────┐"));
    EXPECT_EQ(HeadingLine, Oem("│Number │Counter │"));
    EXPECT_EQ(SeparatorLine, Oem("├───────┼────────┤"));
    EXPECT_EQ(BottomBorder, Oem("└───────┴────────┘"));
    // The same heading spelled out in bytes, so that this check does not lean on the conversion
    // done by Oem.
    EXPECT_EQ(HeadingLine, Bytes({0xB3, 0x4E, 0x75, 0x6D, 0x62, 0x65, 0x72, 0x20, 0xB3, 0x43, 0x6F,
                                  0x75, 0x6E, 0x74, 0x65, 0x72, 0x20, 0xB3}));
}

TEST_F(MeterListingTest, WiderFrameLinesRepeatTheInnerPair) {
    for (int count : {1, 99, 255}) {
        BuildFrameLines(static_cast<std::uint8_t>(count));
        // `count` is the number of column pairs beyond the first. Each adds 7 + 8 characters and 2
        // lines, 17 in all, to the 18 of a single pair: 99 gives 1701. 255 is the largest count
        // that the 8-bit parameter can carry.
        const std::size_t length = 17 * static_cast<std::size_t>(count) + 18;
        EXPECT_EQ(TopBorder, Oem("┌" + Repeat("───────┬────────┬", count) + "───────┬────────┐"));
        EXPECT_EQ(HeadingLine, Oem("│" + Repeat("Number │Counter │", count + 1)));
        EXPECT_EQ(SeparatorLine,
                  Oem("├" + Repeat("───────┼────────┼", count) + "───────┼────────┤"));
        EXPECT_EQ(BottomBorder,
                  Oem("└" + Repeat("───────┴────────┴", count) + "───────┴────────┘"));
        for (const std::string* line : {&TopBorder, &HeadingLine, &SeparatorLine, &BottomBorder}) {
            EXPECT_EQ(line->size(), length) << "count " << count;
        }
    }
}

TEST_F(MeterListingTest, FrameLinesAreRebuiltFromScratch) {
    // The frame lines outlive the call, so a long set is built first: if the next call appended to
    // it or left some of it standing, the short lines would not match.
    BuildFrameLines(99);
    ASSERT_EQ(TopBorder.size(), 1701u);
    BuildFrameLines(0);
    EXPECT_EQ(TopBorder, Oem("┌───────┬────────┐"));
    EXPECT_EQ(HeadingLine, Oem("│Number │Counter │"));
    EXPECT_EQ(SeparatorLine, Oem("├───────┼────────┤"));
    EXPECT_EQ(BottomBorder, Oem("└───────┴────────┘"));
}

TEST_F(MeterListingTest, WorkedExampleInBothLayouts) {
    const std::string block = BlockOf(kExampleEntry);
    const std::string column_line = Oem("│1234567│00012805│");
    ASSERT_EQ(column_line, Bytes({0xB3, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0xB3, 0x30, 0x30,
                                  0x30, 0x31, 0x32, 0x38, 0x30, 0x35, 0xB3}));
    EXPECT_EQ(WriteBlock(block, MeterLayout::kColumn), Repeat(column_line + "\r\n", 100));
    EXPECT_EQ(WriteBlock(block, MeterLayout::kTable),
              Oem("│" + Repeat("1234567│00012805│", 100)) + "\r\n");
}

// Entry k holds the number 1000000 + k and a counter that ends in k, so that each entry's place
// in the lines can be told apart.
TEST_F(MeterListingTest, EachEntryFillsItsOwnPlaceInBothLayouts) {
    std::string block;
    for (int k = 0; k < kEntriesPerBlock; ++k) {
        const std::string number = std::to_string(1000000 + k);
        std::string entry;
        // The digits 0 to 9 are the bytes 0xF0 to 0xF9 in the source, so '7' becomes 0xF7.
        for (char c : number) entry.push_back(static_cast<char>(0xF0 + (c - '0')));
        entry += Bytes({0xEA, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0});
        // For k = 42 the number is 1000042; its bytes 4 to 6 are 042, and the counter becomes
        // 00000042.
        entry += entry.substr(4, 3);  // the counter ends in the entry number's last 3 digits
        block += entry;
    }
    const std::vector<std::string> column = LinesOf(WriteBlock(block, MeterLayout::kColumn));
    const std::vector<std::string> table = LinesOf(WriteBlock(block, MeterLayout::kTable));
    ASSERT_EQ(column.size(), 100u);
    ASSERT_EQ(table.size(), 1u);
    ASSERT_EQ(table[0].size(), 1701u);
    for (int k = 0; k < kEntriesPerBlock; ++k) {
        char digits[4];
        std::snprintf(digits, sizeof digits, "%03d", k);
        // The literal is split after \xB3 because a hex escape takes in every hex digit that
        // follows, and the zeros would become part of it.
        const std::string text = std::to_string(1000000 + k) +
                                 "\xB3"
                                 "00000" +
                                 digits;
        EXPECT_EQ(column[k], kLine + text + kLine) << "entry " << k;
        // Characters 17·k + 2 … 17·k + 18 counted from 1: the entry and its closing line.
        EXPECT_EQ(table[0].substr(17 * k + 1, 17), text + "\xB3") << "entry " << k;
    }
    EXPECT_EQ(table[0][0], '\xB3');
}

// Entries without 0xEA in the eighth byte and with bytes outside the table: every line keeps
// its length, with 0x00 bytes where the entry has no visible character.
TEST_F(MeterListingTest, ZeroCharactersKeepTheLinesWhole) {
    // The eighth byte is 0xF0 here, so a 0 is written where the separator would stand and the line
    // shows 16 digits in a row.
    const std::string no_separator = Bytes({0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF0, 0xF0,
                                            0xF0, 0xF0, 0xF1, 0xF2, 0xF8, 0xF0, 0xF5});
    const std::string blank(16, '\x40');
    const std::string zeros(16, '\0');
    const std::string block = Repeat(no_separator + blank + zeros + kExampleEntry, 25);

    const std::string no_separator_line = Oem("│1234567000012805│");
    const std::string blank_line = kLine + std::string(16, '\0') + kLine;
    const std::string example_line = Oem("│1234567│00012805│");
    // In the table layout an entry's closing line also opens the next one, so each piece drops its
    // first character and a single line is put before the whole row.
    const std::string four = no_separator_line.substr(1) + blank_line.substr(1) +
                             blank_line.substr(1) + example_line.substr(1);

    const std::string column = WriteBlock(block, MeterLayout::kColumn);
    EXPECT_EQ(column, Repeat(no_separator_line + "\r\n" + blank_line + "\r\n" + blank_line +
                                 "\r\n" + example_line + "\r\n",
                             25));
    // 100 lines of 18 characters and a two-character line end each: the 0x00 bytes count like any
    // other character.
    EXPECT_EQ(column.size(), 2000u);

    const std::string table = WriteBlock(block, MeterLayout::kTable);
    EXPECT_EQ(table, kLine + Repeat(four, 25) + "\r\n");
    // One opening line, 100 entries of 17 characters and the line end: 1 + 1700 + 2.
    EXPECT_EQ(table.size(), 1703u);
}

}  // namespace
}  // namespace meters
