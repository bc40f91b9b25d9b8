// A run asked to stop: it stops before its next chunk (the chunks begun are finished), closes
// both files with what was converted (no closing line), shows no message of its own and says
// how far it came.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "shell/files/file_layers.h"
#include "shell/run/chunk_pipeline.h"
#include "shell/run/conversion_run.h"
#include "support/converter_cases.h"
#include "support/faulty_file_layer.h"
#include "support/test_support.h"

namespace {

using testing_support::ConverterKind;
using testing_support::CorrectOutput;
using testing_support::FaultyFileLayer;
using testing_support::kAllConverterKinds;
using testing_support::KindName;
using testing_support::MakeConverter;
using testing_support::ReadFile;
using testing_support::RecordingHost;
using testing_support::SampleSource;
using testing_support::TempDir;
using testing_support::WriteFile;

// The stopping place depends on how far the other thread has got, so the test accepts a range of
// whole chunks and then checks the destination against the count the run itself reports. The five
// blocks beyond three chunks matter: the latest stop allowed is after three chunks, so a further
// chunk is still left that the run must refuse to begin.
TEST(StoppedRun, StopsBeforeTheNextChunkWithWhatWasConverted) {
    TempDir dir;
    const std::uint64_t blocks = 3 * kChunkBlocks + 5;
    for (ConverterKind kind : kAllConverterKinds) {
        for (std::uint64_t stop_after : {std::uint64_t{0}, std::uint64_t{kChunkBlocks}}) {
            const std::string source = SampleSource(kind, static_cast<int>(blocks));
            WriteFile(dir / "in.s12", source);
            RecordingHost host;
            host.source = dir / "in.s12";
            host.dest = dir / "out.txt";
            host.table_layout = kind == ConverterKind::kMeterTable;
            // With stop_after 0 the request is in place before the run starts, so this case does
            // not rely on the gauge reporting position 0.
            host.stop_requested = stop_after == 0;
            host.on_gauge_position = [&](std::uint64_t k) {
                // An exact match suffices because the flag is not cleared again during the run.
                if (k == stop_after) host.stop_requested = true;
            };
            auto converter = MakeConverter(kind);
            FaultyFileLayer files(HostFileLayer());
            RunCounts counts;
            const std::string where = std::string(KindName(kind)) + ", stopped after " +
                                      std::to_string(stop_after) + " blocks";
            EXPECT_EQ(RunConversion(host, *converter, files, &counts), RunOutcome::kInterrupted)
                << where;
            // Whole chunks: those written when the stop was asked, and at most the two that the
            // other thread may have begun by then.
            EXPECT_EQ(counts.blocks % kChunkBlocks, 0u) << where << ": " << counts.blocks;
            EXPECT_GE(counts.blocks, stop_after) << where;
            // For stop_after 0 this allows zero to two chunks, for kChunkBlocks one to three; even
            // three chunks are five blocks short of the source.
            EXPECT_LE(counts.blocks, stop_after + 2 * kChunkBlocks) << where;
            // The total stays that of the whole source, although the run converted only part of
            // it.
            EXPECT_EQ(counts.total_blocks, blocks) << where;
            EXPECT_TRUE(host.Messages().empty()) << where;
            EXPECT_EQ(files.OpenFiles(), 0) << where;
            const std::size_t size = BlockSizeOf(kind);
            // The expected text is built from just the blocks the run counted, so a count that
            // disagrees with the written lines fails here, wherever the run stopped.
            EXPECT_EQ(ReadFile(host.dest),
                      CorrectOutput(kind, source.substr(0, counts.blocks * size), false))
                << where;
        }
    }
}

// A source of fewer blocks than a chunk is one chunk: a stop requested during it ends the run
// after it, as interrupted, with every block converted and no closing line.
TEST(StoppedRun, AStopDuringTheOnlyChunkEndsTheRunAfterIt) {
    TempDir dir;
    const std::string source = SampleSource(ConverterKind::kCalls, 5);
    WriteFile(dir / "in.s12", source);
    RecordingHost host;
    host.source = dir / "in.s12";
    host.dest = dir / "out.txt";
    host.on_gauge_position = [&](std::uint64_t k) {
        // The request comes with three of the five blocks still to be reported, so the count of 5
        // below shows that the chunk is not cut short.
        if (k == 2) host.stop_requested = true;
    };
    auto converter = MakeConverter(ConverterKind::kCalls);
    RunCounts counts;
    EXPECT_EQ(RunConversion(host, *converter, HostFileLayer(), &counts), RunOutcome::kInterrupted);
    EXPECT_EQ(counts.blocks, 5u);
    EXPECT_TRUE(host.Messages().empty());
    EXPECT_EQ(ReadFile(host.dest), CorrectOutput(ConverterKind::kCalls, source, false));
}

// A stop must not hide a lost write: when the destination cannot be closed, the outcome is a
// failure with its message, not a silent interruption.
TEST(StoppedRun, AFailedCloseOfAStoppedRunIsReported) {
    TempDir dir;
    WriteFile(dir / "in.s12", SampleSource(ConverterKind::kCalls, 3));
    RecordingHost host;
    host.source = dir / "in.s12";
    host.dest = dir / "out.txt";
    // Whichever position is reported first makes the request; later reports merely set the flag
    // again.
    host.on_gauge_position = [&](std::uint64_t) { host.stop_requested = true; };
    auto converter = MakeConverter(ConverterKind::kCalls);
    FaultyFileLayer files(HostFileLayer());
    files.FailNthCall("Close", 2, 28);  // the destination's, after the source's
    EXPECT_EQ(RunConversion(host, *converter, files), RunOutcome::kMainPhaseFailed);
    EXPECT_EQ(host.Messages(), std::vector<std::string>{testing_support::kFailed});
    // The close that failed must not leave its file counted as open.
    EXPECT_EQ(files.OpenFiles(), 0);
}

// A stream of two blocks whose end comes together with a stop request, as when an interrupt
// ends the program that writes the stream too.
class StreamEndedByTheStop final : public FileLayer {
public:
    // The host is kept by reference and handed on to each stream, so it must outlive this layer
    // and the streams it opens.
    explicit StreamEndedByTheStop(RecordingHost& host) : host_(host) {}
    std::optional<IoError> WhyNoSourceFile(const std::string&) override { return std::nullopt; }
    std::optional<IoError> WhyNoFolder(const std::string&) override { return std::nullopt; }
    std::string FullPath(const std::string& name) override { return name; }
    NameTarget TargetOf(const std::string& name) override {
        NameTarget target;
        target.final_name = name;
        return target;
    }
    // Name and block size are ignored, and each call gives a new stream with its own two blocks.
    std::unique_ptr<BlockFile> OpenBlockFile(const std::string&, std::size_t) override {
        return std::make_unique<Stream>(host_);
    }
    // Only the source is simulated; destinations are created by the real file layer.
    std::unique_ptr<TextFile> CreateInPlace(const std::string& name,
                                            const std::vector<FileIdentity>& sources) override {
        return HostFileLayer().CreateInPlace(name, sources);
    }
    std::unique_ptr<Replacement> CreateReplacement(
        const std::string& name, const std::vector<FileIdentity>& sources) override {
        return HostFileLayer().CreateReplacement(name, sources);
    }

private:
    class Stream final : public BlockFile {
    public:
        explicit Stream(RecordingHost& host) : host_(host) {}
        FileIdentity Identity() const override { return {}; }
        // With no count to go by, the run can learn of the end only from HasNextBlock.
        std::uint64_t BlockCount() override { return kUnknownBlockCount; }
        std::uint64_t BytesAfterLastBlock() const override { return 0; }
        // The request is made by the very call that reports the end: left_ goes 2, 1, 0 over two
        // reads, and the third query sets the flag and returns false. Asked again, it gives the
        // same answer.
        bool HasNextBlock() override {
            if (left_ > 0) return true;
            host_.stop_requested = true;
            return false;
        }
        // The buffer must hold calls::kBlockSize bytes, whatever size was passed to OpenBlockFile,
        // so this stream suits only the calls converter. Reading past the end is not checked here;
        // the caller asks HasNextBlock first.
        void ReadBlock(std::uint8_t* buffer) override {
            --left_;
            std::fill(buffer, buffer + calls::kBlockSize, 0xF1);
        }
        void Close() override {}

    private:
        RecordingHost& host_;
        int left_ = 2;
    };

    RecordingHost& host_;
};

TEST(StoppedRun, AStreamThatEndsWithAStopRequestIsInterrupted) {
    TempDir dir;
    RecordingHost host;
    host.source = "-";
    host.dest = dir / "out.txt";
    StreamEndedByTheStop files(host);
    auto converter = MakeConverter(ConverterKind::kCalls);
    RunCounts counts;
    // All the input was converted, yet the outcome must be kInterrupted: reaching the end of the
    // source does not cancel a stop requested at that moment.
    EXPECT_EQ(RunConversion(host, *converter, files, &counts), RunOutcome::kInterrupted);
    EXPECT_EQ(counts.blocks, 2u);
    EXPECT_TRUE(host.Messages().empty());
}

}  // namespace
