// s12conv with one source: SOURCE [DEST], either of them "-" for a standard stream.
#pragma once

#include "shell/console/command_options.h"
#include "shell/console/reporter.h"
#include "shell/run/stop_request.h"

namespace s12conv {

// Converts options.names[1] into options.names[2] or the derived destination and returns the
// exit status. `terminals` says whether standard error and standard output are terminals.
struct Terminals {
    bool error = false;
    bool output = false;
};
int ConvertOne(const CommandOptions& options, const StopRequest& stop, const Reporter& report,
               Terminals terminals);

}  // namespace s12conv
