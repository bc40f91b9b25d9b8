/*
 * Loads a list of sources into a SQLite or PostgreSQL store with several worker threads.
 * LoadIntoStore checks the sources and the destination, opens the store, and only then starts the
 * workers, which draw jobs from one shared counter and run each through RunJob. RunJob gives
 * LoadSource a JobHost, by which the stop request goes in and the block count comes out, and turns
 * the result or the exception into lines. StoreTurns hides how workers reach the database: one
 * SQLite connection in turn, or a PostgreSQL connection for each. After the join the jobs are
 * tallied for the total and the exit status.
 */
#include "shell/console/store_run.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "common/guarded_mutex.h"
#include "common/translation.h"
#include "shell/console/batch_output.h"
#include "shell/console/console_host.h"
#include "shell/console/console_progress.h"
#include "shell/console/conversion_setup.h"
#include "shell/console/reporter.h"
#include "shell/console/source_check.h"
#include "shell/files/file_layers.h"
#include "shell/files/source_names.h"
#include "shell/files/standard_stream_layer.h"
#include "shell/files/utf8_path.h"
#include "shell/process/standard_descriptors.h"
#include "shell/run/destination_rules.h"
#include "shell/run/file_names.h"
#include "shell/run/quoted_name.h"
#include "shell/store/postgres_engine.h"
#include "shell/store/sqlite_engine.h"
#include "shell/store/store_address.h"
#include "shell/store/store_load.h"

namespace s12conv {

namespace {

constexpr const char* kStream = StandardStreamLayer::kStreamName;

// One source of a load: its names and facts, how far it has come and how it ended. Its worker
// writes blocks_done and state while the bar's thread reads them; the rest is read once the
// workers have been joined.
struct StoreJob {
    // A job that no worker took stays kWaiting, which is how the summary knows the sources that
    // were not started. Failures end in kFinished as well; `ended` tells them apart.
    enum class State { kWaiting, kRunning, kFinished, kInterrupted };
    enum class Ended { kLoaded, kAlreadyStored, kFailed };

    std::string source;
    std::string label;
    SourceFacts facts;
    // For the progress bar only; 0 for standard input and for a file whose size cannot be learned,
    // which then add nothing to the bar.
    std::uint64_t size = 0;
    std::size_t block_size = 0;
    std::atomic<std::uint64_t> blocks_done{0};
    std::atomic<State> state{State::kWaiting};
    bool one_thread = false;
    // Starts as kFailed, so the catch branches of RunJob need not set it; only a load that came
    // through changes it.
    Ended ended = Ended::kFailed;
    LoadResult result;

    // The job's share of the bar. A job that has ended counts with its whole size even when it
    // failed or was interrupted, so that the bar can still reach its total.
    std::uint64_t BytesDone() const {
        switch (state.load()) {
            case State::kWaiting:
                return 0;
            case State::kRunning:
                // Capped at the size, because a count of blocks can pass it: 10 blocks of 2048
                // bytes are 20480, but a source of 20000 bytes gives 20000.
                return std::min(size, blocks_done.load(std::memory_order_relaxed) * block_size);
            case State::kFinished:
            case State::kInterrupted:
                break;
        }
        return size;
    }
};

// What a job's load needs of a host: the stop request, and the blocks done for the bar.
class JobHost final : public RunHost {
public:
    JobHost(StoreJob& job, const StopRequest& stop) : job_(job), stop_(stop) {}

