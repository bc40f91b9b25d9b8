// One source of a batch: its names, its size, how far its run has come and how it ended.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "shell/console/batch_output.h"
#include "shell/console/command_options.h"
#include "shell/console/run_summary.h"
#include "shell/run/file_layer.h"
#include "shell/run/run_outcome.h"
#include "shell/run/stop_request.h"

struct BatchJob {
    enum class State { kWaiting, kRunning, kFinished, kInterrupted };

    std::string source;
    std::string dest;   // absolute
    std::string label;  // the source's name as messages show it
    std::uint64_t size = 0;
    std::size_t block_size = 0;
    std::atomic<std::uint64_t> blocks_done{0};  // while it runs
    std::atomic<State> state{State::kWaiting};
    RunOutcome outcome = RunOutcome::kSucceeded;  // once finished
    ConvertedCounts counts;                       // of a successful run

    // The bytes of the source that the progress bar counts as done.
    std::uint64_t BytesDone() const;
};

namespace s12conv {

// Runs the job's conversion as a single run would, on `files`, with the job's messages printed
// whole when it ends. Whatever escapes the run (a source that cannot be opened, memory that
// cannot be had, an error of any type) is the job's failure, reported under its name; only a
// failure to make or print that report escapes.
void RunBatchJob(BatchJob& job, const CommandOptions& options, FileLayer& files,
                 const StopRequest& stop, BatchOutput& output);

// Ends a job whose failure RunBatchJob could not report, as failed, printing what it still can.
void FailBatchJob(BatchJob& job, BatchOutput& output) noexcept;

}  // namespace s12conv
