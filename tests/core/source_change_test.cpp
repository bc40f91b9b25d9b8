// A source that another program cuts or extends while the run reads it, through the real
// file layer: a cut makes a block read come up short ("Ошибка !!!", the destination keeps the
// blocks before it); an extension is not read, the run converts the blocks it counted.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "core/converter_cases.h"
#include "core/test_support.h"
#include "shell/conversion_run.h"

namespace {

using testing_support::ConverterKind;
using testing_support::CorrectOutput;
using testing_support::KindName;
using testing_support::ReadFile;
using testing_support::RecordingHost;
using testing_support::TempDir;
using testing_support::WriteFile;

const std::string kFailed = std::string("message error ") + run_text::kFailed;
const std::string kDone = std::string("message information ") + run_text::kDone;

class SourceChangeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing_support::InitConverters(); }

    void Prepare(ConverterKind kind) {
        host = RecordingHost();
        host.source = dir / "in.s12";
        host.dest = dir / "out.txt";
        host.argument_count = 1;
        host.table_layout = kind == ConverterKind::kMeterTable;
        source = testing_support::SampleSource(kind, 3, 0);
        WriteFile(host.source, source);
    }

    TempDir dir;
    RecordingHost host;
    std::string source;
};

TEST_F(SourceChangeTest, SourceCutDuringTheRunEndsItWithAFailure) {
    struct Case {
        std::uint64_t at_block;  // the cut comes when the gauge moves to this block
        double blocks_left;      // the source's new length, in blocks
    };
    // Cut to nothing before the first read, inside block 2 before it is read, and exactly
    // at the end of block 2 (the read of block 3 then finds no byte at all).
    const Case cases[] = {{1, 0.0}, {2, 1.5}, {3, 2.0}};
    for (const ConverterKind kind : testing_support::kAllConverterKinds) {
        for (const Case& c : cases) {
            Prepare(kind);
            const std::size_t block = testing_support::BlockSizeOf(kind);
            const auto cut = static_cast<off_t>(c.blocks_left * static_cast<double>(block));
            host.on_gauge_position = [&](std::uint64_t k) {
                if (k == c.at_block) {
                    ASSERT_EQ(::truncate(host.source.c_str(), cut), 0);
                }
            };
            const std::string where =
                std::string(KindName(kind)) + ", cut at block " + std::to_string(c.at_block);

            auto converter = testing_support::MakeConverter(kind);
            EXPECT_EQ(Button1Click(host, *converter, HostFileLayer()), RunOutcome::kMainPhaseFailed)
                << where;
            EXPECT_EQ(host.Messages(), std::vector<std::string>{kFailed}) << where;
            EXPECT_EQ(host.events.back(), "close") << where;
            EXPECT_EQ(host.gauge_max, 3u) << where;
            EXPECT_EQ(host.gauge_position, c.at_block) << where;
            // The opening lines and the blocks read before the cut, and nothing else.
            const std::string before_cut = source.substr(0, (c.at_block - 1) * block);
            EXPECT_TRUE(ReadFile(host.dest) == CorrectOutput(kind, before_cut, false)) << where;
        }
    }
}

TEST_F(SourceChangeTest, SourceExtendedDuringTheRunIsConvertedUpToTheCountedBlocks) {
    for (const ConverterKind kind : testing_support::kAllConverterKinds) {
        Prepare(kind);
        const std::string more = testing_support::SampleSource(kind, 2, 0);
        host.on_gauge_position = [&](std::uint64_t k) {
            if (k != 1 && k != 3) return;
            std::ofstream file(host.source, std::ios::binary | std::ios::app);
            file.write(more.data(), static_cast<std::streamsize>(more.size()));
            ASSERT_TRUE(file.flush());
        };
        auto converter = testing_support::MakeConverter(kind);
        EXPECT_EQ(Button1Click(host, *converter, HostFileLayer()), RunOutcome::kSucceeded)
            << KindName(kind);
        EXPECT_EQ(host.Messages(), std::vector<std::string>{kDone}) << KindName(kind);
        EXPECT_TRUE(ReadFile(host.dest) == CorrectOutput(kind, source)) << KindName(kind);
        EXPECT_EQ(ReadFile(host.source).size(), source.size() + 2 * more.size());
    }
}

}  // namespace
