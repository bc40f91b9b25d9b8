#include "shell/console/batch_conversion.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "common/run_beside.h"
#include "common/translation.h"
#include "shell/console/batch_output.h"
#include "shell/console/console_host.h"
#include "shell/console/console_progress.h"
#include "shell/console/conversion_setup.h"
#include "shell/console/source_check.h"
#include "shell/files/file_layers.h"
#include "shell/files/source_names.h"
#include "shell/files/utf8_path.h"
#include "shell/run/conversion_run.h"
#include "shell/run/destination_rules.h"
#include "shell/run/file_names.h"
#include "shell/run/quoted_name.h"
#include "shell/run/run_outcome.h"

namespace s12conv {

namespace {

// One source of a batch: its names, its size, how far its run has come and how it ended. Its
// worker writes block_size, blocks_done and state while the bar's thread reads them (atomics);
// outcome and counts are read only after the workers have been joined.
struct BatchJob {
    enum class State { kWaiting, kRunning, kFinished, kInterrupted };

    std::string source;
    std::string dest;   // absolute
    std::string label;  // the source's name as messages show it
    std::uint64_t size = 0;
    std::atomic<std::size_t> block_size{0};     // once its converter is made
    std::atomic<std::uint64_t> blocks_done{0};  // while it runs
    std::atomic<State> state{State::kWaiting};
    std::size_t threads = 0;  // the most it converts on (1: its worker's thread alone)
    bool skipped = false;     // -u: its destination was not older than it
    RunOutcome outcome = RunOutcome::kSucceeded;  // once finished
    ConvertedCounts counts;                       // of a successful run
    // Interrupted with a destination replaced at commit: it holds nothing of the run.
    bool nothing_written = false;
    bool other_type = false;  // its source looked like the other type (warned of)

    // The bytes of the source that the progress bar counts as done.
    std::uint64_t BytesDone() const {
        switch (state.load()) {
            case State::kWaiting:
                return 0;
            case State::kRunning:
                return std::min(size,
                                blocks_done.load(std::memory_order_relaxed) * block_size.load());
            case State::kFinished:
            case State::kInterrupted:
                break;
        }
        return size;
    }
};

// A console host whose gauge is the job's count of blocks done.
class BatchHost final : public ConsoleHost {
public:
    BatchHost(BatchJob& job, ConsoleHostSettings settings, const Reporter& report)
        : ConsoleHost(job.source, job.dest, std::move(settings), report), job_(job) {}

