// Which type the first bytes of a source look like: 1,000 generated files of both types (many
// seeds, with and without bytes after the last block) and the worked examples, read as a run of
// their own type reads them (no false alarm, neither the other type nor no charging file) and as
// a run of the other type does (the warning); short, blank and random starts give no answer.
#include "answers/file_kind.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "calls/call_converter.h"
#include "meters/meter_converter.h"
#include "support/test_support.h"
#include "tools/sample_blocks.h"

namespace answers {
namespace {

using testing_support::kExampleCall;
using testing_support::kExampleEntry;
using testing_support::Repeat;

// A file as s12gen writes it.
std::string GeneratedFile(bool meters, std::uint64_t seed, std::size_t blocks, std::size_t extra) {
    const std::size_t size = meters ? samples::kMeterBlockSize : samples::kCallBlockSize;
    samples::Random random{seed};
    std::vector<std::uint8_t> block(size);
    std::string file;
    for (std::size_t b = 0; b < blocks; ++b) {
        if (meters) {
            samples::MeterBlock(block.data(), b == 0, random);
        } else {
            samples::CallBlock(block.data(), b == 0, random);
        }
        file.append(block.begin(), block.end());
    }
    for (std::size_t i = 0; i < extra; ++i) file += static_cast<char>(random.Next());
    return file;
}

// How much a run with blocks of `block_size` reads of `file` before it has kFileKindBytes:
// whole blocks only.
std::size_t RunReads(const std::string& file, std::size_t block_size) {
    std::size_t size = file.size() / block_size * block_size;
    while (size > kFileKindBytes && size - block_size >= kFileKindBytes) size -= block_size;
    return size;
}

FileKind AsRunReads(const std::string& file, std::size_t block_size) {
    return GuessFileKind(reinterpret_cast<const std::uint8_t*>(file.data()),
                         RunReads(file, block_size));
}

FileKind Of(const std::string& bytes) {
    return GuessFileKind(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

TEST(FileKind, ThousandGeneratedFilesGiveNoFalseAlarmAndTheOtherTypeIsFound) {
    int files = 0, warned_as_other = 0;
    for (bool meters : {false, true}) {
        for (std::uint64_t seed = 1; seed <= 500; ++seed, ++files) {
            const std::size_t blocks = 1 + seed % 9;
            const std::size_t extra = seed % 3 == 0 ? 0 : seed % 1700;
            const std::string file = GeneratedFile(meters, seed * 7919, blocks, extra);
            SCOPED_TRACE((meters ? "803, seed " : "800, seed ") + std::to_string(seed));
            const std::size_t own = meters ? meters::kBlockSize : calls::kBlockSize;
            const std::size_t other = meters ? calls::kBlockSize : meters::kBlockSize;
            const FileKind kind = meters ? FileKind::kMeterEntries : FileKind::kCallRecords;
            const FileKind other_kind = meters ? FileKind::kCallRecords : FileKind::kMeterEntries;
            // A run of its own type finds its kind, never the other; the file's bytes after the
            // blocks, which no run reads, never make it the other kind either.
            EXPECT_EQ(AsRunReads(file, own), kind);
            EXPECT_NE(Of(file), other_kind);
            // Nor is it, as such a run reads it, like no charging file (what an answer refuses).
            EXPECT_FALSE(LooksLikeNoChargingFile(reinterpret_cast<const std::uint8_t*>(file.data()),
                                                 RunReads(file, own)));
            // A run of the other type, when it reads a block: the file's own kind, the warning.
            if (file.size() >= other) {
                EXPECT_EQ(AsRunReads(file, other), kind);
                ++warned_as_other;
            }
        }
    }
    EXPECT_EQ(files, 1000);
    EXPECT_GT(warned_as_other, 900);
}

TEST(FileKind, WorkedExamples) {
    const std::string call_block =
        std::string(calls::kBlockHeader, '\0') + Repeat(kExampleCall, calls::kRecordsPerBlock);
    const std::string meter_block = Repeat(kExampleEntry, 100);
    // One record among filler records, as a day with one call ends.
    std::string one_call = std::string(calls::kBlockHeader, '\x11') + kExampleCall +
                           Repeat(std::string(60, '\xFF'), calls::kRecordsPerBlock - 1);
    one_call[calls::kBlockHeader + 60] = '\xC6';
    EXPECT_EQ(Of(call_block), FileKind::kCallRecords);
    EXPECT_EQ(Of(one_call), FileKind::kCallRecords);
    // A filler record is told by its first byte alone, as the converter tells it: three calls
    // among fillers whose other bytes are not 0xFF, and fillers of 0xFA to 0xFF.
    std::string odd_fillers = std::string(calls::kBlockHeader, '\0') + Repeat(kExampleCall, 3);
    for (std::size_t n = 3; n < calls::kRecordsPerBlock; ++n) {
        odd_fillers += static_cast<char>(n % 2 == 0 ? 0xC6 : 0xFA + n % 6) + std::string(59, '\0');
    }
    EXPECT_EQ(Of(odd_fillers), FileKind::kCallRecords);
    EXPECT_FALSE(LooksLikeNoChargingFile(reinterpret_cast<const std::uint8_t*>(odd_fillers.data()),
                                         odd_fillers.size()));
    EXPECT_EQ(Of(meter_block), FileKind::kMeterEntries);
    EXPECT_EQ(Of(Repeat(meter_block, 3) + "tail"), FileKind::kMeterEntries);
    EXPECT_EQ(AsRunReads(Repeat(call_block, 2), meters::kBlockSize), FileKind::kCallRecords);
    EXPECT_EQ(AsRunReads(Repeat(meter_block, 2), calls::kBlockSize), FileKind::kMeterEntries);
    // One meter block is no whole call-record block: a run of type 800 reads nothing of it.
    EXPECT_EQ(AsRunReads(meter_block, calls::kBlockSize), FileKind::kUnknown);
}

TEST(FileKind, ShortBlankAndRandomStartsGiveNoAnswer) {
    EXPECT_EQ(GuessFileKind(nullptr, 0), FileKind::kUnknown);
    // Too few items: seven meter entries, three call records.
    EXPECT_EQ(Of(Repeat(kExampleEntry, 7)), FileKind::kUnknown);
    EXPECT_EQ(Of(std::string(8, '\0') + Repeat(kExampleCall, 3)), FileKind::kUnknown);
    for (char blank : {'\x40', '\0'}) {
        EXPECT_EQ(Of(std::string(kFileKindBytes, blank)), FileKind::kUnknown);
        // Blank entries around a few real ones count for nothing either way.
        EXPECT_EQ(Of(Repeat(kExampleEntry, 8) + std::string(4000, blank)), FileKind::kMeterEntries);
    }
    // Half the entries damaged still reads as meter entries; most of them damaged does not.
    const std::string damaged(16, '\x31');
    EXPECT_EQ(Of(Repeat(kExampleEntry + damaged, 50)), FileKind::kMeterEntries);
    EXPECT_EQ(Of(Repeat(kExampleEntry + damaged + damaged, 50)), FileKind::kUnknown);
    samples::Random random{99};
    for (int n = 0; n < 200; ++n) {
        std::string bytes(kFileKindBytes, '\0');
        for (char& byte : bytes) byte = static_cast<char>(random.Next());
        EXPECT_EQ(Of(bytes), FileKind::kUnknown);
    }
    // Nothing but EBCDIC digits has neither the meter entries' 0xEA nor binary trunk groups.
    EXPECT_EQ(Of(std::string(kFileKindBytes, '\xF0')), FileKind::kUnknown);
    std::string digits_only = std::string(8, '\0') + Repeat(kExampleCall, 34);
    for (std::size_t n = 0; n < 34; ++n)
        digits_only.replace(8 + 60 * n + 55, 4, "\xF0\xF1\xF2\xF3");
    EXPECT_EQ(Of(digits_only), FileKind::kUnknown);
    // Only the first kFileKindBytes count: meter entries after them change nothing.
    EXPECT_EQ(Of(std::string(kFileKindBytes, '\x31') + Repeat(kExampleEntry, 500)),
              FileKind::kUnknown);
}

bool NoChargingFile(const std::string& bytes) {
    return LooksLikeNoChargingFile(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                   bytes.size());
}

TEST(FileKind, NoChargingFileIsAStartOfEnoughItemsThatFitNeitherType) {
    for (bool meters : {false, true}) {
        for (std::uint64_t seed = 1; seed <= 500; ++seed) {
            const std::string file = GeneratedFile(meters, seed * 104729, 1 + seed % 9, seed % 700);
            EXPECT_FALSE(NoChargingFile(file)) << (meters ? "803, seed " : "800, seed ") << seed;
        }
    }
    std::string text;
    while (text.size() < kFileKindBytes) text += "A0001.s12;37004815;0315;140739;000217\r\n";
    samples::Random random{7};
    std::string noise(kFileKindBytes, '\0');
    for (char& byte : noise) byte = static_cast<char>(random.Next());
    EXPECT_TRUE(NoChargingFile(text));
    EXPECT_TRUE(NoChargingFile(noise));
    EXPECT_TRUE(NoChargingFile(std::string(kFileKindBytes, '\xF0')));
    // Too little to tell, blank, or a few items among blanks: no answer, as for the type.
    EXPECT_FALSE(NoChargingFile(""));
    EXPECT_FALSE(NoChargingFile(text.substr(0, 100)));
    EXPECT_FALSE(NoChargingFile(std::string(kFileKindBytes, '\x40')));
    EXPECT_FALSE(NoChargingFile(std::string(kFileKindBytes, '\0')));
    EXPECT_FALSE(NoChargingFile(Repeat(kExampleEntry, 7)));
}

}  // namespace
}  // namespace answers
