#include "shell/run/chunk_pipeline.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <memory>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "common/guarded_mutex.h"
#include "shell/run/stop_request.h"

namespace {

// The lines of one chunk, gathered in memory that grows when a converter needs more.
class ChunkLines final : public LineWriter {
public:
    explicit ChunkLines(std::size_t capacity) : data_(new char[capacity]), capacity_(capacity) {}

    void WriteLine(std::string_view text) override {
        WriteText(text);
        WriteText("\r\n");
    }
    void WriteText(std::string_view text) override {
        if (text.empty()) return;
        std::memcpy(Reserve(text.size()), text.data(), text.size());
        used_ += text.size();
    }
    void WriteLines(std::string_view lines) override { WriteText(lines); }
    char* LinesRoom(std::size_t size) override { return Reserve(size); }
    void CommitLines(const char* end) override {
        used_ = static_cast<std::size_t>(end - data_.get());
    }

    std::string_view View() const { return {data_.get(), used_}; }
    void Clear() { used_ = 0; }

private:
    char* Reserve(std::size_t size) {
        if (size > capacity_ - used_) {
            const std::size_t capacity = std::max(capacity_ * 2, used_ + size);
            std::unique_ptr<char[]> data(new char[capacity]);
            std::memcpy(data.get(), data_.get(), used_);
            data_ = std::move(data);
            capacity_ = capacity;
        }
        return data_.get() + used_;
    }

    std::unique_ptr<char[]> data_;
    std::size_t capacity_;
    std::size_t used_ = 0;
};

// What a thread did with one chunk: its blocks converted (and their lines), and the failure
// that ends the run after them.
struct ChunkResult {
    std::uint64_t chunk = 0;
    std::size_t blocks = 0;
    std::exception_ptr error;
    // The error is that of the block after the blocks converted (a read, a converter), which
    // the gauge shows as a run shows the block it is at; a failed write shows the last block.
    bool error_shows_next_block = false;
    bool written = false;  // its lines were written in its turn
};

// The time that the threads spent reading, converting and writing chunks, in all.
class StepTimes {
public:
    using Clock = std::chrono::steady_clock;
    enum Step { kRead, kConvert, kWrite };

    void Add(Step step, Clock::time_point since) {
        totals_[step].fetch_add((Clock::now() - since).count(), std::memory_order_relaxed);
        if (step == kWrite) chunks_.fetch_add(1, std::memory_order_relaxed);
    }
    double Total(Step step) const {
        return static_cast<double>(totals_[step].load(std::memory_order_relaxed));
    }
    std::uint64_t Chunks() const { return chunks_.load(std::memory_order_relaxed); }

private:
    std::atomic<Clock::rep> totals_[3] = {0, 0, 0};
    std::atomic<std::uint64_t> chunks_{0};  // written
};

class ChunkPipeline {
public:
    ChunkPipeline(RunHost& host, BlockConverter& converter, BlockFile& source, TextFile& dest,
                  std::uint64_t blocks, std::size_t most_threads)
        : host_(host),
          converter_(converter),
          source_(&source),
          dest_(dest),
          block_size_(converter.BlockSize()),
          blocks_(blocks),
          most_threads_(most_threads) {}
    ~ChunkPipeline() { EndThreads(); }

    // On the run's thread: starts a thread that converts with a twin of the run's converter;
    // false when there is no twin or no thread.
    bool AddThread() {
        std::unique_ptr<BlockConverter> twin;
        try {
            twin = converter_.Twin();
            if (!twin) return false;
            twins_.reserve(twins_.size() + 1);
            helpers_.reserve(helpers_.size() + 1);
        } catch (...) {
            return false;
        }
        BlockConverter& converter = *twin;
        twins_.push_back(std::move(twin));
        try {
            helpers_.emplace_back([this, &converter] {
                try {
                    Work(converter, false);
                } catch (...) {
                    // Its memory could not be had: the other threads take the chunks.
                }
            });
        } catch (const std::system_error&) {
            return false;  // the twin converts nothing, and its counts are nought
        }
        ++threads_;
        return true;
    }
    std::size_t Threads() const { return threads_; }

    // Waits for the other threads and adds their converters' counts to the run's converter.
    void EndThreads() {
        for (std::thread& helper : helpers_) {
            if (helper.joinable()) helper.join();
        }
        for (const std::unique_ptr<BlockConverter>& twin : twins_) converter_.AddCounts(*twin);
        helpers_.clear();
        twins_.clear();
    }

