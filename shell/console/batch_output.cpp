#include "shell/console/batch_output.h"

#include "shell/console/batch_job.h"

BatchOutput::BatchOutput(std::ostream& err, int columns) : err_(err) {
    if (columns > 0) progress_.emplace(err, ConsoleProgress::kRedrawInterval, columns);
}

void BatchOutput::Print(const std::string& lines) {
    const std::lock_guard<std::mutex> lock(mutex_);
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

void BatchOutput::ShowProgressUntilDone(const std::vector<BatchJob>& jobs, std::size_t workers) {
    std::uint64_t total = 0;
    for (const BatchJob& job : jobs) total += job.size;
    std::unique_lock<std::mutex> lock(mutex_);
    if (progress_) progress_->SetMax(total);
    for (;;) {
        if (progress_) {
            std::uint64_t done = 0;
            for (const BatchJob& job : jobs) done += job.BytesDone();
            progress_->SetPosition(done);
        }
        if (workers_done_ == workers) break;
        changed_.wait_for(lock, ConsoleProgress::kRedrawInterval);
    }
    if (progress_) progress_->Clear();
}
