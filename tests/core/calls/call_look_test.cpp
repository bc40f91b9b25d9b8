// Whether the first bytes of a source read as call records: 500 generated call-record files
// (many seeds, with and without bytes after the last block) as runs of either type read them,
// 500 generated meter files and the worked examples; short, blank, random and digits-only starts
// never read as call records.
#include "calls/call_look.h"

#include <gtest/gtest.h>

#include <string>

#include "calls/call_converter.h"
#include "meters/meter_converter.h"
#include "support/generated_files.h"
#include "support/test_support.h"

namespace {

using testing_support::AsRunReads;
using testing_support::GeneratedFile;
using testing_support::kExampleCall;
using testing_support::kExampleEntry;
using testing_support::Repeat;

FileLook Of(const std::string& bytes) {
    return testing_support::LookAt(calls::LooksLike, bytes);
}

TEST(CallLook, GeneratedFilesOfBothTypesAsRunsOfEitherTypeReadThem) {
    for (bool meters : {false, true}) {
        for (std::uint64_t seed = 1; seed <= 500; ++seed) {
            const std::size_t blocks = 1 + seed % 9;
            const std::size_t extra = seed % 3 == 0 ? 0 : seed % 1700;
            const std::string file = GeneratedFile(meters, seed * 7919, blocks, extra);
            SCOPED_TRACE((meters ? "803, seed " : "800, seed ") + std::to_string(seed));
            const FileLook expected = meters ? FileLook::kUnlike : FileLook::kLike;
            // As a run of type 800 and one of type 803 read it, when that run reads a block; the
            // bytes after the blocks, which no run reads, change nothing either.
            EXPECT_EQ(AsRunReads(calls::LooksLike, file, calls::kBlockSize),
                      file.size() >= calls::kBlockSize ? expected : FileLook::kTooLittle);
            EXPECT_EQ(AsRunReads(calls::LooksLike, file, meters::kBlockSize), expected);
            EXPECT_EQ(Of(file) == FileLook::kLike, !meters);
        }
    }
}

TEST(CallLook, WorkedExamples) {
    const std::string call_block =
        std::string(calls::kBlockHeader, '\0') + Repeat(kExampleCall, calls::kRecordsPerBlock);
    const std::string meter_block = Repeat(kExampleEntry, 100);
    // One record among filler records, as a day with one call ends.
    std::string one_call = std::string(calls::kBlockHeader, '\x11') + kExampleCall +
                           Repeat(std::string(60, '\xFF'), calls::kRecordsPerBlock - 1);
    one_call[calls::kBlockHeader + 60] = '\xC6';
    EXPECT_EQ(Of(call_block), FileLook::kLike);
    EXPECT_EQ(Of(one_call), FileLook::kLike);
    EXPECT_EQ(Of(meter_block), FileLook::kUnlike);
    EXPECT_EQ(AsRunReads(calls::LooksLike, Repeat(call_block, 2), meters::kBlockSize),
              FileLook::kLike);
    // A filler record is told by its first byte alone, as the converter tells it: three calls
    // among fillers whose other bytes are not 0xFF, and fillers of 0xFA to 0xFF.
    std::string odd_fillers = std::string(calls::kBlockHeader, '\0') + Repeat(kExampleCall, 3);
    for (std::size_t n = 3; n < calls::kRecordsPerBlock; ++n) {
        odd_fillers += static_cast<char>(n % 2 == 0 ? 0xC6 : 0xFA + n % 6) + std::string(59, '\0');
    }
    EXPECT_EQ(Of(odd_fillers), FileLook::kLike);
    // A text of CSV lines has enough records to tell, none of them call records.
    std::string text;
    while (text.size() < kLookBytes) text += "A0001.s12;37004815;0315;140739;000217\r\n";
    EXPECT_EQ(Of(text), FileLook::kUnlike);
}

TEST(CallLook, ShortBlankRandomAndDigitsOnlyStartsAreNoCallRecords) {
    EXPECT_EQ(calls::LooksLike(nullptr, 0), FileLook::kTooLittle);
    // Too few records that are not blank: three.
    EXPECT_EQ(Of(std::string(8, '\0') + Repeat(kExampleCall, 3)), FileLook::kTooLittle);
    for (char blank : {'\x40', '\0'}) {
        EXPECT_EQ(Of(std::string(kLookBytes, blank)), FileLook::kTooLittle);
    }
    samples::Random random{99};
    for (int n = 0; n < 200; ++n) {
        std::string bytes(kLookBytes, '\0');
        for (char& byte : bytes) byte = static_cast<char>(random.Next());
        EXPECT_NE(Of(bytes), FileLook::kLike);
    }
    // Nothing but EBCDIC digits has no binary trunk groups.
    EXPECT_NE(Of(std::string(kLookBytes, '\xF0')), FileLook::kLike);
    std::string digits_only = std::string(8, '\0') + Repeat(kExampleCall, 34);
    for (std::size_t n = 0; n < 34; ++n)
        digits_only.replace(8 + 60 * n + 55, 4, "\xF0\xF1\xF2\xF3");
    EXPECT_EQ(Of(digits_only), FileLook::kUnlike);
}

}  // namespace
