// Runs one of the project's programs as a user would and collects what it printed. Every run
// has a time limit: a program that hangs is killed, and the test sees a failed run instead of
// waiting for ever. Each is a ChildProcess (child_process.h) set up for one common case.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace testing_support {

class ChildProcess;

struct ProgramResult {
    int exit_status = -1;  // -1 when the program did not exit normally
    std::string out;
    std::string err;
    bool timed_out = false;  // killed at the end of its time limit
};

// The time limit of a run.
inline constexpr std::chrono::seconds kProgramTimeLimit{60};

// Runs `program` with `arguments` in `working_dir` (the current folder when empty), with
// standard input at its end (an empty pipe).
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& working_dir = {},
                         std::chrono::milliseconds time_limit = kProgramTimeLimit);

// The same where no file that the program writes may grow past `bytes`: writing past it fails
// with EFBIG ("File too large"), a real write failure. Standard output is a pipe, which no
// limit cuts.
ProgramResult RunWithFileSizeLimit(const std::string& program,
                                   const std::vector<std::string>& arguments,
                                   const std::string& working_dir, std::uint64_t bytes);

// The same with standard error on a pseudo-terminal in raw mode, so that the program draws
// what it draws on a terminal; `err` holds the bytes as they arrived there.
ProgramResult RunWithTerminal(const std::string& program, const std::vector<std::string>& arguments,
                              const std::string& working_dir = {});

// A copy of `program` in `dir` that every user may run, with `dir` opened to every user: what
// RunUnprivileged needs, since the build's folders may be closed to other users.
std::string CopyForEveryone(const std::string& program, const TempDir& dir);

// Runs `program` as a user without root rights: directly when the tests have none, otherwise
// in a child that becomes "nobody" (uid and gid 65534) before it starts the program. Empty when
// the rights cannot be given up.
std::optional<ProgramResult> RunUnprivileged(const std::string& program,
                                             const std::vector<std::string>& arguments);

// A program started with standard error on a pseudo-terminal whose output is suspended (as by
// ^S): the program stops at its first write there (s12conv: the first drawing of its progress
// bar, inside a run, after the destination has been created) until Release resumes it.
class HeldProgram {
public:
    HeldProgram(const std::string& program, const std::vector<std::string>& arguments,
                const std::string& working_dir = {});
    ~HeldProgram();  // kills the program when it still runs
    HeldProgram(const HeldProgram&) = delete;
    HeldProgram& operator=(const HeldProgram&) = delete;

    // True while the program runs and has not ended.
    bool Running();
    // Sends `signal` to the program, held or not.
    void Signal(int signal);
    // Resumes the terminal and reads it until the program ends (killed at the end of
    // `time_limit`); `err` holds what it wrote there.
    ProgramResult Release(std::chrono::milliseconds time_limit = kProgramTimeLimit);

private:
    std::unique_ptr<ChildProcess> child_;
};

}  // namespace testing_support
