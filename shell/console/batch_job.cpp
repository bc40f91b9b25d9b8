/*
 * Runs the conversion of one batch source and keeps the job's progress and result up to date.
 * RunBatchJob marks the job running and calls Run, which builds the converter, source check and
 * host, while the host turns gauge positions into the block count that BytesDone reads. Messages
 * gather in a string stream and reach the shared output in one piece, after the final state is
 * set. FailBatchJob is the fallback for when that reporting itself throws.
 */
#include "shell/console/batch_job.h"

#include <algorithm>
#include <sstream>

#include "shell/console/console_host.h"
#include "shell/console/conversion_setup.h"
#include "shell/run/conversion_run.h"
#include "shell/run/quoted_name.h"
#include "shell/workbook/sheet_names.h"
#include "shell/workbook/workbook_file_layer.h"

namespace {

// A console host whose gauge is the job's count of blocks done.
class BatchHost final : public ConsoleHost {
public:
    BatchHost(BatchJob& job, ConsoleHostSettings settings, std::ostream& messages)
        : ConsoleHost(job.source, job.dest, std::move(settings), messages), job_(job) {}

    void SetGaugeMax(std::uint64_t) override {}
    void SetGaugePosition(std::uint64_t position) override {
        job_.blocks_done.store(position, std::memory_order_relaxed);
    }

private:
    BatchJob& job_;
};

}  // namespace

std::uint64_t BatchJob::BytesDone() const {
    switch (state.load()) {
        case State::kWaiting:
            return 0;
        case State::kRunning:
            // The cap keeps the sum within the file: 2 blocks of 1600 bytes in a source of 3000
            // give 3000, not 3200. A size of 0 gives 0 throughout.
            return std::min(size, blocks_done.load(std::memory_order_relaxed) * block_size);
        case State::kFinished:
        case State::kInterrupted:
            break;
    }
    // A failed or interrupted job counts in full too, as nothing more of it will be read.
    return size;
}

namespace s12conv {

namespace {

// The job's run, its messages written to `messages`; throws what escapes the run (a source
// that cannot be opened, memory that cannot be had).
void Run(BatchJob& job, const CommandOptions& options, FileLayer& files, const StopRequest& stop,
         std::ostream& messages) {
    const ConverterForRun made = MakeConverter(options);
    job.block_size = made.converter->BlockSize();
    ConsoleHostSettings settings;
    settings.table_layout = options.table;
    settings.quiet = options.quiet;
    settings.label = job.label;
    settings.stop = &stop;
    // Declared before the host, whose settings point to it, so that it outlives the host; the run
    // goes through check.Files(), not `files`.
    SourceCheck check(*options.type, options.quiet, files);
    settings.check = &check;
    BatchHost host(job, settings, messages);
    RunCounts counts;
    if (options.xlsx) {
        WorkbookFileLayer book(check.Files(),
                               {SheetNameOf(job.source), options.type->number_columns});
        job.outcome = RunConversion(host, *made.converter, book, &counts);
    } else {
        job.outcome = RunConversion(host, *made.converter, check.Files(), &counts);
    }
    host.PrintWarning();
    if (job.outcome == RunOutcome::kInterrupted) {
        messages << host.Prefix()
                 << "interrupted: " << InterruptedText(QuotedName(job.dest), counts) << '\n';
    }
    // Reached after an interruption too, but skipped when the run throws, which leaves the job's
    // counts untouched.
    job.counts = ConvertedCounts::Of(counts, made);
}

}  // namespace

void RunBatchJob(BatchJob& job, const CommandOptions& options, FileLayer& files,
                 const StopRequest& stop, BatchOutput& output) {
    job.state = BatchJob::State::kRunning;
    std::ostringstream messages;
    try {
        Run(job, options, files, stop, messages);
    } catch (const std::exception& escaped) {
        PrintErrorDetail(messages, escaped, job.label);  // names the file
        job.outcome = RunOutcome::kMainPhaseFailed;
    } catch (...) {
        messages << "s12conv: " << job.label << ": unknown error\n";
        job.outcome = RunOutcome::kMainPhaseFailed;
    }
    // Failures also end as kFinished; only the outcome, stored before the state, tells them from
    // successes.
    job.state = job.outcome == RunOutcome::kInterrupted ? BatchJob::State::kInterrupted
                                                        : BatchJob::State::kFinished;
    output.Print(messages.str());
}

void FailBatchJob(BatchJob& job, BatchOutput& output) noexcept {
    job.outcome = RunOutcome::kMainPhaseFailed;
    job.state = BatchJob::State::kFinished;
    // Building the text can throw as well, and an exception leaving a noexcept function would end
    // the program.
    try {
        output.Print("s12conv: " + job.label + ": out of memory\n");
    } catch (...) {
    }
}

}  // namespace s12conv
