// The standard error of a batch, shared by its worker threads: each file's lines printed
// whole, and one progress bar for the batch (bytes of all sources), redrawn by the thread that
// waits for the workers.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "shell/console/console_progress.h"

struct BatchJob;

class BatchOutput {
public:
    // `columns`: the terminal's width for the progress bar; 0 for none.
    BatchOutput(std::ostream& err, int columns);

    // Prints one file's lines at once, between two draws of the bar and never before its
    // first (Begin).
    void Print(const std::string& lines);
    // Called by each worker when it takes no more jobs.
    void WorkerDone();
    // Draws the bar for the first time; ShowProgressUntilDone does it when this was not called.
    void Begin(const std::vector<BatchJob>& jobs);
    // Redraws the bar until `workers` workers are done.
    void ShowProgressUntilDone(const std::vector<BatchJob>& jobs, std::size_t workers);

private:
    std::ostream& err_;
    std::optional<ConsoleProgress> progress_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t workers_done_ = 0;
    bool begun_ = false;  // the bar has been drawn once, or there is none
};