    // The work of one thread: chunks until the source has no more, the run has failed or, on the
    // run's thread (`hosts`), the host asks to stop.
    void Work(BlockConverter& converter, bool hosts) EXCLUDES(read_mutex_, mutex_) {
        std::vector<std::uint8_t> in(kChunkBlocks * block_size_);
        ChunkLines out(kChunkBlocks * LineWriter::kMaxRoom);
        // However the run's thread leaves, the second thread no longer waits for its questions.
        struct Leaving {
            ChunkPipeline* run;
            ~Leaving() {
                if (run != nullptr) run->RunThreadLeft();
            }
        } leaving{hosts ? this : nullptr};
        std::uint64_t asks_seen = 0;  // on the second thread: the host's answers it has taken
        for (;;) {
            if (hosts) {
                ReportGauge(Written());
                {
                    // Asked outside the lock of the reads, which a read that waits for a stream
                    // may hold a while, but with the run's state held: no chunk is taken after
                    // a stop is requested, or after the host threw.
                    GuardedLock lock(mutex_);
                    AskHost();
                }
                if (MoreThreadsWanted() && !AddThread()) most_threads_ = threads_;
            } else if (!WaitForAnAnswer(asks_seen)) {
                return;
            }
            ChunkResult result;
            {
                GuardedLock reading(read_mutex_);
                if (source_done_ || Ended()) return;
                result.chunk = next_chunk_++;
                // A chunk taken always gets its turn: whatever is thrown from here on is that
                // chunk's failure, so that no thread waits for ever for it.
                try {
                    ReadChunk(result, in.data());
                } catch (...) {
                    Abandon(result.chunk, std::current_exception());
                    return;
                }
            }
            bool go_on = false;
            try {
                go_on = ConvertAndWrite(converter, result, in.data(), out);
            } catch (...) {
                Abandon(result.chunk, std::current_exception());
            }
            if (!go_on) return;
        }
    }

    // Positions 1, 2, ... up to `position`, each once and in order; on the run's thread only.
    void ReportGauge(std::uint64_t position) {
        for (; reported_ < position; ++reported_) host_.SetGaugePosition(reported_ + 1);
    }
    // The position that shows where the run ended: the block that failed, or the last written.
    std::uint64_t EndPosition() EXCLUDES(mutex_) {
        GuardedLock lock(mutex_);
        return failure_ ? failure_position_ : written_;
    }

    std::uint64_t Written() EXCLUDES(mutex_) {
        GuardedLock lock(mutex_);
        return written_;
    }
    // Ends the run before the next chunk; the chunks begun are written.
    void Stop() EXCLUDES(mutex_) {
        GuardedLock lock(mutex_);
        stopped_ = true;
        turn_changed_.notify_all();
    }
    bool Stopped() EXCLUDES(mutex_) {
        GuardedLock lock(mutex_);
        return stopped_;
    }
    std::exception_ptr Failure() EXCLUDES(mutex_) {
        GuardedLock lock(mutex_);
        return failure_;
    }

private:
    // On the run's thread: whether one more thread would be kept busy. Each thread reads a
    // chunk (one at a time), converts it (side by side with the others) and writes it (one at
    // a time, in order); the reads or the writes, whichever take longer, bound the run, and a
    // thread more helps while a chunk's three steps take longer than that bound times the
    // threads (by a fifth, so that a thread is not added for a gain lost in the measuring).
    // Never more threads than the chunks left.
    bool MoreThreadsWanted() EXCLUDES(mutex_) {
        if (threads_ >= most_threads_ || times_.Chunks() < threads_) return false;
        if (blocks_ != BlockFile::kUnknownBlockCount) {
            const std::uint64_t left = (blocks_ - std::min(blocks_, Written())) / kChunkBlocks;
            if (left <= threads_) return false;
        }
        const double read = times_.Total(StepTimes::kRead);
        const double convert = times_.Total(StepTimes::kConvert);
        const double write = times_.Total(StepTimes::kWrite);
        const double bound = std::max(read, write);
        return read + convert + write > 1.2 * bound * static_cast<double>(threads_);
    }

    // Asks the host whether to stop; a host that throws stops the run as well.
    void AskHost() REQUIRES(mutex_) {
        try {
            if (host_.StopRequested()) stopped_ = true;
        } catch (...) {
            stopped_ = true;
            turn_changed_.notify_all();
            throw;
        }
        ++asks_;
        turn_changed_.notify_all();
    }

