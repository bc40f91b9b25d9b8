#include "support/program_runner.h"

#include <fcntl.h>
#include <grp.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "support/test_support.h"

namespace testing_support {

namespace {

constexpr int kCannotDrop = 125;  // the child's status when it could not give up root rights

struct RunOptions {
    std::string working_dir;
    bool drop_rights = false;        // become "nobody" first
    bool error_on_terminal = false;  // standard error on a pseudo-terminal in raw mode
};

// Everything the child's end of a pseudo-terminal brings until the child has closed it.
std::string ReadTerminal(int master) {
    std::string text;
    char buffer[4096];
    for (;;) {  // until the child has closed the terminal (EIO) or read fails otherwise
        const ssize_t got = ::read(master, buffer, sizeof buffer);
        if (got > 0) {
            text.append(buffer, static_cast<std::size_t>(got));
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else {
            return text;
        }
    }
}

// Runs the program in a child with standard input from /dev/null and both outputs captured.
// Empty when the child could not give up its rights.
std::optional<ProgramResult> Run(const std::string& program,
                                 const std::vector<std::string>& arguments,
                                 const RunOptions& options) {
    TempDir capture;
    const std::string out_name = capture / "out", err_name = capture / "err";
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    int master = -1, slave = -1;
    if (options.error_on_terminal) {
        if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
            throw std::runtime_error("openpty failed");
        }
        termios mode{};
        ::tcgetattr(slave, &mode);
        ::cfmakeraw(&mode);  // the bytes arrive as written
        ::tcsetattr(slave, TCSANOW, &mode);
    }

    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        const int in = ::open("/dev/null", O_RDONLY);
        const int out = ::open(out_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = options.error_on_terminal
                            ? slave
                            : ::open(err_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0) ::_exit(126);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        if (master >= 0) ::close(master);
        if (!options.working_dir.empty() && ::chdir(options.working_dir.c_str()) != 0) {
            ::_exit(126);
        }
        if (options.drop_rights &&
            (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0 ||
             ::geteuid() == 0 || ::access(program.c_str(), X_OK) != 0)) {
            ::_exit(kCannotDrop);
        }
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ProgramResult result;
    if (options.error_on_terminal) {
        ::close(slave);
        result.err = ReadTerminal(master);
        ::close(master);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
    }
    if (options.drop_rights && WIFEXITED(status) && WEXITSTATUS(status) == kCannotDrop) {
        return std::nullopt;
    }
    result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = ReadFile(out_name);
    if (!options.error_on_terminal) result.err = ReadFile(err_name);
    return result;
}

}  // namespace

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& working_dir) {
    return *Run(program, arguments, {.working_dir = working_dir});
}

ProgramResult RunWithTerminal(const std::string& program, const std::vector<std::string>& arguments,
                              const std::string& working_dir) {
    return *Run(program, arguments, {.working_dir = working_dir, .error_on_terminal = true});
}

std::optional<ProgramResult> RunUnprivileged(const std::string& program,
                                             const std::vector<std::string>& arguments) {
    return Run(program, arguments, {.drop_rights = ::geteuid() == 0});
}

}  // namespace testing_support
