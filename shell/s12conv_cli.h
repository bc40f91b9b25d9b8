// The headless converter: `s12conv [--quiet] TYPE [--table] SOURCE [DEST]`.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace s12conv {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;  // any failed run
inline constexpr int kExitUsage = 2;

struct Options {
    std::string type;  // "800" or "803"
    bool table = false;
    bool quiet = false;
    bool help = false;
    bool version = false;
    std::string source;
    std::string dest;  // empty when left out
    bool dest_given = false;
};

// Reads the arguments (the program's name not included); on a usage error returns false
// with the reason in `error`.
bool ParseArguments(const std::vector<std::string>& arguments, Options& options,
                    std::string& error);

// Runs the whole program and returns its exit status. A progress bar is drawn on `err` only
// when it is a terminal.
int Main(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
         bool err_is_terminal = false);

}  // namespace s12conv
