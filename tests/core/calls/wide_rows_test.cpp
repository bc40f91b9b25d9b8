// The hot paths of both converters against their lookup tables: the decoding of a call record,
// the data row built in place, the rows built with the wide vectors against those, and the
// meter entry texts of a whole block both ways, for every byte value at every place where it
// can stand.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "calls/call_converter.h"
#include "calls/call_table.h"
#include "calls/digit_table.h"
#include "calls/wide_rows.h"
#include "meters/char_table.h"
#include "meters/meter_converter.h"
#include "meters/wide_entries.h"

namespace {

class FastTranslationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        calls::InitCallConverter();
        meters::InitMeterConverter();
    }
};

// Byte i of pattern `shift` is (shift + 7·i) mod 256: over the 256 shifts every value stands
// at every offset, next to ever different neighbours.
std::uint8_t PatternByte(int shift, std::size_t i) {
    return static_cast<std::uint8_t>(shift + 7 * static_cast<int>(i));
}

TEST_F(FastTranslationTest, DecodingGivesTheFirstCharacterOfTheTableEntryEverywhere) {
    for (int shift = 0; shift < 256; ++shift) {
        std::array<std::uint8_t, calls::kRecordSize> record{};
        for (std::size_t i = 0; i < record.size(); ++i) record[i] = PatternByte(shift, i);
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

TEST_F(FastTranslationTest, RecordsOfABlockAreDecodedEachOnItsOwn) {
    std::array<std::uint8_t, calls::kBlockSize> block;
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = PatternByte(3, i);
    auto one_by_one = block;
    calls::DecodeCallRecords(block.data() + calls::kBlockHeader, calls::kRecordsPerBlock);
    for (std::size_t n = 0; n < calls::kRecordsPerBlock; ++n) {
        calls::DecodeCallRecord(one_by_one.data() + calls::kBlockHeader + calls::kRecordSize * n);
    }
    EXPECT_EQ(block, one_by_one);
}

// The row as the table describes it, piece by piece from DigitTable and PairText.
std::string PlainRow(const std::uint8_t* decoded) {
    static constexpr int kWidths[12] = {1, 3, 8, 15, 4, 6, 6, 6, 2, 2, 1, 1};
    const char bar = '\xB3';
    std::string row(1, bar);
    const char* at = reinterpret_cast<const char*>(decoded);
    for (int width : kWidths) {
        row.append(at, static_cast<std::size_t>(width)) += bar;
        at += width;
    }
    row.append(calls::PairText(decoded[55], decoded[56]).View()) += bar;
    row.append(calls::PairText(decoded[57], decoded[58]).View()) += bar;
    row.append(calls::DigitTable[decoded[59]].View()) += bar;
    return row;
}

TEST_F(FastTranslationTest, RowsHaveEveryMixOfOneAndTwoCharacterTexts) {
    // 0x00 (two characters, and four blanks in pairs), 0xF3 (one), 0x12 (two), 0xC6 (one).
    const std::uint8_t kinds[] = {0x00, 0xF3, 0x12, 0xC6};
    std::array<std::uint8_t, calls::kRecordSize> record{};
    for (std::size_t i = 0; i < calls::kDecodedBytes; ++i) record[i] = PatternByte(1, i);
    calls::DecodeCallRecord(record.data());
    for (int mix = 0; mix < 4 * 4 * 4 * 4 * 4; ++mix) {
        for (int b = 0, rest = mix; b < 5; ++b, rest /= 4) record[55 + b] = kinds[rest % 4];
        // Guard bytes show any write past the end of the row.
        std::array<char, calls::kMaxRowLength + 8> out;
        out.fill('\x7F');
        char* end = calls::AppendCallRow(record.data(), out.data());
        const std::string row(out.data(), end);
        ASSERT_EQ(row, PlainRow(record.data())) << "mix " << mix;
        ASSERT_EQ(row, calls::CallRowText(record.data()).View()) << "mix " << mix;
        for (const char* guard = end; guard != out.data() + out.size(); ++guard) {
            ASSERT_EQ(*guard, '\x7F') << "written past the row, mix " << mix;
        }
    }
}

#if defined(ORVANE_WIDE_VECTORS)
// The rows of a block built with AVX-512 are those of the portable path: for every byte value at
// every offset (filler records among them, whose first byte is C6 or FA..FF), and for every mix
// of one- and two-character texts at the end of a record. Nothing is written past the room of
// a block, and the records are left as they are.
TEST_F(FastTranslationTest, WideRowsAreThoseOfThePortablePath) {
    if (!wide_vectors::Available()) GTEST_SKIP() << "this processor has no AVX-512 VBMI";
    constexpr std::size_t kRoom = calls::kRecordsPerBlock * (calls::kMaxRowLength + 2);
    const std::uint8_t kinds[] = {0x00, 0xF3, 0x12, 0xC6};
    auto check = [&](const std::array<std::uint8_t, calls::kBlockSize>& block,
                     const std::string& where) {
        auto wide_block = block;
        auto portable_block = block;
        std::string wide(kRoom + 64, '\x7F');
        std::string portable(kRoom, '\0');
        std::uint64_t wide_fillers = 0;
        std::uint64_t portable_fillers = 0;
        const char* wide_end =
            calls::AppendCallRowsWide(wide_block.data() + calls::kBlockHeader,
                                      calls::kRecordsPerBlock, wide.data(), wide_fillers);
        const char* portable_end =
            calls::AppendCallRows(portable_block.data() + calls::kBlockHeader,
                                  calls::kRecordsPerBlock, portable.data(), portable_fillers);
        ASSERT_EQ(std::string(static_cast<const char*>(wide.data()), wide_end),
                  std::string(static_cast<const char*>(portable.data()), portable_end))
            << where;
        ASSERT_EQ(wide_fillers, portable_fillers) << where;
        ASSERT_EQ(wide.substr(kRoom), std::string(64, '\x7F')) << where << ": past the room";
        ASSERT_EQ(wide_block, block) << where << ": a record was changed";
    };
    std::array<std::uint8_t, calls::kBlockSize> block;
    for (int shift = 0; shift < 256; ++shift) {
        for (std::size_t i = 0; i < block.size(); ++i) block[i] = PatternByte(shift, i);
        check(block, "pattern " + std::to_string(shift));
    }
    for (int mix = 0; mix < 4 * 4 * 4 * 4 * 4; ++mix) {
        for (std::size_t i = 0; i < block.size(); ++i) block[i] = PatternByte(mix, i);
        for (std::size_t n = 0; n < calls::kRecordsPerBlock; ++n) {
            std::uint8_t* record = block.data() + calls::kBlockHeader + calls::kRecordSize * n;
            record[0] = 0xF1;  // no filler record
            for (int b = 0, rest = mix; b < 5; ++b, rest /= 4) record[55 + b] = kinds[rest % 4];
        }
        check(block, "mix " + std::to_string(mix));
    }
}
#endif

// Both ways of writing the entry texts: the portable one, and the wide one where the processor
// has it. Entries one after the other, and with gaps between them that must stay as they are.
TEST_F(FastTranslationTest, EntryTextsOfABlockAreTheCharTableEntriesEverywhere) {
    struct Way {
        const char* name;
        void (*copy)(const std::uint8_t*, char*, std::size_t);
    };
    std::vector<Way> ways = {{"portable", meters::CopyEntryTexts}};
#if defined(ORVANE_WIDE_VECTORS)
    if (wide_vectors::Available()) ways.push_back({"wide", meters::CopyEntryTextsWide});
#endif
    for (const Way& way : ways) {
        for (const std::size_t gap : {0u, 1u, 3u, 4u}) {
            const std::size_t stride = meters::kEntrySize + gap;
            for (int shift = 0; shift < 256; ++shift) {
                std::array<std::uint8_t, meters::kBlockSize> block;
                for (std::size_t i = 0; i < block.size(); ++i) block[i] = PatternByte(shift, i);
                // Entry k at 2 + k·stride.
                std::string out(2 + stride * meters::kEntriesPerBlock + 2, '\x7F');
                way.copy(block.data(), out.data() + 2, stride);
                const std::string where = std::string(way.name) + ", stride " +
                                          std::to_string(stride) + ", pattern " +
                                          std::to_string(shift);
                for (int k = 0; k < meters::kEntriesPerBlock; ++k) {
                    const std::size_t at = 2 + stride * static_cast<std::size_t>(k);
                    ASSERT_EQ(out.substr(at, meters::kEntrySize),
                              meters::MeterEntryText(block.data(), k).View())
                        << where << ", entry " << k;
                    ASSERT_EQ(out.substr(at + meters::kEntrySize, gap), std::string(gap, '\x7F'))
                        << where << ", after entry " << k;
                }
                ASSERT_EQ(out.substr(0, 2), "\x7F\x7F") << where;
                ASSERT_EQ(out.substr(out.size() - 2), "\x7F\x7F") << where;
            }
        }
    }
}

}  // namespace
