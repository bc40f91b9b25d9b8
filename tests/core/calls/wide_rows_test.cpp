// The rows of call records, of the table and of the CSV, built with the wide vectors against
// those of the portable path, for every byte value at every place where it can stand; built
// where the wide vectors are.
#include "calls/wide_rows.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "calls/call_converter.h"
#include "calls/call_csv_converter.h"
#include "calls/call_table.h"
#include "support/pattern_bytes.h"

#if defined(ORVANE_WIDE_VECTORS)

namespace {

using testing_support::PatternByte;

class WideRowsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { calls::InitCallConverter(); }
};

// The rows of a block built with AVX-512 are those of the portable path: for every byte value at
// every offset (filler records among them, whose first byte is C6 or FA..FF), and for every mix
// of one- and two-character texts at the end of a record. Nothing is written past the room of
// a block, and the records are left as they are.
TEST_F(WideRowsTest, WideRowsAreThoseOfThePortablePath) {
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

// The CSV rows of a block built with AVX-512 are those of the portable path, for the same
// blocks as the table's rows above, with numbers that gain a digit within the block; nothing is
// written past the rows but what the slack of a row allows, and the records stay as they are.
TEST_F(WideRowsTest, WideCsvRowsAreThoseOfThePortablePath) {
    if (!wide_vectors::Available()) GTEST_SKIP() << "this processor has no AVX-512 VBMI";
    constexpr std::size_t kRoom =
        calls::kRecordsPerBlock * (44 + calls::kCsvRowBesideNumbers) + calls::kCsvRowSlack;
    const std::uint8_t kinds[] = {0x00, 0xF3, 0x12, 0xC6};
    std::uint64_t first = 0;
    auto check = [&](const std::array<std::uint8_t, calls::kBlockSize>& block,
                     const std::string& where) {
        auto wide_block = block;
        auto portable_block = block;
        std::string wide(kRoom + 64, '\x7F');
        std::string portable(kRoom, '\0');
        std::uint64_t wide_fillers = 0, portable_fillers = 0;
        const DecimalCounter number(first + 1);
        DecimalCounter wide_record(first * calls::kRecordsPerBlock);
        DecimalCounter portable_record = wide_record;
        const char* wide_end = calls::AppendCallCsvRowsWide(wide_block.data() + calls::kBlockHeader,
                                                            calls::kRecordsPerBlock, number,
                                                            wide_record, wide.data(), wide_fillers);
        const char* portable_end = calls::AppendCallCsvRows(
            portable_block.data() + calls::kBlockHeader, calls::kRecordsPerBlock, number,
            portable_record, portable.data(), portable_fillers);
        const std::string rows(static_cast<const char*>(portable.data()), portable_end);
        ASSERT_EQ(std::string(static_cast<const char*>(wide.data()), wide_end), rows) << where;
        ASSERT_EQ(wide_fillers, portable_fillers) << where;
        ASSERT_EQ(wide_record.Text(), portable_record.Text()) << where;
        const std::size_t touched = rows.size() + calls::kCsvRowSlack;
        ASSERT_EQ(wide.substr(touched), std::string(wide.size() - touched, '\x7F'))
            << where << ": past the rows";
        ASSERT_EQ(wide_block, block) << where << ": a record was changed";
    };
    std::array<std::uint8_t, calls::kBlockSize> block;
    for (int shift = 0; shift < 256; ++shift) {
        for (std::size_t i = 0; i < block.size(); ++i) block[i] = PatternByte(shift, i);
        first = shift % 2 ? 2 : 999999 + static_cast<std::uint64_t>(shift) * 1000000000;
        check(block, "pattern " + std::to_string(shift));
    }
    for (int mix = 0; mix < 4 * 4 * 4 * 4 * 4; ++mix) {
        for (std::size_t i = 0; i < block.size(); ++i) block[i] = PatternByte(mix, i);
        for (std::size_t n = 0; n < calls::kRecordsPerBlock; ++n) {
            std::uint8_t* record = block.data() + calls::kBlockHeader + calls::kRecordSize * n;
            record[0] = 0xF1;  // no filler record
            for (int b = 0, rest = mix; b < 5; ++b, rest /= 4) record[55 + b] = kinds[rest % 4];
        }
        first = 28;
        check(block, "mix " + std::to_string(mix));
    }
}

}  // namespace

#endif
