#include "shell/console/answer_reading.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <thread>
#include <vector>

#include "common/guarded_mutex.h"
#include "common/run_beside.h"
#include "shell/run/chunk_pipeline.h"

namespace s12conv {

namespace {

class ChunkReader {
public:
    ChunkReader(BlockFile& file, std::size_t block_size, const StopRequest& stop)
        : file_(&file),
          block_size_(block_size),
          stop_(stop),
          left_(file.BlockCount()),
          awake_(left_ != BlockFile::kUnknownBlockCount) {}

    // The work of one thread: chunks into `answer` until the file has no more or the reading
    // has failed.
    void Work(BlockAnswer& answer) EXCLUDES(mutex_) {
        std::vector<std::uint8_t> chunk;
        try {
            chunk.resize(kChunkBlocks * block_size_);
            for (;;) {
                const std::size_t blocks = Read(chunk.data());
                if (blocks == 0) return;
                for (std::size_t n = 0; n < blocks; ++n) answer.AddBlock(&chunk[n * block_size_]);
            }
        } catch (...) {
            GuardedLock lock(mutex_);
            if (!failure_) failure_ = std::current_exception();
        }
    }

    std::exception_ptr Failure() EXCLUDES(mutex_) {
        GuardedLock lock(mutex_);
        return failure_;
    }

private:
    // The next chunk's blocks into `chunk`, as one read hands them out: their count, 0 at the end
    // or after a failure. A failure after some blocks of a read comes with the next one.
    std::size_t Read(std::uint8_t* chunk) EXCLUDES(mutex_) {
        WhileOtherReads();
        GuardedLock lock(mutex_);
        if (failure_ || left_ == 0) return 0;
        if (stop_.Requested()) throw RunInterrupted();
        reading_.store(true, std::memory_order_relaxed);
        // A file is asked for no more than the blocks it counted; a stream's count is unknown.
        std::size_t got = 0;
        try {
            got = file_->ReadBlocks(
                chunk, static_cast<std::size_t>(std::min<std::uint64_t>(kChunkBlocks, left_)));
        } catch (...) {
            reading_.store(false, std::memory_order_release);
            throw;
        }
        if (got == 0) {
            left_ = 0;
        } else if (left_ != BlockFile::kUnknownBlockCount) {
            left_ -= got;
        }
        lock.Unlock();
        reading_.store(false, std::memory_order_release);
        return got;
    }

    // A thread that wants the next chunk of a file while the other reads one waits for it
    // awake, for a short while: a chunk comes from memory in a fraction of a millisecond, and a
    // thread put to sleep on the lock wakes only some time after it is free, no read going on
    // meanwhile. A stream's reads wait for its writer: there the thread sleeps at once.
    void WhileOtherReads() const {
        if (!awake_) return;
        constexpr auto kAwake = std::chrono::milliseconds(2);
        const auto since = std::chrono::steady_clock::now();
        for (unsigned turn = 1; reading_.load(std::memory_order_acquire); ++turn) {
#if defined(__x86_64__) || defined(__i386__)
            __builtin_ia32_pause();
#else
            std::this_thread::yield();
#endif
            if (turn % 64 == 0 && std::chrono::steady_clock::now() - since > kAwake) return;
        }
    }

    BlockFile* const file_ PT_GUARDED_BY(mutex_);
    const std::size_t block_size_;
    const StopRequest& stop_;
    GuardedMutex mutex_;  // held while a chunk is read, so that the chunks follow each other
    std::uint64_t left_ GUARDED_BY(mutex_);  // blocks left to read; kUnknownBlockCount for a stream
    std::exception_ptr failure_ GUARDED_BY(mutex_);
    const bool awake_;                  // a file: WhileOtherReads waits awake
    std::atomic<bool> reading_{false};  // a chunk is being read
};

}  // namespace

void ReadIntoAnswer(BlockFile& file, BlockAnswer& answer, BlockAnswer* twin,
                    const StopRequest& stop) {
    ChunkReader reader(file, answer.BlockSize(), stop);
    if (twin != nullptr) {
        RunBeside([&] { reader.Work(*twin); }, [&] { reader.Work(answer); });
    } else {
        reader.Work(answer);
    }
    if (const std::exception_ptr failure = reader.Failure()) std::rethrow_exception(failure);
}

}  // namespace s12conv
