// The headless converter: `s12conv [--quiet] TYPE [--table] SOURCE [DEST]`.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "shell/console/converter_type.h"

namespace s12conv {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;  // any failed run
inline constexpr int kExitUsage = 2;

// Runs the whole program with the converter types it knows and returns its exit status. A
// progress bar is drawn on `err` only when it is a terminal.
int Main(const std::vector<ConverterType>& types, const std::vector<std::string>& arguments,
         std::ostream& out, std::ostream& err, bool err_is_terminal = false);

}  // namespace s12conv
