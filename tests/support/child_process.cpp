#include "support/child_process.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string_view>
#include <thread>

#include "support/test_support.h"

namespace testing_support {

namespace {

constexpr int kCannotDrop = 125;  // the child's status when it could not give up root rights

// Setting the caller's variable to -1 makes a second call do nothing. Otherwise it could close a
// number that the system has since given to another file.
void CloseFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// A pseudo-terminal in raw mode, so that the bytes arrive as written: ends[0] the test's,
// ends[1] the child's.
void OpenTerminal(int ends[2], unsigned short columns) {
    // With 0 columns the terminal reports a size of 0 by 0, as one that does not know its size;
    // otherwise it has 24 rows.
    winsize size{};
    size.ws_col = columns;
    size.ws_row = columns > 0 ? 24 : 0;
    if (::openpty(&ends[0], &ends[1], nullptr, nullptr, &size) != 0) {
        throw std::runtime_error("openpty failed");
    }
    // In the usual mode the terminal would turn each "\n" the child writes into "\r\n".
    termios mode{};
    ::tcgetattr(ends[1], &mode);
    ::cfmakeraw(&mode);
    ::tcsetattr(ends[1], TCSANOW, &mode);
}

// A new folder in the temporary folder (TMPDIR), only its owner's.
std::string MadeTempFolder(const char* kind) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string(kind) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const ChildSettings& settings) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    int in[2] = {-1, -1}, out[2] = {-1, -1}, err[2] = {-1, -1};
    // Without input of its own the child reads from a pipe whose writing end this process
    // closes at once: at its end, as a null device would be, without naming one.
    const bool input_given = !settings.input_pipe && !settings.input_file.empty();
    if (!input_given && ::pipe(in) != 0) throw std::runtime_error("pipe failed");
    if (settings.output_terminal) {
        OpenTerminal(out, settings.columns);
    } else if (settings.output_pipe && ::pipe(out) != 0) {
        throw std::runtime_error("pipe failed");
    }
    if (settings.error_terminal) {
        OpenTerminal(err, settings.columns);
        if (settings.error_suspended && ::tcflow(err[1], TCOOFF) != 0) {
            throw std::runtime_error("cannot suspend the terminal");
        }
    } else if (::pipe(err) != 0) {
        throw std::runtime_error("pipe failed");
    }
    const bool output_read = settings.output_pipe || settings.output_terminal;
    const bool output_given = settings.output_descriptor >= 0;
    if (!output_read && !output_given && settings.output_file.empty()) {
        capture_dir_ = MadeTempFolder("child-process");
        output_name_ = capture_dir_ + "/out";
    }
    // A child that gives up its rights gets a temporary folder of its user's own, as TMPDIR:
    // the test's may be closed to other users or not writable by them.
    // The settings' variables replace the test's own of the same names.
    const auto replaced = [&](std::string_view variable) {
        if (settings.drop_rights && variable.rfind("TMPDIR=", 0) == 0) return true;
        const std::string_view name = variable.substr(0, variable.find('=') + 1);
        for (const std::string& given : settings.environment) {
            if (given.compare(0, name.size(), name) == 0) return true;
        }
        return false;
    };
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        if (!replaced(*variable)) environment.emplace_back(*variable);
    }
    environment.insert(environment.end(), settings.environment.begin(), settings.environment.end());
    if (settings.drop_rights) {
        user_dir_ = MadeTempFolder("child-user");
        if (::chown(user_dir_.c_str(), 65534, 65534) != 0) {
            throw std::runtime_error("cannot give " + user_dir_ + " to the user nobody");
        }
        environment.push_back("TMPDIR=" + user_dir_);
    }
    std::vector<char*> envp;
    for (std::string& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);
    const std::string out_name =
        !settings.output_file.empty() ? settings.output_file : output_name_;

    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        const int child_in =
            input_given ? ::open(settings.input_file.c_str(), O_RDONLY | O_NOCTTY) : in[0];
        const int child_out = output_read ? out[1]
                              : output_given
                                  ? settings.output_descriptor
                                  : ::open(out_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (child_in < 0 || child_out < 0) ::_exit(126);
        // Out of the way of 0 to 2 first, so that no dup2 below overwrites another's source.
        const int moved_in = ::fcntl(child_in, F_DUPFD_CLOEXEC, 10);
        const int moved_out = ::fcntl(child_out, F_DUPFD_CLOEXEC, 10);
        const int moved_err = ::fcntl(err[1], F_DUPFD_CLOEXEC, 10);
        ::dup2(moved_in, 0);
        ::dup2(moved_out, 1);
        ::dup2(moved_err, 2);
        for (int fd : settings.closed) ::close(fd);
        if (settings.error_terminal) ::setsid();
        // The signals as a program started from a terminal has them, whatever the test was
        // started with (a background job ignores SIGINT), then those the test asks to ignore.
        for (int signal : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT}) ::signal(signal, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        for (int signal : settings.ignored) ::signal(signal, SIG_IGN);
        if (settings.file_size_limit > 0) {
            struct rlimit limit {};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = static_cast<rlim_t>(settings.file_size_limit);
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(126);
        }
        if (!settings.working_dir.empty() && ::chdir(settings.working_dir.c_str()) != 0) {
            ::_exit(126);
        }
        if (settings.working_dir_removed && ::rmdir(settings.working_dir.c_str()) != 0) {
            ::_exit(126);
        }
        // Every other descriptor of the test process goes.
        for (int fd = 3; fd < 1024; ++fd) ::close(fd);
        if (settings.drop_rights &&
            (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0 ||
             ::geteuid() == 0 || ::access(program.c_str(), X_OK) != 0)) {
            ::_exit(kCannotDrop);
        }
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    if (!input_given) ::close(in[0]);
    if (!input_given && !settings.input_pipe) ::close(in[1]);
    if (settings.input_pipe) {
        input_ = in[1];
        // Writes never block, so that the child's output can be read between them.
        ::fcntl(input_, F_SETFL, ::fcntl(input_, F_GETFL) | O_NONBLOCK);
    }
    if (output_read) {
        ::close(out[1]);
        output_ = out[0];
    }
    if (settings.error_suspended) {
        suspended_terminal_ = err[1];  // kept to resume it
    } else {
        ::close(err[1]);
    }
    error_ = err[0];
    drop_rights_ = settings.drop_rights;
}

