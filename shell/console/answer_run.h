// s12conv's answers over whole sources (--diff, --totals): every source read once, whole
// blocks at a time; the answer written to its destination only when every source was read.
#pragma once

#include "shell/console/command_options.h"
#include "shell/console/reporter.h"
#include "shell/run/file_layer.h"
#include "shell/run/stop_request.h"

namespace s12conv {

// Computes the answer of options.type over options.names (after the type; folders and, on
// Windows, patterns stand for their files as in a batch) and writes it to options.output ("-":
// standard output). The destination rules are checked and the destination is made, replaced at
// commit, before any source is read, so that a failure or a stop at any point (reading,
// finishing, writing) leaves the destination as it was. Returns the exit status; every failure
// is reported by `report` with the name of its file. `files` serves "-" as standard input and
// output.
int ComputeAnswer(const CommandOptions& options, FileLayer& files, const StopRequest& stop,
                  const Reporter& report);

// The same with the host's file layer, reading ahead.
int ComputeAnswer(const CommandOptions& options, const StopRequest& stop, const Reporter& report);

}  // namespace s12conv
