// The standard error of a batch, shared by its worker threads: each file's lines printed
// whole, and one progress bar for the batch (bytes of all sources), redrawn by the thread that
// waits for the workers.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "common/guarded_mutex.h"
#include "common/translation.h"
#include "shell/console/console_progress.h"

namespace s12conv {

class BatchOutput {
public:
    // `columns`: the terminal's width for the progress bar; 0 for none. The bar counts
    // `total_bytes`, of which `bytes_done` tells how many are done; it may be called from any
    // thread.
    BatchOutput(std::ostream& err, int columns, std::uint64_t total_bytes,
                std::function<std::uint64_t()> bytes_done);

    // Prints one file's lines at once, between two draws of the bar and never before its
    // first (Begin).
    void Print(const std::string& lines) EXCLUDES(mutex_);
    // Called by each worker when it takes no more jobs.
    void WorkerDone() EXCLUDES(mutex_);
    // Draws the bar for the first time; ShowProgressUntilDone does it when this was not called.
    void Begin() EXCLUDES(mutex_);
    // Redraws the bar until `workers` workers are done.
    void ShowProgressUntilDone(std::size_t workers) EXCLUDES(mutex_);

private:
    const std::uint64_t total_bytes_;
    const std::function<std::uint64_t()> bytes_done_;
    GuardedMutex mutex_;
    std::condition_variable changed_;
    // Standard error and the bar drawn on it: written by one thread at a time.
    std::ostream& err_ GUARDED_BY(mutex_);
    std::optional<ConsoleProgress> progress_ GUARDED_BY(mutex_);
    std::size_t workers_done_ GUARDED_BY(mutex_) = 0;
    bool begun_ GUARDED_BY(mutex_) = false;  // the bar has been drawn once, or there is none
};

// "2 interrupted: c.s12 d.s12": the count of the jobs in `state` in the form of `what` ("{1}
// interrupted"), then their labels; for the batches and the store's loads alike.
template <typename Job>
std::string NamesLine(const std::vector<Job>& jobs, typename Job::State state, PluralText what) {
    std::string names;
    std::size_t count = 0;
    for (const Job& job : jobs) {
        if (job.state != state) continue;
        ++count;
        names += ' ' + job.label;
    }
    return TrNFilled(what, count) + (count > 0 ? ":" : "") + names;
}

}  // namespace s12conv
