/*
 * Checks the table that gives each byte value its text, the in-place decoding of call records that
 * rests on it, and the texts of byte pairs. An entry has one or two characters; decoding replaces
 * each of a record's first 55 bytes by the first character of its entry and leaves the last five
 * raw, since those are printed as whole entries. The table must be filled before anything is
 * decoded, which the fixture does once for all tests. The filler test reads a record that is
 * already decoded.
 */
#include "calls/digit_table.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "calls/call_converter.h"
#include "support/pattern_bytes.h"

namespace calls {
namespace {

using testing_support::PatternByte;

class DigitTableTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InitDigitTable(); }
};

TEST_F(DigitTableTest, EntriesAreHexTextExceptTheThirteenEbcdicCharacters) {
    for (int v = 0; v < 256; ++v) {
        char expected[3];
        std::snprintf(expected, sizeof expected, "%02X", v);
        // The ten digits here and the three single bytes below make the thirteen; they replace the
        // hex text written first.
        if (v >= 0xF0 && v <= 0xF9) std::snprintf(expected, sizeof expected, "%d", v - 0xF0);
        if (v == 0xC6) std::snprintf(expected, sizeof expected, "F");
        if (v == 0x5C) std::snprintf(expected, sizeof expected, "*");
        if (v == 0x7B) std::snprintf(expected, sizeof expected, "#");
        EXPECT_EQ(DigitTable[v].View(), std::string_view(expected)) << "byte " << v;
    }
}

TEST_F(DigitTableTest, DecodingTakesTheFirstCharacterOfEachEntry) {
    struct Case {
        std::uint8_t byte;
        char character;
    };
    const Case cases[] = {{0xFF, 'F'}, {0x40, '4'}, {0xC1, 'C'}, {0x0A, '0'}, {0xF7, '7'},
                          {0xC6, 'F'}, {0x5C, '*'}, {0x7B, '#'}, {0x00, '0'}, {0x31, '3'}};
    for (const Case& c : cases) {
        // The first, a middle and the last decoded position; offset 55 is the first one left raw.
        for (std::size_t offset : {std::size_t{0}, std::size_t{30}, std::size_t{54}}) {
            std::uint8_t record[60] = {};
            record[offset] = c.byte;
            DecodeCallRecord(record);
            EXPECT_EQ(record[offset], static_cast<std::uint8_t>(c.character))
                << "byte " << int{c.byte} << " at " << offset;
        }
    }
}

TEST_F(DigitTableTest, DecodingLeavesTheLastFiveBytesAlone) {
    std::uint8_t record[60];
    for (int i = 0; i < 60; ++i) record[i] = 0xF5;
    record[55] = 0x01, record[56] = 0x23, record[57] = 0x00, record[58] = 0xFF, record[59] = 0x02;
    DecodeCallRecord(record);
    for (int i = 0; i < 55; ++i) EXPECT_EQ(record[i], '5');
    EXPECT_EQ(record[55], 0x01);
    EXPECT_EQ(record[56], 0x23);
    EXPECT_EQ(record[57], 0x00);
    EXPECT_EQ(record[58], 0xFF);
    EXPECT_EQ(record[59], 0x02);
}

TEST_F(DigitTableTest, DecodingTwiceIsNotTheSameAsOnce) {
    std::uint8_t record[60] = {};
    record[0] = 0xF1;
    DecodeCallRecord(record);
    // The first pass made 0xF1 the character 1, which is byte 0x31. Read as raw again, 0x31 has
    // the entry 31 and becomes 3, so a record must be decoded exactly once.
    DecodeCallRecord(record);
    EXPECT_EQ(record[0], '3');
}

TEST_F(DigitTableTest, FillerRecordsAreThoseWhoseFirstByteDecodesToF) {
    for (int first = 0; first < 256; ++first) {
        std::uint8_t record[60];
        for (int i = 1; i < 60; ++i) record[i] = 0xFF;
        record[0] = static_cast<std::uint8_t>(first);
        DecodeCallRecord(record);
        // 0xC6 has the entry F, and the entries FA to FF start with F, while 0xF0 to 0xF9 are
        // digits. The other bytes are all 0xFF, which shows that an F further on makes no filler.
        const bool expected = first == 0xC6 || first >= 0xFA;
        EXPECT_EQ(IsFillerRecord(record), expected) << "first byte " << first;
    }
}

TEST_F(DigitTableTest, PairTexts) {
    struct Case {
        std::uint8_t first, second;
        const char* text;
    };
    // Only two zero bytes give blanks. A zero byte beside another value keeps its 00, and 0xF0 is
    // the single character 0, so texts run from two to four characters.
    const Case cases[] = {
        {0x00, 0x00, "    "}, {0xF0, 0xF0, "00"},   {0x00, 0xF0, "000"},  {0x00, 0xF1, "001"},
        {0x12, 0x34, "1234"}, {0xFF, 0xFF, "FFFF"}, {0x00, 0x01, "0001"}, {0x7B, 0x5C, "#*"},
        {0xC6, 0x00, "F00"},  {0x01, 0x23, "0123"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PairText(c.first, c.second).View(), c.text)
            << int{c.first} << " " << int{c.second};
    }
}

TEST_F(DigitTableTest, DecodingGivesTheFirstCharacterOfTheTableEntryEverywhere) {
    for (int shift = 0; shift < 256; ++shift) {
        std::array<std::uint8_t, calls::kRecordSize> record{};
        for (std::size_t i = 0; i < record.size(); ++i) record[i] = PatternByte(shift, i);
        // Decoding overwrites the bytes, so the raw ones are kept to look up their entries.
        const auto original = record;
        calls::DecodeCallRecord(record.data());
        for (std::size_t i = 0; i < calls::kDecodedBytes; ++i) {
            ASSERT_EQ(record[i], static_cast<std::uint8_t>(calls::DigitTable[original[i]].chars[0]))
                << "byte " << int{original[i]} << " at offset " << i;
        }
        for (std::size_t i = calls::kDecodedBytes; i < record.size(); ++i) {
            ASSERT_EQ(record[i], original[i]) << "offset " << i << " was changed";
        }
    }
}

TEST_F(DigitTableTest, RecordsOfABlockAreDecodedEachOnItsOwn) {
    std::array<std::uint8_t, calls::kBlockSize> block;
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = PatternByte(3, i);
    auto one_by_one = block;
    calls::DecodeCallRecords(block.data() + calls::kBlockHeader, calls::kRecordsPerBlock);
    for (std::size_t n = 0; n < calls::kRecordsPerBlock; ++n) {
        calls::DecodeCallRecord(one_by_one.data() + calls::kBlockHeader + calls::kRecordSize * n);
    }
    // Comparing whole blocks covers the leading bytes and each record's last five as well, so a
    // wrong step from record to record would show.
    EXPECT_EQ(block, one_by_one);
}

}  // namespace
}  // namespace calls
