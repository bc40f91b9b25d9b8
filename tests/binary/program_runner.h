// Runs one of the project's programs as a user would and collects what it printed.
#pragma once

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

}  // namespace testing_support