    // On the second thread, before it takes a chunk: waits until the host has been asked since
    // its last chunk was taken, so that no chunk begins after a stop was requested however far
    // the run's thread lags behind (also before the first chunk). False when the run has ended.
    bool WaitForAnAnswer(std::uint64_t& asks_seen) EXCLUDES(mutex_) {
        GuardedLock lock(mutex_);
        lock.Wait(turn_changed_, [&]() NO_THREAD_SAFETY_ANALYSIS {
            return asks_ > asks_seen || run_thread_left_ || stopped_ || failure_;
        });
        if (stopped_ || failure_) return false;
        asks_seen = asks_;
        return true;
    }
    void RunThreadLeft() EXCLUDES(mutex_) {
        GuardedLock lock(mutex_);
        run_thread_left_ = true;
        turn_changed_.notify_all();
    }

    bool Ended() EXCLUDES(mutex_) {
        GuardedLock lock(mutex_);
        return stopped_ || failure_ != nullptr;
    }

    // Reads the chunk's blocks in order, after those of the chunk before: all that it holds,
    // or those before the end of a stream or a failed read.
    void ReadChunk(ChunkResult& result, std::uint8_t* in) REQUIRES(read_mutex_) {
        const std::uint64_t first = result.chunk * kChunkBlocks;
        const std::size_t count =
            static_cast<std::size_t>(std::min<std::uint64_t>(kChunkBlocks, blocks_ - first));
        const StepTimes::Clock::time_point start = StepTimes::Clock::now();
        try {
            while (result.blocks < count) {
                const std::size_t got =
                    source_->ReadBlocks(in + result.blocks * block_size_, count - result.blocks);
                if (got == 0) break;
                result.blocks += got;
            }
        } catch (...) {
            result.error = std::current_exception();
            result.error_shows_next_block = true;
        }
        if (result.blocks < count || first + count == blocks_) source_done_ = true;
        times_.Add(StepTimes::kRead, start);
    }

    // Converts the chunk's blocks read and writes their lines in its turn: false when the run
    // ends here. The blocks counted as written are those whose lines the converter finished.
    bool ConvertAndWrite(BlockConverter& converter, ChunkResult& result, std::uint8_t* in,
                         ChunkLines& out) EXCLUDES(mutex_) {
        std::size_t converted = 0;
        out.Clear();
        const StepTimes::Clock::time_point start = StepTimes::Clock::now();
        try {
            converter.BeginChunk(result.chunk * kChunkBlocks);
            for (; converted < result.blocks; ++converted) {
                converter.ConvertBlock(in + converted * block_size_, out);
            }
        } catch (...) {
            // Before the read's failure, if any, in the order of the blocks.
            result.error = std::current_exception();
            result.error_shows_next_block = true;
        }
        result.blocks = converted;
        times_.Add(StepTimes::kConvert, start);
        const bool go_on = WriteInTurn(result, out.View());
        // The destination holds none of the chunk's lines: neither do the converter's counts.
        if (!result.written) converter.DropChunk();
        return go_on;
    }

    // Ends the run at `chunk`, taken by a thread that gives up: `error` becomes the run's
    // failure once every chunk before it is written (at once if its turn has come).
    void Abandon(std::uint64_t chunk, std::exception_ptr error) EXCLUDES(mutex_) {
        GuardedLock lock(mutex_);
        if (failure_) return;
        if (chunk <= turn_) {
            Fail(error, written_ + 1);
        } else if (chunk < abandoned_) {
            abandoned_ = chunk;
            abandoned_error_ = error;
        }
        turn_changed_.notify_all();
    }
    // The abandoned chunk's turn has come, so its failure is the run's.
    void EndAbandonedTurn() REQUIRES(mutex_) {
        if (turn_ == abandoned_ && !failure_) Fail(abandoned_error_, written_ + 1);
    }
    // The run's failure, with the gauge's position at it (no further than the blocks counted).
    void Fail(std::exception_ptr error, std::uint64_t position) REQUIRES(mutex_) {
        failure_ = error;
        failure_position_ = std::min(position, blocks_);
    }
    bool TurnCame(std::uint64_t chunk) REQUIRES(mutex_) { return turn_ == chunk || failure_; }

