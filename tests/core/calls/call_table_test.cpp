/*
 * Checks the text that call records turn into, comparing frame lines and rows byte by byte with a
 * table drawn here. The drawn lines are UTF-8 and pass through Oem, which gives the one-byte box
 * characters of the real output. A record is first decoded in place, then tested for being a
 * filler, and only then laid out as a row. Row length is not fixed, because the last five bytes
 * print as one or two characters each, so several tests vary just those bytes.
 */
#include "calls/call_table.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "calls/call_converter.h"
#include "calls/digit_table.h"
#include "common/string_line_writer.h"
#include "support/oem_text.h"
#include "support/pattern_bytes.h"
#include "support/test_support.h"

namespace calls {
namespace {

using testing_support::Bytes;
using testing_support::kExampleCall;
using testing_support::Oem;
using testing_support::PatternByte;

const char* const kTop =
    "┌─┬───┬────────┬───────────────┬────┬──────┬──────┬──────┬──┬──┬─┬─┬────┬────┬─┐";
const char* const kHeading1 =
    "│T│CAT│A-NUMBER│   B-NUMBER    │DATE│ TIME │DURAT.│PULSES│TC│RC│R│M│INC │OUTG│B│";
const char* const kHeading2 =
    "│ │   │        │               │mmdd│hhmmss│hhmmss│      │  │  │I│I│TKG │TKG │S│";
const char* const kSeparator =
    "├─┼───┼────────┼───────────────┼────┼──────┼──────┼──────┼──┼──┼─┼─┼────┼────┼─┤";
const char* const kExampleRow =
    "│2│001│37004815│810495123456789│0315│140739│000217│000012│03│11│0│1│0123│    │02│";
const char* const kFiller =
    "│F│FFF│FFFFFFFF│FFFFFFFFFFFFFFF│FFFF│FFFFFF│FFFFFF│FFFFFF│FF│FF│F│F│    │    │F│";
const char* const kBottom =
    "└─┴───┴────────┴───────────────┴────┴──────┴──────┴──────┴──┴──┴─┴─┴────┴────┴─┘";

class CallTableTest : public ::testing::Test {
protected:
    // The tests read the frame lines, the filler row and the digit table without further set-up,
    // so these must be filled before the first test runs.
    static void SetUpTestSuite() { InitCallConverter(); }

