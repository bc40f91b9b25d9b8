// The run's chunk pipeline through the host's layer, on the threads that it chooses and on four
// from the start: the destination, the gauge's positions and the counts are those of a run that
// converts one block after another; a read that fails or comes up short, a write that fails and
// a stop request end it with the blocks before them written in order, whichever thread had
// them; threads are added while converting takes longer than reading and writing, up to the
// most that the host allows and never more than the chunks.
#include "shell/run/chunk_pipeline.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "calls/call_converter.h"
#include "calls/call_csv_converter.h"
#include "common/string_line_writer.h"
#include "common/utf8_converter.h"
#include "meters/meter_csv_converter.h"
#include "shell/files/file_layers.h"
#include "shell/files/standard_stream_layer.h"
#include "shell/run/conversion_run.h"
#include "shell/run/forwarding_file_layer.h"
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

using namespace std::chrono_literals;

constexpr std::uint64_t kNone = UINT64_MAX;

// The host's layer, with faults at chosen blocks of ReadBlocks and at a chosen call of
// WriteThrough; it counts the calls of both.
class ChunkFaultLayer final : public ForwardingFileLayer {
public:
    ChunkFaultLayer() : ForwardingFileLayer(HostFileLayer()) {}

    std::uint64_t fail_read_at = kNone;  // the read of this block fails (EIO)
    std::uint64_t short_from = kNone;    // the file is cut to this block at the first read
    std::uint64_t hold_from = kNone;     // reads from this block on wait until Release
    int fail_write = 0;                  // this call of WriteThrough fails (ENOSPC); 0: none
    std::atomic<int> chunk_reads{0};     // calls of ReadBlocks
    int writes_through = 0;
    std::atomic<int> writes_done{0};  // calls of WriteThrough that have written their lines
    // Called by the thread that wrote, after the first WriteThrough has written its lines.
    std::function<void()> after_first_write;

    void Release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        released_changed_.notify_all();
    }

    std::unique_ptr<BlockFile> OpenBlockFile(const std::string& name,
                                             std::size_t block_size) override {
        return std::make_unique<Source>(*this, Files().OpenBlockFile(name, block_size), name,
                                        block_size);
    }
    std::unique_ptr<TextFile> CreateDestination(const std::string& name, DestinationKind kind,
                                                const std::vector<FileIdentity>& sources) override {
        return std::make_unique<Dest>(*this, Files().CreateDestination(name, kind, sources), name);
    }

private:
    // Reads in order, as the pipeline does; a read stops before a failing block, whose own
    // read then fails.
    class Source final : public BlockFile {
    public:
        Source(ChunkFaultLayer& layer, std::unique_ptr<BlockFile> inner, std::string name,
               std::size_t block_size)
            : layer_(layer), inner_(std::move(inner)), name_(std::move(name)), size_(block_size) {}
        FileIdentity Identity() const override { return inner_->Identity(); }
        std::uint64_t BlockCount() override { return inner_->BlockCount(); }
        std::uint64_t BytesAfterLastBlock() const override { return inner_->BytesAfterLastBlock(); }
        void ReadBlock(std::uint8_t* buffer) override { inner_->ReadBlock(buffer); }
        void Close() override { inner_->Close(); }
        std::size_t ReadBlocks(std::uint8_t* buffer, std::size_t count) override {
            ++layer_.chunk_reads;
            if (next_ + count > layer_.hold_from) {
                std::unique_lock lock(layer_.mutex_);
                layer_.released_changed_.wait(lock, [&] { return layer_.released_; });
            }
            if (layer_.short_from != kNone && !cut_) {
                // A real cut, after the blocks were counted: the file tells of it itself.
                cut_ = true;
                EXPECT_EQ(::truncate(name_.c_str(), static_cast<off_t>(layer_.short_from * size_)),
                          0);
            }
            if (layer_.fail_read_at == next_) throw IoError(ErrnoCode(EIO), "read", name_);
            if (layer_.fail_read_at > next_ && layer_.fail_read_at < next_ + count) {
                count = static_cast<std::size_t>(layer_.fail_read_at - next_);
            }
            const std::size_t read = inner_->ReadBlocks(buffer, count);
            next_ += read;
            return read;
        }

    private:
        ChunkFaultLayer& layer_;
        std::unique_ptr<BlockFile> inner_;
        std::string name_;
        std::size_t size_;
        std::uint64_t next_ = 0;  // the next block to read
        bool cut_ = false;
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

    std::mutex mutex_;
    std::condition_variable released_changed_;
    bool released_ = false;
};

