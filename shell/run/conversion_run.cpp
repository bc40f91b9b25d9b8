#include "shell/run/conversion_run.h"

#include <cerrno>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

#include "shell/run/chunk_pipeline.h"
#include "shell/run/destination_rules.h"
#include "shell/run/file_names.h"
#include "shell/run/stop_request.h"

namespace {

void Report(RunHost& host, RunOutcome outcome, const std::exception* cause = nullptr) {
    host.ShowMessage(MessageOf(outcome), cause);
}

// Closes both files of a run that stopped on request: a destination written in place with what
// was converted (what one that waits for its reader does not take without waiting is dropped,
// WatchStop); one replaced at commit is abandoned as it is released.
RunOutcome CloseStoppedRun(RunHost& host, BlockFile* source, TextFile& dest, DestinationKind kind) {
    try {
        if (source != nullptr) source->Close();
        if (kind == DestinationKind::kInPlace) dest.Close();
        return RunOutcome::kInterrupted;
    } catch (const RunInterrupted&) {
        return RunOutcome::kInterrupted;
    } catch (const std::exception& error) {
        Report(host, RunOutcome::kMainPhaseFailed, &error);
        return RunOutcome::kMainPhaseFailed;
    }
}

}  // namespace

RunOutcome RunConversion(RunHost& host, BlockConverter& converter, FileLayer& files,
                         RunCounts* counts, DestinationKind kind) {
    const std::string source_name = host.SourceName();
    if (const std::optional<IoError> why = files.WhyNoSourceFile(source_name)) {
        Report(host, RunOutcome::kSourceNameWrong, &*why);
        return RunOutcome::kSourceNameWrong;
    }
    const std::string dest_name = host.DestName();
    // A device is no destination whatever folder it seems to be in, and the null device
    // discards the output in any folder.
    const NameTarget dest_target = files.TargetOf(dest_name);
    if (const std::optional<IoError> why = WhyNotADestination(dest_name, dest_target)) {
        Report(host, RunOutcome::kDestNotCreated, &*why);
        return RunOutcome::kDestNotCreated;
    }
    if (const std::optional<IoError> why =
            dest_target.null_device ? std::nullopt : files.WhyNoFolder(FolderPart(dest_name))) {
        Report(host, RunOutcome::kDestFolderWrong, &*why);
        host.SetDestName(DerivedDestination(files, source_name));
        return RunOutcome::kDestFolderWrong;
    }

    // The source is only read: it is opened for reading and its permissions stay as they are.
    std::unique_ptr<BlockFile> source = files.OpenBlockFile(source_name, converter.BlockSize());
    std::unique_ptr<TextFile> dest;
    try {
        if (std::optional<IoError> why =
                WhyNameRefused(dest_name, dest_target, host.RefusesControlCharacters())) {
            throw *why;
        }
        dest = files.CreateDestination(dest_name, kind, {source->Identity()});
        dest->WatchStop(host.Stop());
    } catch (const IoError& error) {
        Report(host, RunOutcome::kDestNotCreated, &error);
        source.reset();
        return RunOutcome::kDestNotCreated;
    }

    RunOutcome outcome = RunOutcome::kSucceeded;
    RunCounts counted;
    bool source_closed = false;
    try {
        if (!converter.OpeningLinesAfterBlockCount()) converter.WriteOpeningLines(*dest, host);
        const std::uint64_t blocks = source->BlockCount();
        counted.total_blocks = blocks;
        host.SetGaugeMax(blocks);
        if (converter.OpeningLinesAfterBlockCount()) converter.WriteOpeningLines(*dest, host);
        ConvertInChunks(host, converter, *source, *dest, blocks, counted.blocks);
        counted.bytes_after_last_block = source->BytesAfterLastBlock();
        dest->WriteText(converter.ClosingLine());
        source->Close();
        source_closed = true;
        dest->Close();
        Report(host, RunOutcome::kSucceeded);
        host.SetGaugeMax(0);
    } catch (const RunInterrupted&) {
        outcome = CloseStoppedRun(host, source_closed ? nullptr : source.get(), *dest, kind);
    } catch (const std::exception& error) {
        outcome = RunOutcome::kMainPhaseFailed;
        Report(host, RunOutcome::kMainPhaseFailed, &error);
    } catch (...) {
        outcome = RunOutcome::kMainPhaseFailed;
        const std::runtime_error unknown("unknown error");
        Report(host, RunOutcome::kMainPhaseFailed, &unknown);
    }
    // Released after the message; a failed run's destination keeps what was written so far, or
    // when replaced at commit, what it held before.
    source.reset();
    dest.reset();
    if (counts != nullptr) *counts = counted;
    return outcome;
}
