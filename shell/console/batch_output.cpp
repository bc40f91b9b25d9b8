/*
 * Workers hand over their lines through Print while one thread redraws the bar, both under a
 * single mutex. One condition variable announces the first draw and each worker's end. Print
 * blocks until the bar has been drawn, so with a bar some thread must call Begin or
 * ShowProgressUntilDone, or the workers wait for ever.
 */
#include "shell/console/batch_output.h"

#include <utility>

namespace s12conv {

BatchOutput::BatchOutput(std::ostream& err, int columns, std::uint64_t total_bytes,
                         std::function<std::uint64_t()> bytes_done)
    : total_bytes_(total_bytes), bytes_done_(std::move(bytes_done)), err_(err) {
    if (columns > 0) progress_.emplace(err, ConsoleProgress::kRedrawInterval, columns);
    begun_ = !progress_;
}

void BatchOutput::Print(const std::string& lines) {
    GuardedLock lock(mutex_);
    // The bar comes first, however soon a conversion ends.
    lock.Wait(changed_, [this]() REQUIRES(mutex_) { return begun_; });
    if (progress_) progress_->Clear();
    err_ << lines;
    err_.flush();
}

void BatchOutput::WorkerDone() {
    {
        const GuardedLock lock(mutex_);
        ++workers_done_;
    }
    changed_.notify_all();
}

void BatchOutput::Begin() {
    {
        const GuardedLock lock(mutex_);
        // Without a bar the constructor already set this, so the empty progress_ is never
        // dereferenced.
        if (begun_) return;
        progress_->SetMax(total_bytes_);
        progress_->SetPosition(bytes_done_());
        begun_ = true;
    }
    changed_.notify_all();
}

void BatchOutput::ShowProgressUntilDone(std::size_t workers) {
    Begin();
    GuardedLock lock(mutex_);
    for (;;) {
        if (progress_) progress_->SetPosition(bytes_done_());
        if (workers_done_ == workers) break;
        lock.WaitFor(changed_, ConsoleProgress::kRedrawInterval);
    }
    if (progress_) progress_->Clear();
}

}  // namespace s12conv