    // Waits until every chunk before the result's is written, then writes its lines: false when
    // the run ends here (this chunk failed, or one before it did and this one is dropped).
    bool WriteInTurn(ChunkResult& result, std::string_view lines) EXCLUDES(mutex_) {
        GuardedLock lock(mutex_);
        lock.Wait(turn_changed_,
                  [&]() NO_THREAD_SAFETY_ANALYSIS { return TurnCame(result.chunk); });
        if (failure_) return false;
        lock.Unlock();
        // Turns never overlap, and the mutex orders each write after the one before.
        bool wrote = false;
        const StepTimes::Clock::time_point start = StepTimes::Clock::now();
        try {
            if (!lines.empty()) dest_.WriteThrough(lines);
            wrote = true;
        } catch (...) {
            result.error = std::current_exception();
            result.error_shows_next_block = false;
        }
        times_.Add(StepTimes::kWrite, start);
        lock.Lock();
        const std::uint64_t reached = written_ + result.blocks;
        if (wrote) written_ = reached;
        result.written = wrote;
        if (result.error) {
            Fail(result.error, reached + (result.error_shows_next_block ? 1 : 0));
        } else {
            ++turn_;
            EndAbandonedTurn();
        }
        turn_changed_.notify_all();
        return !result.error;
    }

    RunHost& host_;
    BlockConverter& converter_;  // the run's; its twins are made on the run's thread
    BlockFile* const source_ PT_GUARDED_BY(read_mutex_);
    TextFile& dest_;  // written in turn
    const std::size_t block_size_;
    const std::uint64_t blocks_;
    std::uint64_t reported_ = 0;  // on the run's thread only

    // On the run's thread only: the threads converting (the run's among them), the most there
    // may be, the others and their converters.
    std::size_t threads_ = 1;
    std::size_t most_threads_;
    std::vector<std::thread> helpers_;
    std::vector<std::unique_ptr<BlockConverter>> twins_;
    StepTimes times_;

    // Held while a chunk is taken and read, so that the chunks are read in order.
    GuardedMutex read_mutex_;
    std::uint64_t next_chunk_ GUARDED_BY(read_mutex_) = 0;  // the next chunk that a thread takes
    bool source_done_ GUARDED_BY(read_mutex_) = false;      // no chunk after the last one taken

    GuardedMutex mutex_;
    std::condition_variable turn_changed_;
    std::uint64_t turn_ GUARDED_BY(mutex_) = 0;     // the chunk whose lines are written next
    std::uint64_t written_ GUARDED_BY(mutex_) = 0;  // blocks whose lines are written, in order
    bool stopped_ GUARDED_BY(mutex_) = false;
    std::uint64_t asks_ GUARDED_BY(mutex_) = 0;  // the host's answers to StopRequested so far
    bool run_thread_left_ GUARDED_BY(mutex_) = false;
    // The first failure in the order of the chunks.
    std::exception_ptr failure_ GUARDED_BY(mutex_);
    std::uint64_t failure_position_ GUARDED_BY(mutex_) = 0;
    // The first chunk taken and never written.
    std::uint64_t abandoned_ GUARDED_BY(mutex_) = UINT64_MAX;
    std::exception_ptr abandoned_error_ GUARDED_BY(mutex_);
};

}  // namespace

void ConvertInChunks(RunHost& host, BlockConverter& converter, BlockFile& source, TextFile& dest,
                     std::uint64_t blocks, std::uint64_t& converted) {
    const RunThreads plan = host.ConvertingThreads();
    std::size_t most = plan.most;
    if (most == 0) most = std::max(2u, std::thread::hardware_concurrency());
    std::size_t first = std::clamp<std::size_t>(plan.first, 1, most);
    if (blocks != BlockFile::kUnknownBlockCount) {
        // No more threads at the start than the chunks of the source.
        first = static_cast<std::size_t>(
            std::clamp<std::uint64_t>((blocks + kChunkBlocks - 1) / kChunkBlocks, 1, first));
    }
    ChunkPipeline run(host, converter, source, dest, blocks, most);
    while (run.Threads() < first && run.AddThread()) {
    }
    try {
        run.Work(converter, true);
    } catch (...) {
        // From the host or the memory of this thread, between chunks: the others end too.
        run.Stop();
        run.EndThreads();
        converted = run.Written();
        throw;
    }
    run.EndThreads();
    converted = run.Written();
    run.ReportGauge(run.EndPosition());
    if (const std::exception_ptr failure = run.Failure()) std::rethrow_exception(failure);
    // Asked once more after the last chunk, whichever thread took it, as the run's thread asks
    // before each chunk: a stop requested during the last chunk ends the run as interrupted
    // (and a stream that ended as a stop was requested may have been cut by it).
    if (run.Stopped() || host.StopRequested()) throw RunInterrupted();
}
