// Runs one of the project's programs as a user would and collects what it printed.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace testing_support {

struct ProgramResult {
    int exit_status = -1;  // -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// Runs `program` with `arguments` in `working_dir` (the current folder when empty), with
// standard input from /dev/null.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& working_dir = {});

// The same with standard error on a pseudo-terminal in raw mode, so that the program draws
// what it draws on a terminal; `err` holds the bytes as they arrived there.
ProgramResult RunWithTerminal(const std::string& program, const std::vector<std::string>& arguments,
                              const std::string& working_dir = {});

// Runs `program` as a user without root rights: directly when the tests have none, otherwise
// in a child that becomes "nobody" (uid and gid 65534) before it starts the program. Empty when
// the rights cannot be given up.
std::optional<ProgramResult> RunUnprivileged(const std::string& program,
                                             const std::vector<std::string>& arguments);

}  // namespace testing_support
