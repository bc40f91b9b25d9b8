// The conversion run, the engine behind the windows' start button and s12conv's conversions:
// checks the two names, opens both files, drives the converter chunk by chunk with the gauge,
// and reports the outcome through the host. It knows no window: what a window does before and
// after a run is decided by the window (TForm1).
#pragma once

#include <cstdint>

#include "common/block_converter.h"
#include "shell/run/file_layer.h"
#include "shell/run/run_host.h"
#include "shell/run/run_outcome.h"

// What a run counted in its main phase.
struct RunCounts {
    std::uint64_t blocks = 0;                  // converted
    std::uint64_t total_blocks = 0;            // counted; BlockFile::kUnknownBlockCount: a stream
    std::uint64_t bytes_after_last_block = 0;  // of the source, never read
};

// Runs one conversion from the host's current state and fills `counts`, when given. The two
// name checks come first (the source, then the destination's folder) and pass the reason they
// found to the host with their message; a destination that the rules refuse for its name
// (WhyNameRefused: the extension of a charging file, ".s12", ...) like one that cannot be
// created. A source that cannot be opened, and an
// error other than IoError while the destination is created, escape to the caller.
// The destination is made of the `kind` that the output needs (FileLayer::CreateDestination).
// The main phase is an ordered pipeline of chunks (ConvertInChunks). A run that the host asks to
// stop ends before its next chunk with both files closed and no message of its own: a
// destination written in place holds what was converted, without its closing line; one
// replaced at commit is left as it was.
RunOutcome RunConversion(RunHost& host, BlockConverter& converter, FileLayer& files,
                         RunCounts* counts = nullptr,
                         DestinationKind kind = DestinationKind::kInPlace);

// True for the outcomes of a run that opened both files and went into its main phase
// (succeeded, failed in it, or stopped on request): both files are released when the run
// returns. An early failure (a name, the folder, the destination refused) ends before.
constexpr bool ReachedMainPhase(RunOutcome outcome) {
    return outcome == RunOutcome::kSucceeded || outcome == RunOutcome::kMainPhaseFailed ||
           outcome == RunOutcome::kInterrupted;
}