ChildProcess::~ChildProcess() {
    if (!waited_) {
        ::kill(pid_, SIGKILL);
        Wait(std::chrono::seconds(10));
    }
    CloseFd(input_);
    CloseFd(output_);
    CloseFd(error_);
    CloseFd(suspended_terminal_);
    std::error_code ignored;
    for (const std::string& folder : {capture_dir_, user_dir_}) {
        if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    }
}

void ChildProcess::Write(std::string_view bytes) {
    // The child's output is read meanwhile, so that a child that writes as it reads never
    // waits for a reader here. A child that has stopped reading ends the writing.
    const auto previous = ::signal(SIGPIPE, SIG_IGN);
    while (!bytes.empty() && input_ >= 0) {
        // poll passes over negative descriptors and reports nothing for them, so closed streams
        // can stay in the array.
        pollfd fds[3] = {{input_, POLLOUT, 0}, {output_, POLLIN, 0}, {error_, POLLIN, 0}};
        if (::poll(fds, 3, 1000) <= 0) continue;
        if (fds[1].revents != 0 || fds[2].revents != 0) Pump(std::chrono::milliseconds(0));
        if (fds[0].revents == 0) continue;
        // The pipe may take a part: if 40 of 100 bytes go in, the remaining 60 are tried in the
        // next round.
        const ssize_t done = ::write(input_, bytes.data(), bytes.size());
        if (done < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        // With SIGPIPE ignored, a child that has closed its input shows up here as EPIPE instead
        // of ending the test process.
        if (done < 0) break;
        bytes.remove_prefix(static_cast<std::size_t>(done));
    }
    ::signal(SIGPIPE, previous);
}

void ChildProcess::CloseInput() {
    CloseFd(input_);
}

// Unread output is lost, and a child that goes on writing to the pipe gets SIGPIPE or EPIPE.
void ChildProcess::CloseOutput() {
    CloseFd(output_);
}

// An empty pipe alone is not enough, since the child may still be working on what it read. It must
// also be asleep, state S. The result is false on a timeout, a closed input or an ended child.
bool ChildProcess::WaitUntilInputTaken(std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    const std::string stat_name = "/proc/" + std::to_string(pid_) + "/stat";
    while (std::chrono::steady_clock::now() < end) {
        int pending = 0;
        if (input_ < 0 || ::ioctl(input_, FIONREAD, &pending) != 0) return false;
        std::ifstream file(stat_name);
        std::string stat;
        std::getline(file, stat);
        // The state follows the name in parentheses, which may hold any character.
        const std::size_t name_end = stat.rfind(") ");
        if (name_end == std::string::npos || stat.size() < name_end + 3) return false;
        // For "42 (a) b) S 1" the last ") " is the one before S, and the state stands two
        // characters after its start.
        const char state = stat[name_end + 2];
        if (state == 'Z' || state == 'X') return false;  // the child has ended
        if (pending == 0 && state == 'S') return true;
        // Pump returns at once when both streams are closed, so the pause keeps this loop from
        // spinning.
        if (!Pump(std::chrono::milliseconds(5))) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    return false;
}

void ChildProcess::Signal(int signal) {
    ::kill(pid_, signal);
}

// kill would leave the choice of thread to the system; tgkill names one. The main thread has the
// process's own number and is passed over. The result is false when no other thread can take the
// signal.
bool ChildProcess::SignalOtherThread(int signal) {
    std::error_code error;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid_) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        const pid_t thread = static_cast<pid_t>(std::stol(task.path().filename().string()));
        if (thread == pid_) continue;
        // A thread that blocks the signal (a sanitizer's own thread) would keep it pending.
        std::ifstream status(task.path() / "status");
        unsigned long long blocked = 0;
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("SigBlk:", 0) == 0) blocked = std::stoull(line.substr(7), nullptr, 16);
        }
        // Signal n is bit n - 1 of the hexadecimal mask: for signal 15 the mask 4000 has bit 14
        // set, so that thread is skipped.
        if ((blocked >> (signal - 1)) & 1) continue;
        return ::syscall(SYS_tgkill, pid_, thread, signal) == 0;
    }
    return false;
}