    // Takes the record by value because decoding overwrites it. The filler test and the row both
    // read decoded characters, so decoding has to come first.
    static std::string RowOf(std::string record) {
        auto* bytes = reinterpret_cast<std::uint8_t*>(record.data());
        DecodeCallRecord(bytes);
        if (IsFillerRecord(bytes)) return FillerRow;
        return std::string(CallRowText(bytes).View());
    }
};

TEST_F(CallTableTest, FrameLinesAreThePrebuiltEightyCharacterLines) {
    EXPECT_EQ(TopBorder, Oem(kTop));
    EXPECT_EQ(HeadingLine1, Oem(kHeading1));
    EXPECT_EQ(HeadingLine2, Oem(kHeading2));
    EXPECT_EQ(SeparatorLine, Oem(kSeparator));
    EXPECT_EQ(BottomBorder, Oem(kBottom));
    EXPECT_EQ(FillerRow, Oem(kFiller));
    for (const std::string* line :
         {&TopBorder, &HeadingLine1, &HeadingLine2, &SeparatorLine, &BottomBorder, &FillerRow}) {
        EXPECT_EQ(line->size(), 80u);
    }
}

TEST_F(CallTableTest, RowsOfRecords) {
    struct Case {
        const char* name;
        std::string record;
        const char* row;
    };
    const std::string all_ff(60, '\xFF');
    std::string digit_then_ff = all_ff;
    digit_then_ff[0] = '\xF1';
    std::string c6_first(60, '\x12');
    c6_first[0] = '\xC6';
    std::string aligned = kExampleCall;
    aligned.replace(55, 5, Bytes({0x00, 0x00, 0x00, 0x00, 0xF2}));
    std::string wide = aligned;
    wide[59] = '\x02';
    // Decoded bytes show only the first character of their table entry: 0xC1 is C, 0x40 is 4, 0x1C
    // is 1. The last five show whole entries, so 0x00 0xF1 reads 001 and 0xF0 0xF0 reads 00.
    const std::string mixed =
        Bytes({0xF1, 0xC1, 0xC2, 0xC3}) + std::string(8, '\x40') + Bytes({0x5C, 0xF2, 0xF1, 0x7B}) +
        std::string(11, '\x40') +
        Bytes({0xF0, 0xF1, 0xF3, 0xF1, 0xF2, 0xF3, 0xF5, 0xF9, 0xF5, 0xF9}) +
        std::string(12, '\xF0') +
        Bytes({0x0A, 0x0B, 0x1C, 0x1D, 0xC6, 0x5C, 0xF0, 0xF0, 0x00, 0xF1, 0x7B});
    const Case cases[] = {
        {"the example call", kExampleCall, kExampleRow},
        {"60 bytes 0xFF", all_ff, kFiller},
        {"0xF1 and 59 bytes 0xFF", digit_then_ff,
         "│1│FFF│FFFFFFFF│FFFFFFFFFFFFFFF│FFFF│FFFFFF│FFFFFF│FFFFFF│FF│FF│F│F│FFFF│FFFF│FF│"},
        {"0xC6 first", c6_first, kFiller},
        {"aligned with the frame", aligned,
         "│2│001│37004815│810495123456789│0315│140739│000217│000012│03│11│0│1│    │    │2│"},
        {"one wider than the frame", wide,
         "│2│001│37004815│810495123456789│0315│140739│000217│000012│03│11│0│1│    │    │02│"},
        {"bytes other than digits", mixed,
         "│1│CCC│44444444│*21#44444444444│0131│235959│000000│000000│00│11│F│*│00│001│#│"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(c.record.size(), 60u) << c.name;
        EXPECT_EQ(RowOf(c.record), Oem(c.row)) << c.name;
    }
}

TEST_F(CallTableTest, RowLengthsRangeFromSeventySixToEightyOne) {
    struct Case {
        std::uint8_t bytes[5];
        std::size_t length;
    };
    const Case cases[] = {
        {{0x01, 0x02, 0x03, 0x04, 0x05}, 81},  // no one-character entries
        {{0x00, 0x00, 0x00, 0x00, 0xF2}, 80},  // blanks fill their columns, a digit in B
        {{0xF1, 0xF2, 0xF3, 0xF4, 0xF5}, 76},  // every entry one character
        {{0xF1, 0x02, 0x03, 0x04, 0x05}, 80},
    };
    for (const Case& c : cases) {
        std::string record = kExampleCall;
        for (int i = 0; i < 5; ++i) record[55 + i] = static_cast<char>(c.bytes[i]);
        EXPECT_EQ(RowOf(record).size(), c.length);
    }
}

TEST_F(CallTableTest, OneBlockGivesThirtyFourLinesAndTheLeadingBytesPlayNoPart) {
    std::string block(2048, '\xFF');
    block.replace(8, 60, kExampleCall);
    std::string other_header = block;
    other_header.replace(0, 8, Bytes({0xF1, 0xC6, 0x00, 0x40, 0x12, 0x7B, 0x5C, 0xEA}));

    // Each call works on its own copy with a new converter, so neither changed bytes nor a filler
    // count carry over. No opening lines are asked for, so the text holds rows only.
    auto convert = [](std::string bytes) {
        CallConverter converter;
        StringLineWriter out;
        converter.ConvertBlock(reinterpret_cast<std::uint8_t*>(bytes.data()), out);
        EXPECT_EQ(converter.FillerRecords(), 33u);
        return out.Text();
    };
    std::string expected = Oem(kExampleRow) + "\r\n";
    for (int n = 2; n <= 34; ++n) expected += Oem(kFiller) + "\r\n";
    EXPECT_EQ(convert(block), expected);
    EXPECT_EQ(convert(other_header), expected);
}

// The row as the table describes it, piece by piece from DigitTable and PairText.
std::string PlainRow(const std::uint8_t* decoded) {
    // The widths add up to 55, so the walk below ends where the raw bytes begin.
    static constexpr int kWidths[12] = {1, 3, 8, 15, 4, 6, 6, 6, 2, 2, 1, 1};
    const char bar = '\xB3';
    std::string row(1, bar);
    const char* at = reinterpret_cast<const char*>(decoded);
    for (int width : kWidths) {
        row.append(at, static_cast<std::size_t>(width)) += bar;
        at += width;
    }
    // Bytes 55 to 58 go in pairs, since a zero byte turns blank only beside another zero byte; a
    // lone 0x00 in the last column prints 00.
    row.append(calls::PairText(decoded[55], decoded[56]).View()) += bar;
    row.append(calls::PairText(decoded[57], decoded[58]).View()) += bar;
    row.append(calls::DigitTable[decoded[59]].View()) += bar;
    return row;
}

TEST_F(CallTableTest, RowsHaveEveryMixOfOneAndTwoCharacterTexts) {
    // 0x00 (two characters, and four blanks in pairs), 0xF3 (one), 0x12 (two), 0xC6 (one).
    const std::uint8_t kinds[] = {0x00, 0xF3, 0x12, 0xC6};
    std::array<std::uint8_t, calls::kRecordSize> record{};
    // Filled and decoded once, outside the loop: the loop rewrites only the last five bytes, which
    // decoding leaves raw.
    for (std::size_t i = 0; i < calls::kDecodedBytes; ++i) record[i] = PatternByte(1, i);
    calls::DecodeCallRecord(record.data());
    for (int mix = 0; mix < 4 * 4 * 4 * 4 * 4; ++mix) {
        // The base-4 digits of mix choose the five bytes, lowest first. Mix 6 is 2 + 1 * 4, so
        // byte 55 is 0x12, byte 56 is 0xF3 and the rest are 0x00: INC reads 123, OUTG is blank and
        // B is 00.
        for (int b = 0, rest = mix; b < 5; ++b, rest /= 4) record[55 + b] = kinds[rest % 4];
        // Guard bytes show any write past the end of the row.
        std::array<char, calls::kMaxRowLength + 8> out;
        out.fill('\x7F');
        char* end = calls::AppendCallRow(record.data(), out.data());
        const std::string row(out.data(), end);
        ASSERT_EQ(row, PlainRow(record.data())) << "mix " << mix;
        ASSERT_EQ(row, calls::CallRowText(record.data()).View()) << "mix " << mix;
        // Checked from the row's own end, so a short row may not be written past even where a
        // longer one would fit.
        for (const char* guard = end; guard != out.data() + out.size(); ++guard) {
            ASSERT_EQ(*guard, '\x7F') << "written past the row, mix " << mix;
        }
    }
}

}  // namespace
}  // namespace calls
