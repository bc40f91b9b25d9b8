// A run of a large file on two threads, through the layer of a single run: the destination,
// the gauge's positions and the counts are those of a run on one thread; a read that fails or
// comes up short, a write that fails and a stop request end it with the blocks before them
// written in order, whichever thread had them.
#include "shell/run/two_thread_conversion.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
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

constexpr std::uint64_t kNone = UINT64_MAX;

// The layer of a single run, with faults at chosen blocks of ReadBlocksAt and at a chosen call
// of WriteThrough; it counts the calls of both.
class ChunkFaultLayer final : public FileLayer {
public:
    std::uint64_t fail_read_at = kNone;  // a read that covers this block fails (EIO)
    std::uint64_t short_from = kNone;    // reads end before this block, as after a cut
    std::uint64_t hold_from = kNone;     // reads from this block on wait until Release
    int fail_write = 0;                  // this call of WriteThrough fails (ENOSPC); 0: none
    std::atomic<int> reads_at{0};
    int writes_through = 0;
    std::atomic<int> writes_done{0};  // calls of WriteThrough that have written their lines
    // Called by the thread that wrote, after the first WriteThrough has written its lines.
    std::function<void()> after_first_write;

    void Release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        released_changed_.notify_all();
    }

    std::optional<IoError> WhyNoSourceFile(const std::string& name) override {
        return inner_.WhyNoSourceFile(name);
    }
    std::optional<IoError> WhyNoFolder(const std::string& name) override {
        return inner_.WhyNoFolder(name);
    }
    std::string FullPath(const std::string& name) override { return inner_.FullPath(name); }
    NameTarget TargetOf(const std::string& name) override { return inner_.TargetOf(name); }
    std::unique_ptr<BlockFile> OpenBlockFile(const std::string& name,
                                             std::size_t block_size) override {
        return std::make_unique<Source>(*this, inner_.OpenBlockFile(name, block_size), name);
    }
    std::unique_ptr<TextFile> CreateTextFile(const std::string& name,
                                             const BlockFile& source) override {
        return std::make_unique<Dest>(*this, inner_.CreateTextFile(name, source), name);
    }

private:
    class Source final : public BlockFile {
    public:
        Source(ChunkFaultLayer& layer, std::unique_ptr<BlockFile> inner, std::string name)
            : layer_(layer), inner_(std::move(inner)), name_(std::move(name)) {}
        FileIdentity Identity() const override { return inner_->Identity(); }
        std::uint64_t BlockCount() override { return inner_->BlockCount(); }
        std::uint64_t BytesAfterLastBlock() const override { return inner_->BytesAfterLastBlock(); }
        void ReadBlock(std::uint8_t* buffer) override { inner_->ReadBlock(buffer); }
        void Close() override { inner_->Close(); }
        bool ReadsAtPositions() const override { return inner_->ReadsAtPositions(); }
        std::size_t ReadBlocksAt(std::uint64_t first, std::size_t count,
                                 std::uint8_t* buffer) override {
            ++layer_.reads_at;
            if (first + count > layer_.hold_from) {
                std::unique_lock lock(layer_.mutex_);
                layer_.released_changed_.wait(lock, [&] { return layer_.released_; });
            }
            if (layer_.fail_read_at >= first && layer_.fail_read_at < first + count) {
                throw IoError(ErrnoCode(EIO), "read", name_);
            }
            if (layer_.short_from < first + count) {
                count = layer_.short_from > first ? layer_.short_from - first : 0;
            }
            return inner_->ReadBlocksAt(first, count, buffer);
        }
        IoError BecameShorter(std::uint64_t converted) const override {
            return inner_->BecameShorter(converted);
        }

    private:
        ChunkFaultLayer& layer_;
        std::unique_ptr<BlockFile> inner_;
        std::string name_;
    };

    class Dest final : public TextFile {
    public:
        Dest(ChunkFaultLayer& layer, std::unique_ptr<TextFile> inner, std::string name)
            : layer_(layer), inner_(std::move(inner)), name_(std::move(name)) {}
        void WriteLine(std::string_view text) override { inner_->WriteLine(text); }
        void WriteText(std::string_view text) override { inner_->WriteText(text); }
        void WriteLines(std::string_view lines) override { inner_->WriteLines(lines); }
        char* LinesRoom(std::size_t size) override { return inner_->LinesRoom(size); }
        void CommitLines(const char* end) override { inner_->CommitLines(end); }
        void Close() override { inner_->Close(); }
        void WriteThrough(std::string_view lines) override {
            if (++layer_.writes_through == layer_.fail_write) {
                throw IoError(ErrnoCode(ENOSPC), "write", name_);
            }
            inner_->WriteThrough(lines);
            if (++layer_.writes_done == 1 && layer_.after_first_write) layer_.after_first_write();
        }

    private:
        ChunkFaultLayer& layer_;
        std::unique_ptr<TextFile> inner_;
        std::string name_;
    };

    FileLayer& inner_ = HostFileLayerForOneRun();
    std::mutex mutex_;
    std::condition_variable released_changed_;
    bool released_ = false;
};