void ChildProcess::Resume() {
    if (suspended_terminal_ < 0) return;
    ::tcflow(suspended_terminal_, TCOON);
    // The terminal ends when the child has closed its end too.
    CloseFd(suspended_terminal_);
}

bool ChildProcess::Running() {
    if (waited_) return false;
    // With WNOHANG, waitid also returns 0 while the child runs. It is si_pid, still 0 then, that
    // tells the two cases apart.
    siginfo_t info{};
    // WNOWAIT: an ended child stays to be waited for by Wait.
    return ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == 0;
}

// The result says whether a stream is still open, not whether bytes came: a timeout gives true as
// well. Each call reads at most one buffer from each stream.
bool ChildProcess::Pump(std::chrono::milliseconds wait) {
    pollfd fds[2];
    int count = 0;
    for (int fd : {output_, error_}) {
        if (fd >= 0) fds[count++] = {fd, POLLIN, 0};
    }
    if (count == 0) return false;
    if (::poll(fds, static_cast<nfds_t>(count), static_cast<int>(wait.count())) <= 0) return true;
    for (int i = 0; i < count; ++i) {
        // A hang-up counts as an event too, so the read below sees the end and closes the stream.
        if (fds[i].revents == 0) continue;
        char buffer[65536];
        const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
        const bool is_output = fds[i].fd == output_;
        if (got > 0) {
            (is_output ? result_.out : result_.err).append(buffer, static_cast<std::size_t>(got));
        } else if (!(got < 0 && errno == EINTR)) {  // the end, or EIO from a closed terminal
            CloseFd(is_output ? output_ : error_);
        }
    }
    return true;
}

bool ChildProcess::WaitForError(std::string_view text, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    // The whole text gathered so far is searched, so words split over two reads, or read before
    // this call, are found.
    while (result_.err.find(text) == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !Pump(std::min(left, std::chrono::milliseconds(100)))) {
            return result_.err.find(text) != std::string::npos;
        }
    }
    return true;
}

ProgramResult ChildProcess::Wait(std::chrono::milliseconds timeout) {
    if (waited_) return result_;
    // A child that reads to the end of its input, or is held at the suspended terminal, could not
    // finish without these two calls.
    CloseInput();
    Resume();
    const auto end = std::chrono::steady_clock::now() + timeout;
    bool killed = false;
    int status = 0;
    for (;;) {
        Pump(std::chrono::milliseconds(50));
        const pid_t done = ::waitpid(pid_, &status, WNOHANG);
        if (done == pid_) break;
        // The kill is sent once, and the loop goes on until waitpid has collected the child.
        if (!killed && std::chrono::steady_clock::now() > end) {
            ::kill(pid_, SIGKILL);
            killed = true;
        }
    }
    // Bytes written just before the end may still be in the pipes, so both are read until they
    // close.
    while (Pump(std::chrono::milliseconds(50))) {
    }
    waited_ = true;
    result_.timed_out = killed;
    // -1 stands for a child ended by a signal or by the timeout; term_signal_ then holds the
    // signal.
    result_.exit_status = !killed && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // A program may use this status itself, so it counts just when dropping the rights was asked
    // for.
    could_not_drop_ = drop_rights_ && result_.exit_status == kCannotDrop;
    term_signal_ = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    if (!output_name_.empty()) result_.out = ReadFile(output_name_);
    return result_;
}

}  // namespace testing_support