    RunThreads ConvertingThreads() override { return {job_.threads, 2}; }
    void SetGaugeMax(std::uint64_t) override {}
    void SetGaugePosition(std::uint64_t position) override {
        job_.blocks_done.store(position, std::memory_order_relaxed);
    }

private:
    BatchJob& job_;
};

// The job's run, its messages said by `report` (labelled with the job's source); throws what
// escapes the run (a source that cannot be opened, memory that cannot be had).
void Run(BatchJob& job, const CommandOptions& options, FileLayer& files, const StopRequest& stop,
         const Reporter& report) {
    const ConverterForRun made = MakeConverter(options);
    job.block_size = made.converter->BlockSize();
    ConsoleHostSettings settings;
    settings.table_layout = options.table;
    settings.quiet = options.quiet;
    settings.label = job.label;
    settings.stop = &stop;
    SourceCheck check(options.Types(), *options.type, SourceCheck::Purpose::kConversion, files);
    settings.check = &check;
    BatchHost host(job, settings, report);
    RunCounts counts;
    const DestinationKind kind = options.form->destination;
    FormFileLayer run_files =
        ConversionFiles(check.Files(), *options.form, *options.type, job.source, made);
    job.outcome = RunConversion(host, *made.converter, run_files, &counts, kind);
    host.PrintWarning();
    job.other_type = host.Warned();
    if (job.outcome == RunOutcome::kInterrupted) {
        report.Line(
            TrFilled("interrupted: {1}", {InterruptedText(QuotedName(job.dest), counts, kind)}));
        job.nothing_written = kind == DestinationKind::kReplaceAtCommit;
    }
    job.counts = ConvertedCounts::Of(counts, made);
}

// -u: whether the destination exists and is not older than the source, as `cp -u` finds it.
bool UpToDate(const BatchJob& job) {
    const std::optional<std::filesystem::path> source = PathOfUtf8(job.source);
    const std::optional<std::filesystem::path> dest = PathOfUtf8(job.dest);
    if (!source || !dest) return false;
    std::error_code error;
    const std::filesystem::file_time_type made = std::filesystem::last_write_time(*dest, error);
    if (error) return false;
    const std::filesystem::file_time_type changed =
        std::filesystem::last_write_time(*source, error);
    return !error && made >= changed;
}

// Runs the job's conversion as a single run would, on `files`, with the job's messages printed
// whole when it ends. Whatever escapes the run (a source that cannot be opened, memory that
// cannot be had, an error of any type) is the job's failure, reported under its name; only a
// failure to make or print that report escapes.
void RunBatchJob(BatchJob& job, const CommandOptions& options, FileLayer& files,
                 const StopRequest& stop, BatchOutput& output, const Reporter& report) {
    job.state = BatchJob::State::kRunning;
    std::ostringstream messages;
    const Reporter said(messages);
    if (options.update && UpToDate(job)) {
        job.skipped = true;
        job.state = BatchJob::State::kFinished;
        if (!options.quiet) {
            report.Labelled(messages, job.label).Line("skipped: up to date");
            output.Print(messages.str());
        }
        return;
    }
    try {
        Run(job, options, files, stop, report.Labelled(messages, job.label));
    } catch (const std::exception& escaped) {
        said.Error(escaped, job.label);  // names the file
        job.outcome = RunOutcome::kMainPhaseFailed;
    } catch (...) {
        said.Failure(job.label, Tr("unknown error"));
        job.outcome = RunOutcome::kMainPhaseFailed;
    }
    job.state = job.outcome == RunOutcome::kInterrupted ? BatchJob::State::kInterrupted
                                                        : BatchJob::State::kFinished;
    output.Print(messages.str());
}

// Ends a job whose failure RunBatchJob could not report, as failed, printing what it still can.
void FailBatchJob(BatchJob& job, BatchOutput& output) noexcept {
    job.outcome = RunOutcome::kMainPhaseFailed;
    job.state = BatchJob::State::kFinished;
    try {
        output.Print(LinePrefix() + job.label + ": " + Tr("out of memory") + "\n");
    } catch (...) {
    }
}

// The size of the file named `name` (UTF-8), 0 when it cannot be learned.
std::uint64_t SourceSize(const std::string& name) {
    const std::optional<std::filesystem::path> path = PathOfUtf8(name);
    if (!path) return 0;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(*path, error);
    return error ? 0 : size;
}

// The destination of every source: beside it (--each) or in the target folder. Throws when a
// relative name needs the current folder and it cannot be found.
std::vector<BatchJob> MakeJobs(const CommandOptions& options, FileLayer& files) {
    std::vector<BatchJob> jobs(options.names.size() - 1);
    std::string folder = options.target_directory;
    const char separator = FolderSeparator(kHostSyntax);
    if (!folder.empty() && FolderPart(folder) != folder) folder += separator;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        BatchJob& job = jobs[i];
        job.source = options.names[i + 1];
        job.label = QuotedName(job.source);
        if (options.each) {
            job.dest = DerivedOutput(files, job.source, options.form->extension);
        } else {
            const std::string own_name = job.source.substr(FolderPart(job.source).size());
            job.dest =
                files.FullPath(folder + WithOutputExtension(own_name, options.form->extension));
        }
        // A relative source needs the current folder: when it has gone, the batch fails here,
        // before any run, and not at each of its sources.
        (void)files.FullPath(job.source);
        job.size = SourceSize(job.source);
    }
    return jobs;
}

// Why two jobs cannot both be run, before anything is written: one file the destination of two
// sources, or a destination that is a source, whatever names they go by.
std::optional<Refusal> Clash(const std::vector<BatchJob>& jobs, FileLayer& files) {
    std::vector<PlannedOutput> planned;
    planned.reserve(jobs.size());
    for (const BatchJob& job : jobs) planned.push_back({{job.source}, job.dest});
    return WhyOutputsRefused(files, planned);
}

}  // namespace

