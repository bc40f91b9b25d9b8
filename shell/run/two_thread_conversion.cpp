#include "shell/run/two_thread_conversion.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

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

class TwoThreadRun {
public:
    TwoThreadRun(RunHost& host, BlockFile& source, TextFile& dest, std::size_t block_size,
                 std::uint64_t blocks)
        : host_(host),
          source_(source),
          dest_(dest),
          block_size_(block_size),
          blocks_(blocks),
          chunks_((blocks + kChunkBlocks - 1) / kChunkBlocks) {}

    // The work of one thread: chunks until none is left, the run has failed or, on the run's
    // thread (`hosts`), the host asks to stop.
    void Work(BlockConverter& converter, bool hosts) {
        std::vector<std::uint8_t> in(kChunkBlocks * block_size_);
        ChunkLines out(kChunkBlocks * LineWriter::kMaxRoom);
        for (;;) {
            if (hosts) ReportGauge(Written());
            std::uint64_t chunk;
            {
                std::lock_guard lock(mutex_);
                // Asked while no chunk can be taken: none begins after a stop is requested, or
                // after the host threw.
                if (hosts) {
                    try {
                        if (host_.StopRequested()) stopped_ = true;
                    } catch (...) {
                        stopped_ = true;
                        throw;
                    }
                }
                if (stopped_ || failure_ || next_chunk_ == chunks_) return;
                chunk = next_chunk_++;
            }
            // A chunk taken always gets its turn: whatever is thrown from here on is that
            // chunk's failure, so that no thread waits for ever for it.
            bool go_on = false;
            try {
                go_on = ConvertAndWrite(converter, chunk, in, out);
            } catch (...) {
                Abandon(chunk, std::current_exception());
            }
            if (!go_on) return;
        }
    }

    // Positions 1, 2, ... up to `position`, each once and in order; on the run's thread only.
    void ReportGauge(std::uint64_t position) {
        for (; reported_ < position; ++reported_) host_.SetGaugePosition(reported_ + 1);
    }

    std::uint64_t Written() {
        std::lock_guard lock(mutex_);
        return written_;
    }
    // Ends the run before the next chunk; the chunks begun are written.
    void Stop() {
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    bool Stopped() {
        std::lock_guard lock(mutex_);
        return stopped_;
    }
    std::exception_ptr Failure() {
        std::lock_guard lock(mutex_);
        return failure_;
    }

private:
    // Reads, converts and writes one chunk in its turn: false when the run ends here. The
    // blocks counted as written are those whose lines the converter finished.
    bool ConvertAndWrite(BlockConverter& converter, std::uint64_t chunk,
                         std::vector<std::uint8_t>& in, ChunkLines& out) {
        const std::uint64_t first = chunk * kChunkBlocks;
        const std::size_t count =
            static_cast<std::size_t>(std::min<std::uint64_t>(kChunkBlocks, blocks_ - first));
        std::size_t converted = 0;
        std::exception_ptr error;
        out.Clear();
        try {
            const std::size_t whole = source_.ReadBlocksAt(first, count, in.data());
            for (; converted < whole; ++converted) {
                converter.ConvertBlock(in.data() + converted * block_size_, out);
            }
            if (whole < count) {
                error = std::make_exception_ptr(source_.BecameShorter(first + whole));
            }
        } catch (...) {
            error = std::current_exception();
        }
        return WriteInTurn(chunk, converted, out.View(), error);
    }

    // Ends the run at `chunk`, taken by a thread that gives up: `error` becomes the run's
    // failure once every chunk before it is written (at once if its turn has come).
    void Abandon(std::uint64_t chunk, std::exception_ptr error) {
        std::lock_guard lock(mutex_);
        if (failure_) return;
        if (chunk <= turn_) {
            failure_ = error;
        } else if (chunk < abandoned_) {
            abandoned_ = chunk;
            abandoned_error_ = error;
        }
        turn_changed_.notify_all();
    }
    // With the mutex held: the abandoned chunk's turn has come, so its failure is the run's.
    void EndAbandonedTurn() {
        if (turn_ == abandoned_ && !failure_) failure_ = abandoned_error_;
    }

    // Waits until every chunk before `chunk` is written, then writes its lines (those of
    // `blocks` blocks): false when the run ends here (this chunk failed, or one before it did
    // and this one is dropped).
    bool WriteInTurn(std::uint64_t chunk, std::size_t blocks, std::string_view lines,
                     std::exception_ptr error) {
        std::unique_lock lock(mutex_);
        turn_changed_.wait(lock, [&] { return turn_ == chunk || failure_; });
        if (failure_) return false;
        lock.unlock();
        // Turns never overlap, and the mutex orders each write after the one before.
        bool wrote = false;
        try {
            if (!lines.empty()) dest_.WriteThrough(lines);
            wrote = true;
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        if (wrote) written_ += blocks;
        if (error) {
            failure_ = error;
        } else {
            ++turn_;
            EndAbandonedTurn();
        }
        turn_changed_.notify_all();
        return !error;
    }

    RunHost& host_;
    BlockFile& source_;
    TextFile& dest_;
    const std::size_t block_size_;
    const std::uint64_t blocks_;
    const std::uint64_t chunks_;
    std::uint64_t reported_ = 0;  // on the run's thread only

    std::mutex mutex_;
    std::condition_variable turn_changed_;
    std::uint64_t next_chunk_ = 0;  // the next chunk that a thread takes
    std::uint64_t turn_ = 0;        // the chunk whose lines are written next
    std::uint64_t written_ = 0;     // blocks whose lines are written, in order
    bool stopped_ = false;
    std::exception_ptr failure_;            // the first failure in the order of the chunks
    std::uint64_t abandoned_ = UINT64_MAX;  // the first chunk taken and never written
    std::exception_ptr abandoned_error_;
};

}  // namespace

void ConvertOnTwoThreads(RunHost& host, BlockConverter& converter, BlockConverter& twin,
                         BlockFile& source, TextFile& dest, std::uint64_t blocks,
                         std::uint64_t& converted) {
    TwoThreadRun run(host, source, dest, converter.BlockSize(), blocks);
    std::thread helper;
    try {
        helper = std::thread([&] {
            try {
                run.Work(twin, false);
            } catch (...) {
                // Its memory could not be had: the run's thread takes the chunks alone.
            }
        });
    } catch (const std::system_error&) {
        // No second thread: this one takes every chunk.
    }
    const auto end_helper = [&] {
        if (helper.joinable()) helper.join();
        converter.AddCounts(twin);
        converted = run.Written();
    };
    try {
        run.Work(converter, true);
    } catch (...) {
        // From the host or the memory of this thread, between chunks: the helper ends too.
        run.Stop();
        end_helper();
        throw;
    }
    end_helper();
    if (const std::exception_ptr failure = run.Failure()) {
        // The block that could not be converted, as a run on one thread shows it.
        run.ReportGauge(std::min(converted + 1, blocks));
        std::rethrow_exception(failure);
    }
    run.ReportGauge(converted);
    if (run.Stopped()) throw RunInterrupted();
}
