// Writes a destination's full buffers on a thread of its own while the caller fills the next
// one, so that the system's writes run beside the conversion. The buffers are written in the
// order handed over; the first failed write ends the writing, and every later buffer is
// dropped, so the file holds a prefix of what was handed over.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "common/line_buffer.h"

class WriteBehind {
public:
    // `sink` writes the bytes (its WriteOut, only ever on the writing thread); `buffers` (two or
    // more) of `buffer_size` bytes are in use at most, the caller's one included, all but the
    // caller's made here.
    WriteBehind(ByteSink& sink, std::size_t buffer_size, std::size_t buffers);
    // Writes out what was handed over (without a report) and ends the thread.
    ~WriteBehind();
    WriteBehind(const WriteBehind&) = delete;
    WriteBehind& operator=(const WriteBehind&) = delete;

    // Queues the first `size` bytes of `buffer` and gives `buffer` a free one in exchange. With
    // B buffers, hand-over n waits until hand-over n - B + 1 is written, and throws the failure
    // of that write or of an earlier one: the caller learns of a failure at the same hand-over
    // however fast the writes go.
    void HandOver(std::unique_ptr<char[]>& buffer, std::size_t size);
    // Waits until everything handed over is written; throws the failure if a write failed.
    void Finish();

private:
    struct Piece {
        std::unique_ptr<char[]> buffer;
        std::size_t size;
    };

    void Write();

    ByteSink& sink_;
    const std::size_t buffer_size_;
    const std::size_t buffers_;
    std::size_t made_ = 1;  // buffers made, the caller's one included

    std::mutex mutex_;
    std::condition_variable wake_writer_, wake_caller_;
    std::vector<Piece> queue_;  // handed over, not yet written: a ring of `buffers_` places
    std::size_t queue_head_ = 0, queued_ = 0;
    std::vector<std::unique_ptr<char[]>> free_;  // written, ready to be handed out
    std::uint64_t handed_ = 0, finished_ = 0;    // hand-overs so far; of them written or dropped
    std::uint64_t failed_at_ = UINT64_MAX;       // the hand-over whose write failed
    std::exception_ptr failure_;
    bool stopping_ = false;
    std::thread thread_;  // started at the first hand-over
};
