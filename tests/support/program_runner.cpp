#include "support/program_runner.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>

namespace testing_support {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kCannotDrop = 125;  // the child's status when it could not give up root rights

struct RunOptions {
    std::string working_dir;
    bool drop_rights = false;        // become "nobody" first
    bool error_on_terminal = false;  // standard error on a pseudo-terminal in raw mode
    std::chrono::milliseconds time_limit = kProgramTimeLimit;
};

// A pseudo-terminal in raw mode, so that the bytes arrive as written; of `columns` columns
// when that is not 0.
void OpenTerminal(int& master, int& slave, unsigned short columns = 0) {
    winsize size{};
    size.ws_row = 24;
    size.ws_col = columns;
    if (::openpty(&master, &slave, nullptr, nullptr, columns != 0 ? &size : nullptr) != 0) {
        throw std::runtime_error("openpty failed");
    }
    termios mode{};
    ::tcgetattr(slave, &mode);
    ::cfmakeraw(&mode);
    ::tcsetattr(slave, TCSANOW, &mode);
}

// Starts the program in a child with standard input from /dev/null, standard output into
// `out_name` and standard error into `err_name`, or onto `terminal` when that is open.
pid_t Start(const std::string& program, const std::vector<std::string>& arguments,
            const RunOptions& options, const std::string& out_name, const std::string& err_name,
            int terminal, int master) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child != 0) return child;
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open(out_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err =
        terminal >= 0 ? terminal : ::open(err_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0) ::_exit(126);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    if (master >= 0) ::close(master);
    if (!options.working_dir.empty() && ::chdir(options.working_dir.c_str()) != 0) ::_exit(126);
    if (options.drop_rights &&
        (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0 ||
         ::geteuid() == 0 || ::access(program.c_str(), X_OK) != 0)) {
        ::_exit(kCannotDrop);
    }
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
}

// Kills the child; it is waited for afterwards.
void Kill(pid_t child, bool& timed_out) {
    timed_out = true;
    ::kill(child, SIGKILL);
}

// Everything the child's end of a pseudo-terminal brings until the child has closed it; the
// child is killed when that has not happened by `deadline`.
std::string ReadTerminal(int master, pid_t child, Clock::time_point deadline, bool& timed_out) {
    std::string text;
    char buffer[4096];
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd ready{master, POLLIN, 0};
        const int polled =
            ::poll(&ready, 1, timed_out ? 1000 : static_cast<int>(std::max<long>(0, left.count())));
        if (polled < 0 && errno == EINTR) continue;
        if (polled == 0) {
            if (timed_out) return text;  // killed, and still nothing closes the terminal
            Kill(child, timed_out);
            continue;
        }
        const ssize_t got = ::read(master, buffer, sizeof buffer);
        if (got > 0) {
            text.append(buffer, static_cast<std::size_t>(got));
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else {
            return text;  // EIO: the child has closed the terminal
        }
    }
}

// The child's status once it has ended; killed when it has not ended by `deadline`.
int Wait(pid_t child, Clock::time_point deadline, bool& timed_out) {
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child) return status;
        if (done < 0 && errno != EINTR) throw std::runtime_error("waitpid failed");
        if (!timed_out && Clock::now() >= deadline) Kill(child, timed_out);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Runs the program and collects what it printed. Empty when the child could not give up its
// rights.
std::optional<ProgramResult> Run(const std::string& program,
                                 const std::vector<std::string>& arguments,
                                 const RunOptions& options) {
    TempDir capture;
    const std::string out_name = capture / "out", err_name = capture / "err";
    int master = -1, slave = -1;
    if (options.error_on_terminal) OpenTerminal(master, slave);
    const auto deadline = Clock::now() + options.time_limit;
    const pid_t child = Start(program, arguments, options, out_name, err_name, slave, master);
    ProgramResult result;
    if (options.error_on_terminal) {
        ::close(slave);
        result.err = ReadTerminal(master, child, deadline, result.timed_out);
        ::close(master);
    }
    const int status = Wait(child, deadline, result.timed_out);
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
                         const std::string& working_dir, std::chrono::milliseconds time_limit) {
    return *Run(program, arguments, {.working_dir = working_dir, .time_limit = time_limit});
}

ProgramResult RunWithTerminal(const std::string& program, const std::vector<std::string>& arguments,
                              const std::string& working_dir) {
    return *Run(program, arguments, {.working_dir = working_dir, .error_on_terminal = true});
}

std::string CopyForEveryone(const std::string& program, const TempDir& dir) {
    const std::string copy = dir / std::filesystem::path(program).filename().string();
    std::filesystem::copy_file(program, copy, std::filesystem::copy_options::overwrite_existing);
    if (::chmod(dir.Path().c_str(), 0755) != 0 || ::chmod(copy.c_str(), 0755) != 0) {
        throw std::runtime_error("cannot open " + copy + " to every user");
    }
    return copy;
}

std::optional<ProgramResult> RunUnprivileged(const std::string& program,
                                             const std::vector<std::string>& arguments) {
    return Run(program, arguments, {.working_dir = {}, .drop_rights = ::geteuid() == 0});
}

HeldProgram::HeldProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& working_dir)
    : capture_(std::make_unique<TempDir>()) {
    OpenTerminal(master_, slave_, 80);  // a terminal of the usual width, where a bar is drawn
    // Output suspended, as by ^S: every write to the terminal waits until it is resumed.
    if (::tcflow(slave_, TCOOFF) != 0) throw std::runtime_error("cannot stop the terminal");
    child_ = Start(program, arguments, {.working_dir = working_dir}, *capture_ / "out", {}, slave_,
                   master_);
}

HeldProgram::~HeldProgram() {
    if (child_ > 0) {
        ::kill(child_, SIGKILL);
        int status = 0;
        ::waitpid(child_, &status, 0);
    }
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
}

bool HeldProgram::Running() {
    siginfo_t info{};
    // WNOWAIT: an ended program stays to be waited for by Release.
    return child_ > 0 &&
           ::waitid(P_PID, static_cast<id_t>(child_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == 0;
}

ProgramResult HeldProgram::Release(std::chrono::milliseconds time_limit) {
    const auto deadline = Clock::now() + time_limit;
    ::tcflow(slave_, TCOON);
    ::close(slave_);  // the terminal ends when the program has closed its end
    slave_ = -1;
    ProgramResult result;
    result.err = ReadTerminal(master_, child_, deadline, result.timed_out);
    const int status = Wait(child_, deadline, result.timed_out);
    child_ = -1;
    ::close(master_);
    master_ = -1;
    result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = ReadFile(*capture_ / "out");
    return result;
}

}  // namespace testing_support