class TwoThreadConversionTest : public ::testing::Test {
protected:
    void Prepare(ConverterKind kind, std::uint64_t blocks) {
        host = RecordingHost();
        host.source = dir / "in.s12";
        host.dest = dir / "out.txt";
        host.table_layout = kind == ConverterKind::kMeterTable;
        source = testing_support::SampleSource(kind, static_cast<int>(blocks), 5);
        WriteFile(host.source, source);
        positions.clear();
        host.on_gauge_position = [this](std::uint64_t k) { positions.push_back(k); };
    }
    // The source's first `blocks` blocks.
    std::string Head(ConverterKind kind, std::uint64_t blocks) const {
        return source.substr(0, blocks * testing_support::BlockSizeOf(kind));
    }
    static std::vector<std::uint64_t> OneTo(std::uint64_t last) {
        std::vector<std::uint64_t> all;
        for (std::uint64_t k = 1; k <= last; ++k) all.push_back(k);
        return all;
    }

    TempDir dir;
    RecordingHost host;
    std::string source;
    std::vector<std::uint64_t> positions;
    RunCounts counts;
};

TEST_F(TwoThreadConversionTest, OutputGaugeAndCountsAreThoseOfARunOnOneThread) {
    for (const ConverterKind kind : testing_support::kAllConverterKinds) {
        // The fewest blocks for two threads, a last chunk that is not full, and one block
        // fewer than two threads take, converted on one.
        for (const std::uint64_t blocks :
             {kTwoThreadMinBlocks, 3 * kChunkBlocks + 37, kTwoThreadMinBlocks - 1}) {
            const std::string where =
                std::string(KindName(kind)) + ", " + std::to_string(blocks) + " blocks";
            Prepare(kind, blocks);
            ChunkFaultLayer files;
            auto converter = testing_support::MakeConverter(kind);
            EXPECT_EQ(RunConversion(host, *converter, files, &counts), RunOutcome::kSucceeded)
                << where;
            EXPECT_EQ(host.Messages(), std::vector<std::string>{kDone}) << where;
            EXPECT_TRUE(ReadFile(host.dest) == CorrectOutput(kind, source)) << where;
            EXPECT_EQ(positions, OneTo(blocks)) << where;
            EXPECT_EQ(counts.blocks, blocks) << where;
            EXPECT_EQ(counts.bytes_after_last_block, 5u) << where;
            EXPECT_EQ(files.reads_at > 0, blocks >= kTwoThreadMinBlocks) << where;
            if (kind == ConverterKind::kCalls) {
                // The twin's filler records are added to the converter's.
                calls::CallConverter alone;
                RecordingHost one_thread = host;
                one_thread.dest = dir / "one.txt";
                one_thread.on_gauge_position = nullptr;
                ASSERT_EQ(RunConversion(one_thread, alone, HostFileLayerReadingAhead()),
                          RunOutcome::kSucceeded);
                EXPECT_EQ(static_cast<calls::CallConverter&>(*converter).FillerRecords(),
                          alone.FillerRecords())
                    << where;
                EXPECT_GT(alone.FillerRecords(), 0u) << where;
            }
        }
    }
}