int ConvertMany(const CommandOptions& given, const StopRequest& stop, const Reporter& report,
                bool err_is_terminal) {
    CommandOptions options = given;
    std::vector<std::string> sources(options.names.begin() + 1, options.names.end());
    if (const std::optional<std::string> why = ExpandSourceNames(sources)) {
        return report.UsageError(*why);
    }
    options.names.resize(1);
    options.names.insert(options.names.end(), sources.begin(), sources.end());
    std::vector<BatchJob> jobs;
    try {
        jobs = MakeJobs(options, HostFileLayer());
    } catch (const std::exception& error) {  // the current folder could not be found
        report.Error(error, "");
        return kExitFailure;
    }
    // A target folder that is missing is one error, before any file is read or written.
    if (!options.target_directory.empty()) {
        if (const std::optional<IoError> why =
                HostFileLayer().WhyNoFolder(options.target_directory)) {
            return report.UsageError(
                TrFilled("target folder {1}: {2}",
                         {QuotedName(options.target_directory), Tr(why->Reason().c_str())}));
        }
    }
    if (const std::optional<Refusal> clash = Clash(jobs, HostFileLayer())) {
        return report.UsageError(clash->text);
    }

    const unsigned processors = std::max(std::thread::hardware_concurrency(), 1u);
    const std::size_t workers =
        std::min<std::size_t>(options.jobs > 0 ? options.jobs : processors, jobs.size());
    // Each job on as many threads as the pool leaves it processors (one at least).
    for (BatchJob& job : jobs) job.threads = std::max<std::size_t>(1, processors / workers);
    FileLayer& files = HostFileLayer();
    std::uint64_t total_bytes = 0;
    for (const BatchJob& job : jobs) total_bytes += job.size;
    BatchOutput output(report.Err(), err_is_terminal && !options.quiet ? TerminalColumns() : 0,
                       total_bytes, [&jobs] {
                           std::uint64_t done = 0;
                           for (const BatchJob& job : jobs) done += job.BytesDone();
                           return done;
                       });
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i; (i = next++) < jobs.size();) {
            if (stop.Requested()) continue;  // not started
            try {
                RunBatchJob(jobs[i], options, files, stop, output, report);
            } catch (...) {  // not even its failure could be reported: no memory for it
                FailBatchJob(jobs[i], output);
            }
        }
        output.WorkerDone();
    };
    // The workers beside this thread, which draws the bar; the workers that get no thread run
    // here after it and find no job left.
    RunBeside(
        workers, [&](std::size_t) { work(); },
        [&](std::size_t started) {
            if (started > 0) {
                output.ShowProgressUntilDone(started);
                return;
            }
            output.Begin();
            work();  // on this thread, without a bar that moves
            output.ShowProgressUntilDone(1);
        });

    FileTotals files_ended;
    files_ended.stopped = stop.Requested();
    files_ended.update = options.update;
    ConvertedCounts counts;
    for (const BatchJob& job : jobs) {
        if (job.other_type) ++files_ended.other_type;
        switch (job.state.load()) {
            case BatchJob::State::kWaiting:
                ++files_ended.not_started;
                break;
            case BatchJob::State::kRunning:  // not after the workers have ended
            case BatchJob::State::kInterrupted:
                ++files_ended.interrupted;
                if (!job.nothing_written) counts += job.counts;  // what its destination holds
                break;
            case BatchJob::State::kFinished:
                if (job.skipped) {
                    ++files_ended.skipped;
                } else if (job.outcome == RunOutcome::kSucceeded) {
                    ++files_ended.converted;
                    counts += job.counts;
                } else {
                    ++files_ended.failed;
                }
                break;
        }
    }
    if (!options.quiet || stop.Requested()) {
        report.Line(TotalLine(*options.type, files_ended, counts, CsvRows(options)));
    }
    if (stop.Requested()) {
        report.Line(
            NamesLine(jobs, BatchJob::State::kFinished, TrNMark("{1} finished", "{1} finished")));
        report.Line(NamesLine(jobs, BatchJob::State::kInterrupted,
                              TrNMark("{1} interrupted", "{1} interrupted")));
        report.Line(NamesLine(jobs, BatchJob::State::kWaiting,
                              TrNMark("{1} not started", "{1} not started")));
        // A stop that came when every job had finished cut nothing short.
        const bool cut_short = std::any_of(jobs.begin(), jobs.end(), [](const BatchJob& job) {
            return job.state != BatchJob::State::kFinished;
        });
        if (cut_short) return InterruptedStatus(stop);
    }
    return files_ended.failed > 0 ? kExitFailure : kExitSuccess;
}

}  // namespace s12conv