    std::string SourceName() override { return job_.source; }
    // A load writes no destination file, so there is no name to give and none to take.
    std::string DestName() override { return {}; }
    void SetDestName(const std::string&) override {}
    // Messages and the gauge's maximum are dropped: RunJob makes its lines from the result or the
    // exception, and the bar takes its total from the file sizes.
    void ShowMessage(const RunMessage&, const std::exception*) override {}
    void SetGaugeMax(std::uint64_t) override {}
    // The position is in blocks; BytesDone multiplies it by the block size.
    void SetGaugePosition(std::uint64_t position) override {
        job_.blocks_done.store(position, std::memory_order_relaxed);
    }
    bool TableLayoutChosen() override { return false; }
    bool StopRequested() override { return stop_.Requested(); }
    // Two converting threads, or one when the workers keep the processors busy.
    RunThreads ConvertingThreads() override {
        const std::size_t threads = job_.one_thread ? 1 : 2;
        return {threads, threads};
    }
    const StopRequest* Stop() override { return &stop_; }

private:
    StoreJob& job_;
    const StopRequest& stop_;
};

// Makes each connection of the run: the first one, SQLite's reader and the later PostgreSQL
// workers' own. Only the SQLite engine is handed the stop request. A failure comes out as an
// exception, which LoadIntoStore catches for the first connection and RunJob for the others.
std::unique_ptr<ChargingStore> OpenStore(const StoreAddress& address, const StopRequest& stop) {
    if (address.engine == StoreEngineKind::kPostgres) {
        return std::make_unique<ChargingStore>(ConnectPostgresStore(address.text));
    }
    return std::make_unique<ChargingStore>(OpenSqliteStore(address.text, &stop));
}

// SQLite's one connection for the loads, which the workers take in turn, and one more for their
// look-ups, which a worker may use while another loads (WAL: readers never wait for a writer).
class SharedStore final : public StoreTurns {
public:
    SharedStore(std::unique_ptr<ChargingStore> store, const StoreAddress& address,
                const StopRequest& stop)
        : address_(address), stop_(stop), store_(std::move(store)) {}
    // The lock is held for as long as `work` runs, so `work` must not call WithStore again;
    // EXCLUDES states this for the thread-safety analysis.
    void WithStore(const std::function<void(ChargingStore&)>& work) override EXCLUDES(mutex_) {
        GuardedLock lock(mutex_);
        work(*store_);
    }
    void WithReader(const std::function<void(ChargingStore&)>& work) override
        EXCLUDES(reader_mutex_) {
        GuardedLock lock(reader_mutex_);
        // Opened at the first look-up. If opening throws, reader_ stays empty and the next look-up
        // tries again.
        if (!reader_) reader_ = OpenStore(address_, stop_);
        work(*reader_);
    }

private:
    // Both references must outlive the store; LoadIntoStore declares the address before it, so it
    // is destroyed after it.
    const StoreAddress& address_;
    const StopRequest& stop_;
    GuardedMutex mutex_;
    std::unique_ptr<ChargingStore> store_ PT_GUARDED_BY(mutex_);
    GuardedMutex reader_mutex_;
    std::unique_ptr<ChargingStore> reader_ GUARDED_BY(reader_mutex_);
};

// A PostgreSQL worker's own connection, made when it first needs one (the first worker's is
// the one the schema was checked with).
class OwnStore final : public StoreTurns {
public:
    OwnStore(const StoreAddress& address, const StopRequest& stop,
             std::unique_ptr<ChargingStore> store)
        : address_(address), stop_(stop), store_(std::move(store)) {}
    // Needs no lock, since each worker has its own OwnStore by its index. A connection that fails
    // to open fails only the job at hand, and the worker's next job tries again.
    void WithStore(const std::function<void(ChargingStore&)>& work) override {
        if (!store_) store_ = OpenStore(address_, stop_);
        work(*store_);
    }

private:
    const StoreAddress& address_;
    const StopRequest& stop_;
    std::unique_ptr<ChargingStore> store_;
};

// "2 call records", "1 empty slot".
std::string RowsText(const FileType& type, const LoadedCounts& counts) {
    const TypeConversion& conversion = type.conversion;
    // The type decides what the left-out records are called: "2 call records stored, 1 empty slot
    // left out", or "1 filler record" where the type has filler records.
    return TrFilled("{1} stored, {2} left out",
                    {CountText(counts.records, conversion.records.one, conversion.records.many),
                     conversion.has_filler_records
                         ? CountText(counts.filler_records, "filler record", "filler records")
                         : CountText(counts.filler_records, "empty slot", "empty slots")});
}

// An empty path marks content that came from standard input, for which LoadIntoStore sets no path.
std::string AsName(const StoredFile& file) {
    return file.path.empty() ? std::string(Tr(StandardStreamLayer::kInputName))
                             : QuotedName(file.path);
}

// The job's load and its lines; what ends it is reported under its name. `form` says how the
// type's files go in (no refusal with --any-type).
void RunJob(StoreJob& job, const CommandOptions& options, const LoadForm& form, StoreTurns& store,
            FileLayer& files, const StopRequest& stop, BatchOutput& output,
            const Reporter& report) {
    job.state = StoreJob::State::kRunning;
    const FileType& type = *options.type;
    // The job's lines are gathered here and printed by one call at the end, so that those of loads
    // running side by side do not mix.
    std::ostringstream lines;
    const Reporter said = report.Labelled(lines, job.label);
    try {
        // Each job makes its own converter, so that loads running at once share none.
        const ConverterForRun made = type.store.make_rows();
        job.block_size = made.converter->BlockSize();
        JobHost host(job, stop);
        job.result = LoadSource(store, files, job.source, job.facts, form, *made.converter,
                                made.filler_records, host);
        // Content that is in the store already is a success of its own kind: it gets a line unless
        // --quiet is given, and it does not make the exit status 1.
        if (job.result.already) {
            job.ended = StoreJob::Ended::kAlreadyStored;
            if (!options.quiet) {
                said.Line(TrFilled("already in the store (loaded {1} as {2})",
                                   {job.result.already->loaded, AsName(*job.result.already)}));
            }
        } else {
            job.ended = StoreJob::Ended::kLoaded;
            // This note is printed even with --quiet, which silences success lines but not
            // warnings.
            if (const std::optional<StoredFile>& other = job.result.same_name) {
                said.Line(
                    TrFilled("note: the store holds other content loaded as {1} ({2}); this "
                             "content is loaded beside it",
                             {AsName(*other), other->loaded}));
            }
            if (!options.quiet) {
                const LoadedCounts& counts = job.result.counts;
                said.Line(
                    TrFilled("loaded {1}: {2}; {3}",
                             {CountText(counts.blocks, "block", "blocks"), RowsText(type, counts),
                              CountText(counts.bytes_after_last_block,
                                        "byte after the last whole block not read",
                                        "bytes after the last whole block not read")}));
            }
        }
    } catch (const RunInterrupted&) {
        job.state = StoreJob::State::kInterrupted;
        said.Line(Tr("interrupted: nothing of it stored"));
    } catch (const StoreError& error) {
        // An engine can report an interrupted operation as a store error. It counts as the user's
        // stop only when one was requested; otherwise it is printed as a failure of the store.
        if (error.Failure() == StoreFailure::kInterrupted && stop.Requested()) {
            job.state = StoreJob::State::kInterrupted;
            said.Line(Tr("interrupted: nothing of it stored"));
        } else {
            said.Line(TrFilled("store: {1}", {error.what()}));
        }
    } catch (const SourceRefused& refused) {
        // The refusal's text says by itself why the source is not loaded, so it is printed without
        // an addition.
        said.Line(refused.what());
    } catch (const std::exception& error) {
        said.Error(error, job.label);
    } catch (...) {
        said.Line(Tr("unknown error"));
    }
    // Failures arrive here too and become kFinished. Only an interrupted job keeps its state,
    // which the summary and the exit status rely on.
    if (job.state != StoreJob::State::kInterrupted) job.state = StoreJob::State::kFinished;
    output.Print(lines.str());
}

// The modification time of a named source in UTC; none when it cannot be learned.
std::optional<std::string> ModifiedUtc(const std::string& name) {
    const std::optional<std::filesystem::path> path = PathOfUtf8(name);
    if (!path) return std::nullopt;
    std::error_code error;
    // The overload with an error code does not throw, so a missing file yields no time here and is
    // left for its load to report.
    const std::filesystem::file_time_type time = std::filesystem::last_write_time(*path, error);
    if (error) return std::nullopt;
    // The file clock's epoch differs between platforms; the system clock counts from 1970 in UTC,
    // so the time is converted to it before it is written as text.
    return UtcTimeText(std::chrono::file_clock::to_sys(time));
}

std::uint64_t SourceSize(const std::string& name) {
    const std::optional<std::filesystem::path> path = PathOfUtf8(name);
    if (!path) return 0;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(*path, error);
    // On an error file_size returns the largest value of its type, which would spoil the bar's
    // total; 0 leaves the source out of it.
    return error ? 0 : size;
}

// Why DB, a SQLite file, is refused by the rules of every destination: a usage error (exit 2,
// `usage` set: its name, or a clash with a source) or a failure (exit 1); empty when it is none.
// SQLite opens the file itself, so what an open would refuse is asked here: an existing store
// must be a regular file, a new one needs its folder.
std::string WhyNoStoreFile(FileLayer& files, const std::string& db,
                           const std::vector<std::string>& sources, bool& usage) {
    // True for the checks of the name; it becomes false below, where the state of the file system
    // decides. A caller reads it only when the returned text is not empty.
    usage = true;
    const std::string shown = QuotedName(db);
    const NameTarget target = files.TargetOf(db);
    if (const std::optional<IoError> why = WhyNameRefused(db, target, false)) {
        return "--db " + shown + " " + why->Reason();
    }
    // The store against every source, under any name, and each source given once.
    if (const std::optional<Refusal> refusal = WhyOutputsRefused(files, {{sources, db}})) {
        usage = refusal->usage;
        return refusal->text;
    }
    usage = false;
    if (const std::optional<IoError> why = WhyNotADestination(db, target)) {
        return shown + ": " + why->Reason();
    }
    if (target.null_device) {
        return shown + ": " + Tr("is the null device, which keeps nothing");
    }
    // An identity means that the file exists. Without one the store would be created, so its
    // folder is what has to be there.
    if (target.identity) {
        if (const std::optional<IoError> why = files.WhyNoSourceFile(db)) {
            return shown + ": " + why->Reason();
        }
    } else if (const std::optional<IoError> why =
                   files.WhyNoFolder(DirectoryOf(files.FullPath(db)))) {
        return TrFilled("{1}: its folder: {2}", {shown, why->Reason()});
    }
    return {};
}

}  // namespace

int LoadIntoStore(const CommandOptions& options, const StopRequest& stop, const Reporter& report,
                  bool err_is_terminal) {
    const FileType& type = *options.type;
    // The sources begin at the second name, so the list must hold at least one name before them.
    std::vector<std::string> sources(options.names.begin() + 1, options.names.end());
    // Standard input can be read only once, so a second '-' could get nothing. This is asked
    // before the names are expanded.
    if (std::count(sources.begin(), sources.end(), kStream) > 1) {
        return report.UsageError(Tr("standard input ('-') can be only one of the sources"));
    }
    // A closed standard input ends the whole run, also when other sources are given, and before
    // any file or store is opened.
    if (std::count(sources.begin(), sources.end(), kStream) == 1 &&
        StandardDescriptorWasClosed(0)) {
        report.Line(TrFilled("{1} is closed", {Tr(StandardStreamLayer::kInputName)}));
        return kExitFailure;
    }
    // Expands the list in place. The jobs, the number of workers and the clash check below all use
    // the expanded list, so this has to come before them.
    if (const std::optional<std::string> why = ExpandSourceNames(sources)) {
        return report.UsageError(*why);
    }
    StandardStreamLayer files(HostFileLayer(), &stop, 0, -1);
    const StoreAddress address = ReadStoreAddress(options.db);
    if (address.engine == StoreEngineKind::kSqlite) {
        bool usage = false;
        // Asked before OpenStore, since opening a SQLite store may create the file.
        if (const std::string why = WhyNoStoreFile(files, address.text, sources, usage);
            !why.empty()) {
            if (usage) return report.UsageError(why);
            report.Line(why);
            return kExitFailure;
        }
    } else if (!PostgresAvailable()) {
        return report.Failure(address.shown,
                              Tr("this s12conv has no PostgreSQL (a store in a file is SQLite)"));
    }

    // Made at its full size at once and never grown: a StoreJob holds atomics and cannot be moved,
    // and the workers and the bar refer to the elements in place.
    std::vector<StoreJob> jobs(sources.size());
    try {
        for (std::size_t i = 0; i < jobs.size(); ++i) {
            StoreJob& job = jobs[i];
            job.source = sources[i];
            job.label = SourceLabel(job.source);
            job.facts.type = type.name;
            job.facts.name = job.source;
            // Standard input keeps no path, no time and a size of 0.
            if (job.source != kStream) {
                job.facts.path = files.FullPath(job.source);
                job.facts.modified = ModifiedUtc(job.source);
                job.size = SourceSize(job.source);
            }
        }
    } catch (const std::exception& error) {  // the current folder could not be found
        report.Error(error, "");
        return kExitFailure;
    }

    // hardware_concurrency may return 0 when the number is unknown; then one processor is assumed.
    const unsigned processors = std::max(std::thread::hardware_concurrency(), 1u);
    const std::size_t workers =
        std::min<std::size_t>(options.jobs > 0 ? options.jobs : processors, jobs.size());
    // Two converting threads for each load only where the processors suffice. With 8 processors, 3
    // workers need 6 and get two each; 5 workers would need 10, so each load converts with one.
    for (StoreJob& job : jobs) job.one_thread = workers * 2 > processors;

    // The store is opened (and its schema made or checked) before any source is read.
    std::unique_ptr<ChargingStore> first;
    // Opened once here, so that a store that cannot be used gives one message instead of one for
    // each source. A stop during the opening gives the signal's exit status.
    try {
        first = OpenStore(address, stop);
    } catch (const StoreError& error) {
        report.Failure(address.shown, error.what());
        return error.Failure() == StoreFailure::kInterrupted && stop.Requested()
                   ? InterruptedStatus(stop)
                   : kExitFailure;
    }
    std::unique_ptr<SharedStore> shared;
    std::vector<std::unique_ptr<OwnStore>> own(workers);
    if (address.engine == StoreEngineKind::kSqlite) {
        shared = std::make_unique<SharedStore>(std::move(first), address, stop);
    } else {
        for (std::size_t w = 0; w < workers; ++w) {
            // The connection opened above goes to the first worker; the others start without one
            // and connect at their first job, so a worker that gets no job makes no connection.
            own[w] = std::make_unique<OwnStore>(address, stop, w == 0 ? std::move(first) : nullptr);
        }
    }
    const auto store_of = [&](std::size_t worker) -> StoreTurns& {
        // `shared` is set only for SQLite, where `own` holds nothing but null pointers.
        if (shared) return *shared;
        return *own[worker];
    };

    std::uint64_t total_bytes = 0;
    for (const StoreJob& job : jobs) total_bytes += job.size;
    // How the type's files go in; a source that looks like another type, or like no charging
    // file, is refused by the same look as the answers' unless --any-type is given.
    const SourceCheck check(options.Types(), type, SourceCheck::Purpose::kStore, files);
    // One form serves all the workers, which only read it. Its refusal refers to `check`, which
    // therefore has to live until the threads are joined.
    LoadForm form;
    form.table = type.store.table;
    // This converter is made only to ask its block size; the jobs make their own.
    form.block_size = type.store.make_rows().converter->BlockSize();
    form.records_per_block = type.conversion.records_per_block;
    form.typed = type.store.typed;
    // With --any-type, or for a type without a look, no refusal is set.
    if (!options.any_type && type.look.bytes > 0) {
        form.look_bytes = type.look.bytes;
        form.refusal = [&check](const std::uint8_t* bytes, std::size_t size) {
            return check.WarningOf(bytes, size);
        };
    }

    // The width is 0, for no bar, when standard error is not a terminal or --quiet is given. The
    // function sums the jobs anew at each call.
    BatchOutput output(report.Err(), err_is_terminal && !options.quiet ? TerminalColumns() : 0,
                       total_bytes, [&jobs] {
                           std::uint64_t done = 0;
                           for (const StoreJob& job : jobs) done += job.BytesDone();
                           return done;
                       });
    std::atomic<std::size_t> next{0};
    const auto work = [&](std::size_t worker) {
        // The atomic increment gives each index to one worker. With 3 jobs and 2 workers the
        // indexes 3 and 4 are drawn last, and each ends its worker's loop.
        for (std::size_t i; (i = next++) < jobs.size();) {
            // After a stop the remaining indexes are used up without work, and their jobs stay
            // kWaiting.
            if (stop.Requested()) continue;  // not started
            RunJob(jobs[i], options, form, store_of(worker), files, stop, output, report);
        }
        // Called once by each worker, after its last job; ShowProgressUntilDone waits for as many
        // calls as there are threads.
        output.WorkerDone();
    };
    std::vector<std::thread> threads;
    threads.reserve(workers);
    for (std::size_t w = 0; w < workers; ++w) {
        try {
            threads.emplace_back(work, w);
        } catch (const std::system_error&) {  // the system gives no more threads
            // Fewer workers are enough: the shared counter hands all the jobs to those that did
            // start.
            break;
        }
    }
    // Without any thread this one does the work itself. The lines are then printed before
    // ShowProgressUntilDone is reached, so Begin is called first, and the wait for one worker
    // finds it done.
    if (threads.empty()) {
        output.Begin();
        work(0);
        output.ShowProgressUntilDone(1);
    } else {
        output.ShowProgressUntilDone(threads.size());
    }
    // Only after the join may `ended` and `result`, which are not atomic, be read here.
    for (std::thread& thread : threads) thread.join();

    std::uint64_t loaded = 0, already = 0, failed = 0, interrupted = 0, not_started = 0;
    ConvertedCounts counts;
    std::uint64_t rows = 0;
    for (const StoreJob& job : jobs) {
        switch (job.state.load()) {
            case StoreJob::State::kWaiting:
                ++not_started;
                break;
            // RunJob leaves no job in this state when it returns; the case completes the switch.
            case StoreJob::State::kRunning:
            case StoreJob::State::kInterrupted:
                ++interrupted;
                break;
            case StoreJob::State::kFinished:
                if (job.ended == StoreJob::Ended::kLoaded) {
                    ++loaded;
                    counts.blocks += job.result.counts.blocks;
                    counts.filler_records += job.result.counts.filler_records;
                    counts.bytes_after_last_block += job.result.counts.bytes_after_last_block;
                    rows += job.result.counts.records;
                } else if (job.ended == StoreJob::Ended::kAlreadyStored) {
                    ++already;
                } else {
                    ++failed;
                }
                break;
        }
    }
    // --quiet drops the total of a run that came to its end, but a stopped run still says how far
    // it came.
    if (!options.quiet || stop.Requested()) {
        // RowsText reads only these two counts, so the others are left alone.
        LoadedCounts all;
        all.records = rows;
        all.filler_records = counts.filler_records;
        std::string line =
            CountText(loaded, "file loaded", "files loaded") + ", " +
            TrNFilled(TrNMark("{1} already in the store", "{1} already in the store"), already) +
            ", " + TrNFilled(TrNMark("{1} failed", "{1} failed"), failed);
        if (stop.Requested()) {
            line += ", " + TrNFilled(TrNMark("{1} interrupted", "{1} interrupted"), interrupted) +
                    ", " + TrNFilled(TrNMark("{1} not started", "{1} not started"), not_started);
        }
        report.Line(line + "; " +
                    TrFilled("{1}: {2} in all; {3}",
                             {CountText(counts.blocks, "block", "blocks"), RowsText(type, all),
                              CountText(counts.bytes_after_last_block,
                                        "byte after the last whole blocks not read",
                                        "bytes after the last whole blocks not read")}));
    }
    if (stop.Requested()) {
        // Finished here means ended, so the names include sources that failed or were in the store
        // already.
        report.Line(
            NamesLine(jobs, StoreJob::State::kFinished, TrNMark("{1} finished", "{1} finished")));
        report.Line(NamesLine(jobs, StoreJob::State::kInterrupted,
                              TrNMark("{1} interrupted", "{1} interrupted")));
        report.Line(NamesLine(jobs, StoreJob::State::kWaiting,
                              TrNMark("{1} not started", "{1} not started")));
        // A signal that came after the last job had ended changes nothing: the status then follows
        // from the failures. If a job was cut short or not started, the signal's status goes
        // before that of a failure.
        const bool cut_short = std::any_of(jobs.begin(), jobs.end(), [](const StoreJob& job) {
            return job.state != StoreJob::State::kFinished;
        });
        if (cut_short) return InterruptedStatus(stop);
    }
    return failed > 0 ? kExitFailure : kExitSuccess;
}

}  // namespace s12conv
