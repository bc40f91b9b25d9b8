// s12conv with many sources (--each, -t DIR): each source converted by a run of its own,
// exactly as a single run would do it, N at a time; one line for each file's outcome, one
// progress bar for the whole batch and a total at the end.
#pragma once

#include "shell/console/command_options.h"
#include "shell/console/reporter.h"
#include "shell/run/stop_request.h"

namespace s12conv {

// Converts every source of options.names and returns the exit status: 0 when all were
// converted, 1 when any failed, kExitUsage when two would write one file (refused before
// anything is written), 128 + the signal when a signal stopped a conversion or kept one from
// starting. A stop request lets the running conversions stop before their next block and
// starts no other.
int ConvertMany(const CommandOptions& options, const StopRequest& stop, const Reporter& report,
                bool err_is_terminal);

}  // namespace s12conv