// The threads of each run: as the pipeline chooses them, and four from the start.
class ChunkPipelineTest : public ::testing::TestWithParam<RunThreads> {
protected:
    void Prepare(ConverterKind kind, std::uint64_t blocks) {
        host = RecordingHost();
        host.threads = GetParam();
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

TEST_P(ChunkPipelineTest, OutputGaugeAndCountsAreThoseOfARunOnOneThread) {
    for (const ConverterKind kind : testing_support::kAllConverterKinds) {
        // One block, one chunk and one more block, a last chunk that is not full, and none.
        for (const std::uint64_t blocks : {std::uint64_t{1}, std::uint64_t{kChunkBlocks + 1},
                                           3 * kChunkBlocks + 37, std::uint64_t{0}}) {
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
            // Each chunk one read of the file.
            EXPECT_EQ(files.chunk_reads,
                      static_cast<int>((blocks + kChunkBlocks - 1) / kChunkBlocks))
                << where;
            if (kind == ConverterKind::kCalls && blocks > 0) {
                // The twin's filler records are added to the converter's.
                calls::CallConverter alone;
                StringLineWriter out;
                for (std::uint64_t k = 0; k < blocks; ++k) {
                    std::string block = Head(kind, k + 1).substr(k * calls::kBlockSize);
                    alone.ConvertBlock(reinterpret_cast<std::uint8_t*>(block.data()), out);
                }
                EXPECT_EQ(static_cast<calls::CallConverter&>(*converter).FillerRecords(),
                          alone.FillerRecords())
                    << where;
                if (blocks > kChunkBlocks) {
                    EXPECT_GT(alone.FillerRecords(), 0u) << where;
                }
            }
        }
    }
}

TEST_P(ChunkPipelineTest, AFailedOrShortReadEndsTheRunAfterTheBlocksBeforeIt) {
    const std::uint64_t blocks = 4 * kChunkBlocks + 10;
    struct Case {
        const char* name;
        std::uint64_t fail_read_at;
        std::uint64_t short_from;
        std::uint64_t converted;  // the blocks written before the failure
    };
    const Case cases[] = {
        {"read of the first block fails", 0, kNone, 0},
        {"read inside the first chunk fails", 3, kNone, 3},
        {"read inside the second chunk fails", kChunkBlocks + 40, kNone, kChunkBlocks + 40},
        {"read at the start of the third chunk fails", 2 * kChunkBlocks, kNone, 2 * kChunkBlocks},
        {"read of the last block fails", blocks - 1, kNone, blocks - 1},
        {"cut before the first block", kNone, 0, 0},
        {"cut at the end of the first chunk", kNone, kChunkBlocks, kChunkBlocks},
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

TEST_P(ChunkPipelineTest, AFailedWriteEndsTheRunAfterTheChunksBeforeIt) {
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

// The filler records that a converter counted are those of the blocks its destination holds:
// the chunks whose write failed, or that came after it, whichever thread converted them, count
// for nothing (a stopped batch would otherwise count fillers that no destination holds).
TEST_P(ChunkPipelineTest, ChunksNotWrittenLeaveTheirFillerRecordsUncounted) {
    // Every seventh record a filler record.
    const auto with_fillers = [](std::string bytes) {
        for (std::size_t block = 0; block + calls::kBlockSize <= bytes.size();
             block += calls::kBlockSize) {
            for (std::size_t n = 0; n < calls::kRecordsPerBlock; ++n) {
                if ((block / calls::kBlockSize * calls::kRecordsPerBlock + n) % 7 != 0) continue;
                bytes.replace(block + calls::kBlockHeader + 60 * n, 60, std::string(60, '\xFF'));
            }
        }
        return bytes;
    };
    // The filler records of `bytes`, one block at a time.
    const auto fillers_of = [](const std::string& bytes) {
        calls::CallConverter converter;
        StringLineWriter out;
        std::vector<std::uint8_t> block(calls::kBlockSize);
        for (std::size_t at = 0; at + calls::kBlockSize <= bytes.size(); at += calls::kBlockSize) {
            std::memcpy(block.data(), bytes.data() + at, calls::kBlockSize);
            converter.ConvertBlock(block.data(), out);
        }
        return converter.FillerRecords();
    };
    for (const bool csv : {false, true}) {
        for (const int failing : {1, 2, 3}) {
            const std::string where = std::string(csv ? "CSV" : "table") + ", write " +
                                      std::to_string(failing) + " fails";
            Prepare(ConverterKind::kCalls, 4 * kChunkBlocks);
            source = with_fillers(source);
            WriteFile(host.source, source);
            ChunkFaultLayer files;
            files.fail_write = failing;
            calls::CallConverter table;
            calls::CallCsvConverter rows;
            BlockConverter& converter = csv ? static_cast<BlockConverter&>(rows) : table;
            EXPECT_EQ(RunConversion(host, converter, files, &counts), RunOutcome::kMainPhaseFailed)
                << where;
            const std::uint64_t written = static_cast<std::uint64_t>(failing - 1) * kChunkBlocks;
            ASSERT_EQ(counts.blocks, written) << where;
            const std::uint64_t expected = fillers_of(Head(ConverterKind::kCalls, written));
            EXPECT_EQ(csv ? rows.FillerRecords() : table.FillerRecords(), expected) << where;
            if (written > 0) {
                EXPECT_GT(expected, 0u) << where;
            }
        }
    }
}

// Asked to stop once the first chunk is written; reads after the first chunk of each thread
// that the run starts with wait until the run has asked, so that no other thread can run far
// ahead of the request. On the host's first answer each thread takes one chunk at most, and
// the run's thread asks again only after it wrote its own, so it is never held itself.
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

TEST_P(ChunkPipelineTest, AStopRequestEndsTheRunAfterTheChunksBegun) {
    for (const ConverterKind kind : testing_support::kAllConverterKinds) {
        const std::uint64_t blocks = 8 * kChunkBlocks;
        Prepare(kind, blocks);
        ChunkFaultLayer files;
        files.hold_from = GetParam().first * kChunkBlocks;
        StoppingHost stopping(files);
        static_cast<RecordingHost&>(stopping) = host;
        auto converter = testing_support::MakeConverter(kind);
        EXPECT_EQ(RunConversion(stopping, *converter, files, &counts), RunOutcome::kInterrupted)
            << KindName(kind);
        EXPECT_TRUE(stopping.Messages().empty()) << KindName(kind);
        // Whole chunks: the first, and those that the other threads had begun.
        EXPECT_GE(counts.blocks, kChunkBlocks) << KindName(kind);
        EXPECT_LE(counts.blocks, (GetParam().first + 1) * kChunkBlocks) << KindName(kind);
        EXPECT_EQ(counts.blocks % kChunkBlocks, 0u) << KindName(kind);
        EXPECT_EQ(positions, OneTo(counts.blocks)) << KindName(kind);
        EXPECT_TRUE(ReadFile(stopping.dest) ==
                    CorrectOutput(kind, Head(kind, counts.blocks), false))
            << KindName(kind);
    }
}

// A stop requested while the second thread converts the last chunk, after the run's thread has
// found no chunk left, ends the run as interrupted: the host is asked once more at the end.
class LastChunkStop {
public:
    // A converter that, as the twin, converts the last block only once the host has been asked
    // twice (before the first chunk and after it, as the run's thread asks) and then asks to
    // stop; it notes which of the two converted the last block.
    class Converter final : public BlockConverter {
    public:
        Converter(LastChunkStop& state, bool twin)
            : state_(state), twin_(twin), inner_(std::make_unique<calls::CallConverter>()) {}
        std::size_t BlockSize() const override { return inner_->BlockSize(); }
        bool OpeningLinesAfterBlockCount() const override { return false; }
        void WriteOpeningLines(LineWriter& out, LayoutChoice& layout) override {
            inner_->WriteOpeningLines(out, layout);
        }
        void BeginChunk(std::uint64_t first_block) override { next_ = first_block; }
        void ConvertBlock(std::uint8_t* block, LineWriter& out) override {
            if (++next_ == state_.blocks) {
                state_.twin_had_last = twin_;
                if (twin_) {
                    const auto deadline = std::chrono::steady_clock::now() + 10s;
                    while (state_.asks < 2 && std::chrono::steady_clock::now() < deadline) {
                        std::this_thread::sleep_for(1ms);
                    }
                    state_.stop = true;
                }
            }
            inner_->ConvertBlock(block, out);
        }
        std::string_view ClosingLine() const override { return inner_->ClosingLine(); }
        std::unique_ptr<BlockConverter> Twin() const override {
            return twin_ ? nullptr : std::make_unique<Converter>(state_, true);
        }

    private:
        LastChunkStop& state_;
        bool twin_;
        std::unique_ptr<BlockConverter> inner_;
        std::uint64_t next_ = 0;
    };

    // Answers what was asked for when the question came.
    class Host final : public RecordingHost {
    public:
        explicit Host(LastChunkStop& state) : state_(state) {}
        bool StopRequested() override {
            const bool stop = state_.stop;
            ++state_.asks;
            return stop;
        }

    private:
        LastChunkStop& state_;
    };

    std::uint64_t blocks = 0;
    std::atomic<int> asks{0};
    std::atomic<bool> stop{false};
    std::atomic<bool> twin_had_last{false};
};

TEST_P(ChunkPipelineTest, AStopDuringTheLastChunkOnTheSecondThreadEndsAsInterrupted) {
    // Which thread takes which chunk is the threads' race: the run is repeated until the second
    // thread had the last one.
    bool seen = false;
    for (int attempt = 0; attempt < 50 && !seen; ++attempt) {
        Prepare(ConverterKind::kCalls, 2 * kChunkBlocks);
        LastChunkStop state;
        state.blocks = 2 * kChunkBlocks;
        LastChunkStop::Host stopping(state);
        stopping.source = host.source;
        stopping.dest = host.dest;
        stopping.threads = host.threads;
        LastChunkStop::Converter converter(state, false);
        const RunOutcome outcome = RunConversion(stopping, converter, HostFileLayer(), &counts);
        if (!state.twin_had_last) continue;
        seen = true;
        EXPECT_EQ(outcome, RunOutcome::kInterrupted);
        // Both chunks begun are written.
        EXPECT_EQ(counts.blocks, 2 * kChunkBlocks);
    }
    EXPECT_TRUE(seen) << "the second thread never took the last chunk";
}

TEST_P(ChunkPipelineTest, ASourceCutDuringTheRunKeepsTheBlocksReadBeforeTheCut) {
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
// A converter that hands every call to another one: the base of the test converters below.
class ForwardingConverter : public BlockConverter {
public:
    explicit ForwardingConverter(std::unique_ptr<BlockConverter> inner)
        : inner_(std::move(inner)) {}

    std::size_t BlockSize() const override { return inner_->BlockSize(); }
    bool OpeningLinesAfterBlockCount() const override {
        return inner_->OpeningLinesAfterBlockCount();
    }
    void WriteOpeningLines(LineWriter& out, LayoutChoice& layout) override {
        inner_->WriteOpeningLines(out, layout);
    }
    void ConvertBlock(std::uint8_t* block, LineWriter& out) override {
        inner_->ConvertBlock(block, out);
    }
    std::string_view ClosingLine() const override { return inner_->ClosingLine(); }
    void AddCounts(const BlockConverter& twin) override {
        inner_->AddCounts(*static_cast<const ForwardingConverter&>(twin).inner_);
    }

protected:
    std::unique_ptr<BlockConverter> inner_;
};

// A converter that notes each thread it converts on and each twin asked of it.
class ThreadNotingConverter final : public ForwardingConverter {
public:
    struct Notes {
        std::mutex mutex;
        std::vector<std::thread::id> threads;
        int twins = 0;
    };
    ThreadNotingConverter(std::unique_ptr<BlockConverter> inner, Notes& notes)
        : ForwardingConverter(std::move(inner)), notes_(notes) {}

    void ConvertBlock(std::uint8_t* block, LineWriter& out) override {
        {
            std::lock_guard lock(notes_.mutex);
            const std::thread::id me = std::this_thread::get_id();
            if (std::find(notes_.threads.begin(), notes_.threads.end(), me) ==
                notes_.threads.end()) {
                notes_.threads.push_back(me);
            }
        }
        inner_->ConvertBlock(block, out);
    }
    std::unique_ptr<BlockConverter> Twin() const override {
        std::lock_guard lock(notes_.mutex);
        ++notes_.twins;
        return std::make_unique<ThreadNotingConverter>(inner_->Twin(), notes_);
    }

private:
    Notes& notes_;
};

class BreakingConverter final : public ForwardingConverter {
public:
    BreakingConverter(std::unique_ptr<BlockConverter> inner, std::string broken,
                      std::function<void()> on_break = nullptr)
        : ForwardingConverter(std::move(inner)),
          broken_(std::move(broken)),
          on_break_(std::move(on_break)) {}

    void ConvertBlock(std::uint8_t* block, LineWriter& out) override {
        if (std::memcmp(block, broken_.data(), broken_.size()) == 0) {
            if (on_break_) on_break_();
            throw std::runtime_error("converter broke");
        }
        inner_->ConvertBlock(block, out);
    }
    std::unique_ptr<BlockConverter> Twin() const override {
        return std::make_unique<BreakingConverter>(inner_->Twin(), broken_, on_break_);
    }

private:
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

TEST_P(ChunkPipelineTest, AConverterThatThrowsCountsOnlyTheBlocksBeforeIt) {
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
// chunk is written (and so before the run's thread can take a second chunk).
enum class Question { kNone, kFirst, kAfterFirstChunk };

// A host that throws "host broke" (or, with `standard` false, the int 42) from the gauge at
// `throw_at_position` or from the stop question `throw_at`. Reads after the first chunk of each
// thread that the run starts with wait until then or until a question once the first chunk is
// written (as for StoppingHost), so that no other thread can run far ahead of it.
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

// A host that throws stops the other threads: the destination holds the blocks written in
// order, of at most the chunks begun, and the exception reaches the run as the cause of its
// failure. With a converter that throws as well, whichever comes first ends the run, and no
// thread is left waiting for a chunk's turn.
TEST_P(ChunkPipelineTest, AHostThatThrowsStopsEveryThread) {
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
            files.hold_from = GetParam().first * kChunkBlocks;
            ThrowingHost throwing(files, c.throw_at_position, c.throw_at, c.standard);
            static_cast<RecordingHost&>(throwing) = host;
            // A broken block ends the run too: reads held until the host throws go on then.
            ThreadNotingConverter::Notes notes;
            BreakingConverter converter(
                std::make_unique<ThreadNotingConverter>(testing_support::MakeConverter(kind),
                                                        notes),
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
                // one a thread (each taken on the host's first answer) and the one that waited
                // for the host.
                const int threads = notes.twins + 1;
                EXPECT_LE(files.chunk_reads, threads + 1) << where;
                EXPECT_LE(counts.blocks, static_cast<std::uint64_t>(threads + 1) * kChunkBlocks)
                    << where;
            }
            EXPECT_TRUE(ReadFile(throwing.dest) ==
                        CorrectOutput(kind, Head(kind, counts.blocks), false))
                << where;
        }
    }
}

// A host that allows no second thread (a batch whose jobs keep every processor busy): the run
// asks for no twin and converts every chunk on the calling thread, with the same output.
TEST_P(ChunkPipelineTest, AHostThatAllowsNoSecondThreadConvertsOnTheCallingThread) {
    class OneThreadHost final : public RecordingHost {
    public:
        RunThreads ConvertingThreads() override { return {1, 1}; }
    };
    for (const ConverterKind kind : testing_support::kAllConverterKinds) {
        const std::string where = KindName(kind);
        Prepare(kind, 4 * kChunkBlocks + 3);
        OneThreadHost one_thread;
        static_cast<RecordingHost&>(one_thread) = host;
        ThreadNotingConverter::Notes notes;
        ThreadNotingConverter converter(testing_support::MakeConverter(kind), notes);
        EXPECT_EQ(RunConversion(one_thread, converter, HostFileLayer(), &counts),
                  RunOutcome::kSucceeded)
            << where;
        EXPECT_EQ(notes.twins, 0) << where;
        EXPECT_EQ(notes.threads, std::vector<std::thread::id>{std::this_thread::get_id()}) << where;
        EXPECT_EQ(positions, OneTo(4 * kChunkBlocks + 3)) << where;
        EXPECT_TRUE(ReadFile(one_thread.dest) == CorrectOutput(kind, source)) << where;
    }
}

// A converter that takes a while at the start of each chunk, far longer than reading and
// writing the chunk (`slow`), or hands the start on at once.
class SlowConverter final : public ForwardingConverter {
public:
    SlowConverter(std::unique_ptr<BlockConverter> inner, bool slow)
        : ForwardingConverter(std::move(inner)), slow_(slow) {}

    void BeginChunk(std::uint64_t first_block) override {
        if (slow_) std::this_thread::sleep_for(std::chrono::milliseconds(3));
        inner_->BeginChunk(first_block);
    }
    std::unique_ptr<BlockConverter> Twin() const override {
        return std::make_unique<SlowConverter>(inner_->Twin(), slow_);
    }

private:
    bool slow_;
};

// A run adds threads while converting takes longer than reading and writing, up to the most
// that the host allows; it starts no more threads than the source has chunks.
TEST_P(ChunkPipelineTest, ThreadsAreAddedAsTheWorkNeedsThemUpToTheMost) {
    struct Case {
        const char* name;
        RunThreads threads;
        std::uint64_t blocks;
        bool slow;
        int twins;  // made, one a thread besides the run's
    };
    const Case cases[] = {
        {"slow, at most 4", {4, 2}, 24 * kChunkBlocks, true, 3},
        {"slow, at most 2", {2, 2}, 24 * kChunkBlocks, true, 1},
        {"two chunks, 3 from the start", {3, 3}, 2 * kChunkBlocks, false, 1},
        {"one chunk, 3 from the start", {3, 3}, kChunkBlocks, false, 0},
    };
    for (const Case& c : cases) {
        Prepare(ConverterKind::kCalls, c.blocks);
        host.threads = c.threads;
        ThreadNotingConverter::Notes notes;
        SlowConverter converter(std::make_unique<ThreadNotingConverter>(
                                    testing_support::MakeConverter(ConverterKind::kCalls), notes),
                                c.slow);
        EXPECT_EQ(RunConversion(host, converter, HostFileLayer(), &counts), RunOutcome::kSucceeded)
            << c.name;
        EXPECT_EQ(notes.twins, c.twins) << c.name;
        EXPECT_LE(notes.threads.size(), static_cast<std::size_t>(c.twins + 1)) << c.name;
        if (c.slow) {
            EXPECT_EQ(notes.threads.size(), static_cast<std::size_t>(c.twins + 1)) << c.name;
        }
        EXPECT_EQ(positions, OneTo(c.blocks)) << c.name;
        EXPECT_TRUE(ReadFile(host.dest) == CorrectOutput(ConverterKind::kCalls, source)) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Threads, ChunkPipelineTest,
                         ::testing::Values(RunThreads{}, RunThreads{4, 4}),
                         [](const ::testing::TestParamInfo<RunThreads>& info) {
                             return info.param.first == 4 ? std::string("FourFromTheStart")
                                                          : std::string("AsChosen");
                         });

}  // namespace

// Every form (the tables, their UTF-8 recodings and the CSV) through the pipeline, from a file by
// name and from a stream, on the threads it chooses and on five, byte for byte what its
// converter writes driven one block at a time, for sources of no block, one, a chunk, a chunk
// and one more, and a last chunk that is not full.
TEST(ChunkPipelineForms, EveryFormIsByteIdenticalToOneBlockAtATime) {
    struct Form {
        const char* name;
        ConverterKind kind;  // of the source, and the layout
        std::function<std::unique_ptr<BlockConverter>()> make;
    };
    const auto table = [](ConverterKind kind) {
        return [kind] { return testing_support::MakeConverter(kind); };
    };
    const auto utf8 = [](ConverterKind kind) {
        return [kind] {
            return std::unique_ptr<BlockConverter>(
                std::make_unique<Utf8Converter>(testing_support::MakeConverter(kind)));
        };
    };
    const Form forms[] = {
        {"800", ConverterKind::kCalls, table(ConverterKind::kCalls)},
        {"803", ConverterKind::kMeterColumn, table(ConverterKind::kMeterColumn)},
        {"803 --table", ConverterKind::kMeterTable, table(ConverterKind::kMeterTable)},
        {"800 UTF-8", ConverterKind::kCalls, utf8(ConverterKind::kCalls)},
        {"803 UTF-8", ConverterKind::kMeterColumn, utf8(ConverterKind::kMeterColumn)},
        {"803 --table UTF-8", ConverterKind::kMeterTable, utf8(ConverterKind::kMeterTable)},
        {"800 --csv", ConverterKind::kCalls,
         [] {
             return std::unique_ptr<BlockConverter>(std::make_unique<calls::CallCsvConverter>());
         }},
        {"803 --csv", ConverterKind::kMeterColumn,
         [] {
             return std::unique_ptr<BlockConverter>(std::make_unique<meters::MeterCsvConverter>());
         }},
    };
    TempDir dir;
    for (const Form& form : forms) {
        for (const std::uint64_t blocks :
             {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{kChunkBlocks},
              std::uint64_t{kChunkBlocks + 1}, 2 * kChunkBlocks + 37}) {
            const std::string source =
                testing_support::SampleSource(form.kind, static_cast<int>(blocks), 9);
            WriteFile(dir / "in.s12", source);
            // One block at a time, without the run.
            RecordingHost layout;
            layout.table_layout = form.kind == ConverterKind::kMeterTable;
            std::unique_ptr<BlockConverter> alone = form.make();
            StringLineWriter expected;
            alone->WriteOpeningLines(expected, layout);
            const std::size_t size = alone->BlockSize();
            for (std::uint64_t k = 0; k < blocks; ++k) {
                std::string block = source.substr(k * size, size);
                alone->ConvertBlock(reinterpret_cast<std::uint8_t*>(block.data()), expected);
            }
            expected.WriteText(alone->ClosingLine());
            for (const int run : {0, 1, 2, 3}) {
                const bool stream = run % 2 == 1;
                // As the pipeline chooses the threads, and five from the start.
                const RunThreads threads = run < 2 ? RunThreads{} : RunThreads{5, 5};
                const std::string where = std::string(form.name) + ", " + std::to_string(blocks) +
                                          " blocks" + (stream ? ", stream" : ", file") +
                                          (run < 2 ? "" : ", five threads");
                const int input = ::open((dir / "in.s12").c_str(), O_RDONLY);
                ASSERT_GE(input, 0);
                StandardStreamLayer streams(HostFileLayer(), nullptr, input, -1);
                RecordingHost host;
                host.source = stream ? "-" : dir / "in.s12";
                host.dest = dir / "out.txt";
                host.table_layout = layout.table_layout;
                host.threads = threads;
                std::unique_ptr<BlockConverter> converter = form.make();
                RunCounts counts;
                EXPECT_EQ(RunConversion(host, *converter, streams, &counts), RunOutcome::kSucceeded)
                    << where;
                ::close(input);
                EXPECT_EQ(counts.blocks, blocks) << where;
                EXPECT_EQ(counts.bytes_after_last_block, 9u) << where;
                EXPECT_TRUE(ReadFile(host.dest) == expected.Text()) << where;
                if (form.kind == ConverterKind::kCalls && !std::string(form.name).ends_with("8")) {
                    // The twin's filler records are added to the converter's.
                    const auto filler = [](const BlockConverter& c) {
                        if (const auto* csv = dynamic_cast<const calls::CallCsvConverter*>(&c)) {
                            return csv->FillerRecords();
                        }
                        return static_cast<const calls::CallConverter&>(c).FillerRecords();
                    };
                    EXPECT_EQ(filler(*converter), filler(*alone)) << where;
                }
            }
        }
    }
}