TEST_F(TwoThreadConversionTest, AFailedOrShortReadEndsTheRunAfterTheBlocksBeforeIt) {
    const std::uint64_t blocks = 4 * kChunkBlocks + 10;
    struct Case {
        const char* name;
        std::uint64_t fail_read_at;
        std::uint64_t short_from;
        std::uint64_t converted;  // the blocks written before the failure
    };
    const Case cases[] = {
        {"read of the first chunk fails", 3, kNone, 0},
        {"read of the second chunk fails", kChunkBlocks + 40, kNone, kChunkBlocks},
        {"read of the last chunk fails", blocks - 1, kNone, 4 * kChunkBlocks},
        {"cut before the first block", kNone, 0, 0},
        {"cut inside the second chunk", kNone, kChunkBlocks + 40, kChunkBlocks + 40},
        {"cut at the start of the third chunk", kNone, 2 * kChunkBlocks, 2 * kChunkBlocks},
    };
    for (const ConverterKind kind : testing_support::kAllConverterKinds) {
        for (const Case& c : cases) {
            const std::string where = std::string(KindName(kind)) + ", " + c.name;
            Prepare(kind, blocks);
            ChunkFaultLayer files;
            files.fail_read_at = c.fail_read_at;
            files.short_from = c.short_from;
            auto converter = testing_support::MakeConverter(kind);
            EXPECT_EQ(RunConversion(host, *converter, files, &counts), RunOutcome::kMainPhaseFailed)
                << where;
            EXPECT_EQ(host.Messages(), std::vector<std::string>{kFailed}) << where;
            const std::string reason = c.short_from != kNone
                                           ? "became shorter during the run; " +
                                                 std::to_string(c.converted) + " of " +
                                                 std::to_string(blocks) + " blocks converted"
                                           : IoError(ErrnoCode(EIO), "read", host.source).Reason();
            EXPECT_EQ(host.reasons, std::vector<std::string>{reason}) << where;
            EXPECT_EQ(counts.blocks, c.converted) << where;
            // The gauge goes on to the block that could not be converted, as on one thread.
            EXPECT_EQ(positions, OneTo(c.converted + 1)) << where;
            EXPECT_TRUE(ReadFile(host.dest) == CorrectOutput(kind, Head(kind, c.converted), false))
                << where;
        }
    }
}

TEST_F(TwoThreadConversionTest, AFailedWriteEndsTheRunAfterTheChunksBeforeIt) {
    for (const ConverterKind kind : testing_support::kAllConverterKinds) {
        for (const int failing : {1, 2, 4}) {
            const std::string where =
                std::string(KindName(kind)) + ", write " + std::to_string(failing) + " fails";
            Prepare(kind, 4 * kChunkBlocks);
            ChunkFaultLayer files;
            files.fail_write = failing;
            auto converter = testing_support::MakeConverter(kind);
            EXPECT_EQ(RunConversion(host, *converter, files, &counts), RunOutcome::kMainPhaseFailed)
                << where;
            EXPECT_EQ(host.Messages(), std::vector<std::string>{kFailed}) << where;
            EXPECT_EQ(
                host.reasons,
                std::vector<std::string>{IoError(ErrnoCode(ENOSPC), "write", host.dest).Reason()})
                << where;
            const std::uint64_t written = static_cast<std::uint64_t>(failing - 1) * kChunkBlocks;
            EXPECT_EQ(counts.blocks, written) << where;
            // The chunks after the failed one are not written, whichever thread had them.
            EXPECT_EQ(files.writes_through, failing) << where;
            EXPECT_TRUE(ReadFile(host.dest) == CorrectOutput(kind, Head(kind, written), false))
                << where;
        }
    }
}

