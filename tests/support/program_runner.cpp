#include "support/program_runner.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "support/test_support.h"

namespace testing_support {

namespace {

constexpr int kCannotDrop = 125;  // the child's status when it could not give up root rights

// Runs the program in a child with standard input from /dev/null and both outputs captured;
// `drop_rights` makes the child "nobody" first. Empty when it could not.
std::optional<ProgramResult> Run(const std::string& program,
                                 const std::vector<std::string>& arguments,
                                 const std::string& working_dir, bool drop_rights) {
    TempDir capture;
    const std::string out_name = capture / "out", err_name = capture / "err";
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        const int in = ::open("/dev/null", O_RDONLY);
        const int out = ::open(out_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(err_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0) ::_exit(126);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        if (!working_dir.empty() && ::chdir(working_dir.c_str()) != 0) ::_exit(126);
        if (drop_rights &&
            (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0 ||
             ::geteuid() == 0 || ::access(program.c_str(), X_OK) != 0)) {
            ::_exit(kCannotDrop);
        }
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
    }
    if (drop_rights && WIFEXITED(status) && WEXITSTATUS(status) == kCannotDrop) {
        return std::nullopt;
    }
    ProgramResult result;
    result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = ReadFile(out_name);
    result.err = ReadFile(err_name);
    return result;
}

}  // namespace

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& working_dir) {
    return *Run(program, arguments, working_dir, false);
}

std::optional<ProgramResult> RunUnprivileged(const std::string& program,
                                             const std::vector<std::string>& arguments) {
    return Run(program, arguments, {}, ::geteuid() == 0);
}

}  // namespace testing_support
