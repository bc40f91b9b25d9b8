// s12conv with --db DB: every source loaded into the charging store as one transaction, or not
// at all; a content the store holds already is not loaded again. The sources as for a batch
// (names, folders, "-", wildcards on Windows), -j of them at once; one line for each file, one
// progress bar and a total at the end.
#pragma once

#include "shell/console/command_options.h"
#include "shell/console/reporter.h"
#include "shell/run/stop_request.h"

namespace s12conv {

// Loads every source of options.names into options.db and returns the exit status: 0 when
// none failed (loaded, or in the store already), 1 when any failed or the store could not be
// opened, kExitUsage for a DB that the destination rules refuse (checked before anything is
// opened), 128 + the signal when a signal stopped a load or kept one from starting.
int LoadIntoStore(const CommandOptions& options, const StopRequest& stop, const Reporter& report,
                  bool err_is_terminal);

}  // namespace s12conv