// Asked to stop once the first chunk is written; reads from the third chunk on wait until the
// run has asked, so that the second thread cannot run far ahead of the request. The run's
// thread can take the third chunk only after the first is written (the gauge may not show it
// yet), so it is never held itself.
class StoppingHost final : public RecordingHost {
public:
    explicit StoppingHost(ChunkFaultLayer& files) : files_(files) {}
    bool StopRequested() override {
        if (files_.writes_done >= 1) {
            files_.Release();
            return true;
        }
        return false;
    }

private:
    ChunkFaultLayer& files_;
};

TEST_F(TwoThreadConversionTest, AStopRequestEndsTheRunAfterTheChunksBegun) {
    for (const ConverterKind kind : testing_support::kAllConverterKinds) {
        const std::uint64_t blocks = 8 * kChunkBlocks;
        Prepare(kind, blocks);
        ChunkFaultLayer files;
        files.hold_from = 2 * kChunkBlocks;
        StoppingHost stopping(files);
        static_cast<RecordingHost&>(stopping) = host;
        auto converter = testing_support::MakeConverter(kind);
        EXPECT_EQ(RunConversion(stopping, *converter, files, &counts), RunOutcome::kInterrupted)
            << KindName(kind);
        EXPECT_TRUE(stopping.Messages().empty()) << KindName(kind);
        // Whole chunks: the first, and those that the second thread had begun.
        EXPECT_GE(counts.blocks, kChunkBlocks) << KindName(kind);
        EXPECT_LE(counts.blocks, 3 * kChunkBlocks) << KindName(kind);
        EXPECT_EQ(counts.blocks % kChunkBlocks, 0u) << KindName(kind);
        EXPECT_EQ(positions, OneTo(counts.blocks)) << KindName(kind);
        EXPECT_TRUE(ReadFile(stopping.dest) ==
                    CorrectOutput(kind, Head(kind, counts.blocks), false))
            << KindName(kind);
    }
}

TEST_F(TwoThreadConversionTest, ASourceCutDuringTheRunKeepsTheBlocksReadBeforeTheCut) {
    for (const ConverterKind kind : testing_support::kAllConverterKinds) {
        const std::uint64_t blocks = 8 * kChunkBlocks;
        const std::size_t block = testing_support::BlockSizeOf(kind);
        Prepare(kind, blocks);
        // Once the first chunk is written, the file is cut to 300 blocks and a half, inside the
        // second chunk; reads from the second chunk on wait until then. (A read at the moment
        // of a cut may get the cut page's zeroed end under the old size: the system's race.)
        const std::uint64_t left = 300;
        ChunkFaultLayer files;
        files.hold_from = kChunkBlocks;
        files.after_first_write = [&] {
            EXPECT_EQ(::truncate(host.source.c_str(), static_cast<off_t>(left * block + block / 2)),
                      0);
            files.Release();
        };
        auto converter = testing_support::MakeConverter(kind);
        EXPECT_EQ(RunConversion(host, *converter, files, &counts), RunOutcome::kMainPhaseFailed)
            << KindName(kind);
        // The second chunk, read after the cut, ends at it.
        const std::uint64_t converted = counts.blocks;
        EXPECT_EQ(converted, left) << KindName(kind);
        EXPECT_EQ(
            host.reasons,
            std::vector<std::string>{"became shorter during the run; " + std::to_string(converted) +
                                     " of " + std::to_string(blocks) + " blocks converted"})
            << KindName(kind);
        EXPECT_TRUE(ReadFile(host.dest) == CorrectOutput(kind, Head(kind, converted), false))
            << KindName(kind);
    }
}

// A converter, and its twin, that throw a std::runtime_error ("converter broke") before writing
// anything of the block whose bytes are `broken`, whichever thread converts it, calling
// `on_break` first.
class BreakingConverter final : public BlockConverter {
public:
    BreakingConverter(std::unique_ptr<BlockConverter> inner, std::string broken,
                      std::function<void()> on_break = nullptr)
        : inner_(std::move(inner)), broken_(std::move(broken)), on_break_(std::move(on_break)) {}

