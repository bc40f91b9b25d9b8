// The headless converter: `s12conv [OPTIONS] TYPE SOURCE [DEST]`, or many sources with --each
// or -t DIR.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "shell/console/command_options.h"
#include "shell/console/conversion_setup.h"

namespace s12conv {

// Runs the whole program with the converter types it knows and returns its exit status. A
// progress bar is drawn on `err` only when it is a terminal; with DEST "-" the success lines
// are left out when standard output is a terminal. SIGINT, SIGTERM and SIGHUP stop the runs
// before their next block.
int Main(const std::vector<FileType>& types, const std::vector<std::string>& arguments,
         std::ostream& out, std::ostream& err, bool err_is_terminal = false,
         bool out_is_terminal = false);

}  // namespace s12conv
