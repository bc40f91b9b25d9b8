// A source that another program cuts or extends while the run reads it, through the real
// file layers (one block a read, and reading ahead): a cut makes the next read from the
// system come up short ("Ошибка !!!" with the reason that the source became shorter and the
// blocks converted; the destination keeps the blocks before it); an extension is not read,
// the run converts the blocks it counted.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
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

struct Layer {
    const char* name;
    FileLayer& files;
    bool reads_ahead;
};

const Layer kLayers[] = {{"one block a read", HostFileLayer(), false},
                         {"reading ahead", HostFileLayerReadingAhead(), true}};

// Blocks that one read from the system brings in.
std::uint64_t BlocksPerRead(const Layer& layer, ConverterKind kind) {
    return layer.reads_ahead ? kSourceReadAhead / testing_support::BlockSizeOf(kind) : 1;
}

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

TEST_F(SourceChangeTest, SourceCutDuringTheRunEndsItWithAFailure) {
    for (const Layer& layer : kLayers) {
        for (const ConverterKind kind : testing_support::kAllConverterKinds) {
            const std::uint64_t per_read = BlocksPerRead(layer, kind);
            const std::size_t block = testing_support::BlockSizeOf(kind);
            struct Case {
                std::uint64_t at_block;  // the cut comes when the gauge moves to this block
                double blocks_left;      // the source's new length, in blocks
            };
            // Cut to nothing before the first read; inside block 2; and exactly at the end of
            // the blocks that the first read brought in, before the second read.
            const Case cases[] = {
                {1, 0.0}, {2, 1.5}, {per_read + 1, static_cast<double>(per_read)}};
            for (const Case& c : cases) {
                Prepare(kind, static_cast<int>(3 * per_read));
                const auto cut = static_cast<off_t>(c.blocks_left * static_cast<double>(block));
                host.on_gauge_position = [&](std::uint64_t k) {
                    if (k == c.at_block) {
                        ASSERT_EQ(::truncate(host.source.c_str(), cut), 0);
                    }
                };
                // The cut shows at the first read from the system after it.
                std::uint64_t failed_at = c.at_block;
                while ((failed_at - 1) % per_read != 0) ++failed_at;
                const std::string where = std::string(layer.name) + ", " + KindName(kind) +
                                          ", cut at block " + std::to_string(c.at_block);

                auto converter = testing_support::MakeConverter(kind);
                EXPECT_EQ(RunConversion(host, *converter, layer.files),
                          RunOutcome::kMainPhaseFailed)
                    << where;
                EXPECT_EQ(host.Messages(), std::vector<std::string>{kFailed}) << where;
                // The reason says so, with the blocks converted before the failed read.
                const std::string reason = "became shorter during the run; " +
                                           std::to_string(failed_at - 1) + " of " +
                                           std::to_string(3 * per_read) + " blocks converted";
                EXPECT_EQ(host.reasons, std::vector<std::string>{reason}) << where;
                EXPECT_EQ(host.events.back(), kFailed) << where;
                EXPECT_EQ(host.gauge_max, 3 * per_read) << where;
                EXPECT_EQ(host.gauge_position, failed_at) << where;
                // The opening lines and the blocks before the failed read, and nothing else.
                const std::string read = source.substr(0, (failed_at - 1) * block);
                EXPECT_TRUE(ReadFile(host.dest) == CorrectOutput(kind, read, false)) << where;
            }
        }
    }
}

TEST_F(SourceChangeTest, SourceExtendedDuringTheRunIsConvertedUpToTheCountedBlocks) {
    for (const Layer& layer : kLayers) {
        for (const ConverterKind kind : testing_support::kAllConverterKinds) {
            const std::string where = std::string(layer.name) + ", " + KindName(kind);
            Prepare(kind, 3);
            const std::string more = testing_support::SampleSource(kind, 2, 0);
            host.on_gauge_position = [&](std::uint64_t k) {
                if (k != 1 && k != 3) return;
                std::ofstream file(host.source, std::ios::binary | std::ios::app);
                file.write(more.data(), static_cast<std::streamsize>(more.size()));
                ASSERT_TRUE(file.flush());
            };
            auto converter = testing_support::MakeConverter(kind);
            EXPECT_EQ(RunConversion(host, *converter, layer.files), RunOutcome::kSucceeded)
                << where;
            EXPECT_EQ(host.Messages(), std::vector<std::string>{kDone}) << where;
            EXPECT_TRUE(ReadFile(host.dest) == CorrectOutput(kind, source)) << where;
            EXPECT_EQ(ReadFile(host.source).size(), source.size() + 2 * more.size()) << where;
        }
    }
}

}  // namespace
