// Whether the first bytes of a source read as meter entries: 500 generated meter files (many
// seeds, with and without bytes after the last block) as runs of either type read them, 500
// generated call-record files and the worked examples; short, blank, damaged and random starts,
// and entries after the bytes looked at.
#include "meters/meter_look.h"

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
    return testing_support::LookAt(meters::LooksLike, bytes);
}

TEST(MeterLook, GeneratedFilesOfBothTypesAsRunsOfEitherTypeReadThem) {
    for (bool meters : {false, true}) {
        for (std::uint64_t seed = 1; seed <= 500; ++seed) {
            const std::size_t blocks = 1 + seed % 9;
            const std::size_t extra = seed % 3 == 0 ? 0 : seed % 1700;
            const std::string file = GeneratedFile(meters, seed * 7919, blocks, extra);
            SCOPED_TRACE((meters ? "803, seed " : "800, seed ") + std::to_string(seed));
            const FileLook expected = meters ? FileLook::kLike : FileLook::kUnlike;
            EXPECT_EQ(AsRunReads(meters::LooksLike, file, meters::kBlockSize), expected);
            if (file.size() >= calls::kBlockSize) {
                EXPECT_EQ(AsRunReads(meters::LooksLike, file, calls::kBlockSize), expected);
            }
            EXPECT_EQ(Of(file) == FileLook::kLike, meters);
        }
    }
}

TEST(MeterLook, WorkedExamples) {
    const std::string call_block =
        std::string(calls::kBlockHeader, '\0') + Repeat(kExampleCall, calls::kRecordsPerBlock);
    const std::string meter_block = Repeat(kExampleEntry, 100);
    EXPECT_EQ(Of(meter_block), FileLook::kLike);
    EXPECT_EQ(Of(Repeat(meter_block, 3) + "tail"), FileLook::kLike);
    EXPECT_EQ(Of(call_block), FileLook::kUnlike);
    EXPECT_EQ(AsRunReads(meters::LooksLike, Repeat(meter_block, 2), calls::kBlockSize),
              FileLook::kLike);
    // One meter block is no whole call-record block: a run of type 800 reads nothing of it.
    EXPECT_EQ(AsRunReads(meters::LooksLike, meter_block, calls::kBlockSize), FileLook::kTooLittle);
}

TEST(MeterLook, ShortBlankDamagedAndRandomStarts) {
    EXPECT_EQ(meters::LooksLike(nullptr, 0), FileLook::kTooLittle);
    // Too few entries that are not blank: seven.
    EXPECT_EQ(Of(Repeat(kExampleEntry, 7)), FileLook::kTooLittle);
    for (char blank : {'\x40', '\0'}) {
        EXPECT_EQ(Of(std::string(kLookBytes, blank)), FileLook::kTooLittle);
        // Blank entries around a few real ones count for nothing either way.
        EXPECT_EQ(Of(Repeat(kExampleEntry, 8) + std::string(4000, blank)), FileLook::kLike);
    }
    // Half the entries damaged still reads as meter entries; most of them damaged does not.
    const std::string damaged(16, '\x31');
    EXPECT_EQ(Of(Repeat(kExampleEntry + damaged, 50)), FileLook::kLike);
    EXPECT_EQ(Of(Repeat(kExampleEntry + damaged + damaged, 50)), FileLook::kUnlike);
    samples::Random random{99};
    for (int n = 0; n < 200; ++n) {
        std::string bytes(kLookBytes, '\0');
        for (char& byte : bytes) byte = static_cast<char>(random.Next());
        EXPECT_NE(Of(bytes), FileLook::kLike);
    }
    // A text of CSV lines has enough entries to tell, none of them meter entries.
    std::string text;
    while (text.size() < kLookBytes) text += "A0001.s12;37004815;0315;140739;000217\r\n";
    EXPECT_EQ(Of(text), FileLook::kUnlike);
    // Nothing but EBCDIC digits has no 0xEA after the seventh.
    EXPECT_EQ(Of(std::string(kLookBytes, '\xF0')), FileLook::kUnlike);
    // Only the first kLookBytes count: meter entries after them change nothing.
    EXPECT_EQ(Of(std::string(kLookBytes, '\x31') + Repeat(kExampleEntry, 500)), FileLook::kUnlike);
}

}  // namespace