    std::size_t BlockSize() const override { return inner_->BlockSize(); }
    bool OpeningLinesAfterBlockCount() const override {
        return inner_->OpeningLinesAfterBlockCount();
    }
    void WriteOpeningLines(LineWriter& out, LayoutChoice& layout) override {
        inner_->WriteOpeningLines(out, layout);
    }
    void ConvertBlock(std::uint8_t* block, LineWriter& out) override {
        if (std::memcmp(block, broken_.data(), broken_.size()) == 0) {
            if (on_break_) on_break_();
            throw std::runtime_error("converter broke");
        }
        inner_->ConvertBlock(block, out);
    }
    std::string_view ClosingLine() const override { return inner_->ClosingLine(); }
    std::unique_ptr<BlockConverter> Twin() const override {
        return std::make_unique<BreakingConverter>(inner_->Twin(), broken_, on_break_);
    }
    void AddCounts(const BlockConverter& twin) override {
        inner_->AddCounts(*static_cast<const BreakingConverter&>(twin).inner_);
    }

private:
    std::unique_ptr<BlockConverter> inner_;
    std::string broken_;
    std::function<void()> on_break_;
};

// The first block of `source` that holds the same bytes as block `block`.
std::uint64_t FirstLike(const std::string& source, std::size_t size, std::uint64_t block) {
    const std::string bytes = source.substr(block * size, size);
    std::uint64_t first = 0;
    while (source.compare(first * size, size, bytes) != 0) ++first;
    return first;
}

TEST_F(TwoThreadConversionTest, AConverterThatThrowsCountsOnlyTheBlocksBeforeIt) {
    const std::uint64_t blocks = 4 * kChunkBlocks + 10;
    for (const ConverterKind kind : testing_support::kAllConverterKinds) {
        // Inside the first and the second chunk, the first of a chunk, the very last.
        for (const std::uint64_t chosen :
             {std::uint64_t{100}, kChunkBlocks + 40, 2 * kChunkBlocks, blocks - 1}) {
            const std::string where =
                std::string(KindName(kind)) + ", block " + std::to_string(chosen);
            Prepare(kind, blocks);
            const std::size_t size = testing_support::BlockSizeOf(kind);
            const std::uint64_t broken = FirstLike(source, size, chosen);
            ChunkFaultLayer files;
            BreakingConverter converter(testing_support::MakeConverter(kind),
                                        source.substr(broken * size, size));
            EXPECT_EQ(RunConversion(host, converter, files, &counts), RunOutcome::kMainPhaseFailed)
                << where;
            EXPECT_EQ(host.Messages(), std::vector<std::string>{kFailed}) << where;
            EXPECT_EQ(host.reasons, std::vector<std::string>{"converter broke"}) << where;
            EXPECT_EQ(counts.blocks, broken) << where;
            // The gauge goes on to the block that could not be converted, as on one thread.
            EXPECT_EQ(positions, OneTo(broken + 1)) << where;
            EXPECT_TRUE(ReadFile(host.dest) == CorrectOutput(kind, Head(kind, broken), false))
                << where;
        }
    }
}

// When a host throws from a stop question: never, at the first, or at the first once the first
// chunk is written (and so before the run's thread can take the third).
enum class Question { kNone, kFirst, kAfterFirstChunk };

// A host that throws "host broke" (or, with `standard` false, the int 42) from the gauge at
// `throw_at_position` or from the stop question `throw_at`. Reads from the third chunk on wait
// until then or until a question once the first chunk is written (as for StoppingHost), so
// that the second thread cannot run far ahead of it.
class ThrowingHost final : public RecordingHost {
public:
    ThrowingHost(ChunkFaultLayer& files, std::uint64_t throw_at_position, Question throw_at,
                 bool standard)
        : files_(files),
          throw_at_position_(throw_at_position),
          throw_at_(throw_at),
          standard_(standard) {}

