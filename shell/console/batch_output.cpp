#include "shell/console/batch_output.h"

#include "shell/console/batch_job.h"

namespace {

std::uint64_t BytesDone(const std::vector<BatchJob>& jobs) {
    std::uint64_t done = 0;
    for (const BatchJob& job : jobs) done += job.BytesDone();
    return done;
}

}  // namespace

BatchOutput::BatchOutput(std::ostream& err, int columns) : err_(err) {
    if (columns > 0) progress_.emplace(err, ConsoleProgress::kRedrawInterval, columns);
    begun_ = !progress_;
}

void BatchOutput::Print(const std::string& lines) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The bar comes first, however soon a conversion ends.
    changed_.wait(lock, [this] { return begun_; });
    if (progress_) progress_->Clear();
    err_ << lines;
    err_.flush();
}

void BatchOutput::WorkerDone() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        ++workers_done_;
    }
    changed_.notify_all();
}

void BatchOutput::Begin(const std::vector<BatchJob>& jobs) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (begun_) return;
        std::uint64_t total = 0;
        for (const BatchJob& job : jobs) total += job.size;
        progress_->SetMax(total);
        progress_->SetPosition(BytesDone(jobs));
        begun_ = true;
    }
    changed_.notify_all();
}

void BatchOutput::ShowProgressUntilDone(const std::vector<BatchJob>& jobs, std::size_t workers) {
    Begin(jobs);
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        if (progress_) progress_->SetPosition(BytesDone(jobs));
        if (workers_done_ == workers) break;
        changed_.wait_for(lock, ConsoleProgress::kRedrawInterval);
    }
    if (progress_) progress_->Clear();
}
