// A source that another program cuts or extends while the run reads it, through the host's
// file layer: the file's ReadBlocks hands out the whole blocks before a cut and tells of the
// cut at its next call, with the reason that the source became shorter and the blocks handed
// out (a run's cut is in chunk_pipeline_test.cpp); an extension is not read, the run converts
// the blocks it counted.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "shell/files/file_layers.h"
#include "shell/run/conversion_run.h"
#include "support/converter_cases.h"
#include "support/test_support.h"

namespace {

using testing_support::ConverterKind;
using testing_support::CorrectOutput;
using testing_support::kDone;
using testing_support::kFailed;
using testing_support::KindName;
using testing_support::ReadFile;
using testing_support::RecordingHost;
using testing_support::TempDir;
using testing_support::WriteFile;

class SourceChangeTest : public ::testing::Test {
protected:
    void Prepare(ConverterKind kind, int blocks) {
        host = RecordingHost();
        host.source = dir / "in.s12";
        host.dest = dir / "out.txt";
        host.table_layout = kind == ConverterKind::kMeterTable;
        source = testing_support::SampleSource(kind, blocks, 0);
        WriteFile(host.source, source);
    }

    TempDir dir;
    RecordingHost host;
    std::string source;
};

TEST_F(SourceChangeTest, ReadBlocksHandsOutTheBlocksBeforeACutAndThenFails) {
    for (const ConverterKind kind : testing_support::kAllConverterKinds) {
        const std::size_t block = testing_support::BlockSizeOf(kind);
        struct Case {
            std::uint64_t read_before;  // blocks read before the cut
            double blocks_left;         // the source's new length, in blocks
            std::uint64_t handed_out;   // blocks that the read after the cut hands out
        };
        const Case cases[] = {{0, 0.0, 0}, {0, 2.5, 2}, {3, 7.0, 4}, {3, 3.0, 0}, {8, 2.0, 0}};
        for (const Case& c : cases) {
            const std::string where = std::string(KindName(kind)) + ", " +
                                      std::to_string(c.read_before) + " read, cut to " +
                                      std::to_string(c.blocks_left) + " blocks";
            Prepare(kind, 10);
            std::unique_ptr<BlockFile> file = HostFileLayer().OpenBlockFile(host.source, block);
            ASSERT_EQ(file->BlockCount(), 10u) << where;
            std::string buffer(10 * block, '\0');
            auto* bytes = reinterpret_cast<std::uint8_t*>(buffer.data());
            if (c.read_before > 0) {
                ASSERT_EQ(file->ReadBlocks(bytes, c.read_before), c.read_before) << where;
            }
            ASSERT_EQ(::truncate(host.source.c_str(),
                                 static_cast<off_t>(c.blocks_left * static_cast<double>(block))),
                      0);
            const std::string reason = "became shorter during the run; " +
                                       std::to_string(c.read_before + c.handed_out) +
                                       " of 10 blocks converted";
            // The blocks before the cut come first (none: the call itself fails), the cut at
            // the next call.
            bool handed = false;
            try {
                const std::size_t read = file->ReadBlocks(bytes, 10 - c.read_before);
                handed = true;
                EXPECT_EQ(read, c.handed_out) << where;
                EXPECT_EQ(buffer.substr(0, c.handed_out * block),
                          source.substr(c.read_before * block, c.handed_out * block))
                    << where;
                file->ReadBlocks(bytes, 10 - c.read_before - read);
                ADD_FAILURE() << where << ": no failure";
            } catch (const IoError& error) {
                EXPECT_EQ(handed, c.handed_out > 0) << where;
                EXPECT_EQ(error.Reason(), reason) << where;
            }
        }
    }
}

TEST_F(SourceChangeTest, SourceExtendedDuringTheRunIsConvertedUpToTheCountedBlocks) {
    {
        for (const ConverterKind kind : testing_support::kAllConverterKinds) {
            const std::string where = KindName(kind);
            Prepare(kind, 3);
            const std::string more = testing_support::SampleSource(kind, 2, 0);
            host.on_gauge_position = [&](std::uint64_t k) {
                if (k != 1 && k != 3) return;
                std::ofstream file(host.source, std::ios::binary | std::ios::app);
                file.write(more.data(), static_cast<std::streamsize>(more.size()));
                ASSERT_TRUE(file.flush());
            };
            auto converter = testing_support::MakeConverter(kind);
            EXPECT_EQ(RunConversion(host, *converter, HostFileLayer()), RunOutcome::kSucceeded)
                << where;
            EXPECT_EQ(host.Messages(), std::vector<std::string>{kDone}) << where;
            EXPECT_TRUE(ReadFile(host.dest) == CorrectOutput(kind, source)) << where;
            EXPECT_EQ(ReadFile(host.source).size(), source.size() + 2 * more.size()) << where;
        }
    }
}

}  // namespace
