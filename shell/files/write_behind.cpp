#include "shell/files/write_behind.h"

#include <utility>

WriteBehind::WriteBehind(ByteSink& sink, std::size_t buffer_size, std::size_t buffers)
    : sink_(sink),
      buffer_size_(buffer_size),
      buffers_(buffers < 2 ? 2 : buffers),
      queue_(buffers_) {
    // The writing loop only passes buffers around: unless a write fails, it never allocates or
    // frees memory. The buffers are had now, before the destination is cut: a run without
    // memory for them leaves an existing destination as it was.
    free_.reserve(buffers_);
    for (; made_ < buffers_; ++made_) free_.emplace_back(new char[buffer_size_]);
}

WriteBehind::~WriteBehind() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_writer_.notify_one();
    thread_.join();
}

void WriteBehind::HandOver(std::unique_ptr<char[]>& buffer, std::size_t size) {
    std::unique_lock lock(mutex_);
    // What can fail comes first, while `buffer` is still the caller's.
    if (!thread_.joinable()) thread_ = std::thread([this] { Write(); });
    queue_[(queue_head_ + queued_++) % buffers_] = {std::move(buffer), size};
    const std::uint64_t handed = ++handed_;
    wake_writer_.notify_one();
    // Every hand-over but the last B - 1 is finished before the caller goes on.
    const std::uint64_t must_finish = handed < buffers_ ? 0 : handed - (buffers_ - 1);
    wake_caller_.wait(lock, [&] { return finished_ >= must_finish && !free_.empty(); });
    buffer = std::move(free_.back());
    free_.pop_back();
    if (failed_at_ < must_finish) std::rethrow_exception(failure_);
}

void WriteBehind::Finish() {
    std::unique_lock lock(mutex_);
    wake_caller_.wait(lock, [&] { return finished_ == handed_; });
    if (failure_) std::rethrow_exception(failure_);
}

void WriteBehind::Write() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_writer_.wait(lock, [&] { return queued_ > 0 || stopping_; });
        if (queued_ == 0) return;
        Piece piece = std::move(queue_[queue_head_]);
        queue_head_ = (queue_head_ + 1) % buffers_;
        --queued_;
        if (!failure_) {
            lock.unlock();
            std::exception_ptr failure;
            try {
                sink_.WriteOut(piece.buffer.get(), piece.size);
            } catch (...) {
                failure = std::current_exception();
            }
            lock.lock();
            if (failure) {
                failure_ = failure;
                failed_at_ = finished_;
            }
        }
        free_.push_back(std::move(piece.buffer));
        ++finished_;
        wake_caller_.notify_one();
    }
}