    void SetGaugePosition(std::uint64_t position) override {
        RecordingHost::SetGaugePosition(position);
        if (position == throw_at_position_) Throw();
    }
    bool StopRequested() override {
        const bool first_written = files_.writes_done >= 1;
        if (throw_at_ == Question::kFirst ||
            (throw_at_ == Question::kAfterFirstChunk && first_written)) {
            Throw();
        }
        if (first_written) files_.Release();
        return false;
    }

private:
    void Throw() {
        files_.Release();
        if (standard_) throw std::runtime_error("host broke");
        throw 42;
    }

    ChunkFaultLayer& files_;
    std::uint64_t throw_at_position_;
    Question throw_at_;
    bool standard_;
};

// A host that throws stops the second thread: the destination holds the blocks written in
// order, of at most the chunks begun, and the exception reaches the run as the cause of its
// failure. With a converter that throws as well, whichever comes first ends the run, and no
// thread is left waiting for a chunk's turn.
TEST_F(TwoThreadConversionTest, AHostThatThrowsStopsBothThreads) {
    const std::uint64_t blocks = 8 * kChunkBlocks;
    struct Case {
        const char* name;
        std::uint64_t throw_at_position;  // 0: none
        Question throw_at;
        bool standard;
        std::uint64_t broken;  // a block that the converter cannot convert; kNone: none
    };
    const Case cases[] = {
        {"gauge, after the first chunk", kChunkBlocks, Question::kNone, true, kNone},
        {"gauge, at the first block", 1, Question::kNone, false, kNone},
        {"first stop question", 0, Question::kFirst, false, kNone},
        {"stop question after the first chunk", 0, Question::kAfterFirstChunk, true, kNone},
        {"gauge, and a broken block in the second chunk", kChunkBlocks, Question::kNone, true,
         kChunkBlocks + 3},
        {"stop question, and a broken block in the second chunk", 0, Question::kAfterFirstChunk,
         true, kChunkBlocks + 3},
        {"stop question, and a broken first block", 0, Question::kAfterFirstChunk, false, 0},
    };
    for (const ConverterKind kind : testing_support::kAllConverterKinds) {
        for (const Case& c : cases) {
            const std::string where = std::string(KindName(kind)) + ", " + c.name;
            Prepare(kind, blocks);
            const std::size_t size = testing_support::BlockSizeOf(kind);
            const std::uint64_t broken =
                c.broken == kNone ? kNone : FirstLike(source, size, c.broken);
            ChunkFaultLayer files;
            files.hold_from = 2 * kChunkBlocks;
            ThrowingHost throwing(files, c.throw_at_position, c.throw_at, c.standard);
            static_cast<RecordingHost&>(throwing) = host;
            // A broken block ends the run too: reads held until the host throws go on then.
            BreakingConverter converter(
                testing_support::MakeConverter(kind),
                broken == kNone ? std::string(size, '\xAB') : source.substr(broken * size, size),
                [&files] { files.Release(); });
            EXPECT_EQ(RunConversion(throwing, converter, files, &counts),
                      RunOutcome::kMainPhaseFailed)
                << where;
            EXPECT_EQ(throwing.Messages(), std::vector<std::string>{kFailed}) << where;
            ASSERT_EQ(throwing.reasons.size(), 1u) << where;
            const std::string& reason = throwing.reasons[0];
            if (reason == "converter broke") {
                EXPECT_EQ(counts.blocks, broken) << where;
            } else {
                EXPECT_EQ(reason, c.standard ? "host broke" : "unknown error") << where;
                // Whole chunks, or the blocks before the broken one.
                EXPECT_TRUE(counts.blocks % kChunkBlocks == 0 || counts.blocks == broken)
                    << where << ": " << counts.blocks;
            }
            if (c.throw_at != Question::kNone) {
                // The host threw while no chunk could be taken: the chunks begun are at most
                // the first two and the one that waited for the host.
                EXPECT_LE(files.reads_at, 3) << where;
                EXPECT_LE(counts.blocks, 3 * kChunkBlocks) << where;
            }
            EXPECT_TRUE(ReadFile(throwing.dest) ==
                        CorrectOutput(kind, Head(kind, counts.blocks), false))
                << where;
        }
    }
}

}  // namespace
