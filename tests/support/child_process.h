// One of the project's programs started as a child process that a test talks to while it
// runs: its standard input and output through pipes or files, its standard error through a
// pipe or a pseudo-terminal of a given width (its output suspended if need be), descriptors
// left closed, root rights given up, signals sent. POSIX. The program runner's functions are
// made of it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/program_runner.h"

namespace testing_support {

struct ChildSettings {
    std::string working_dir;       // empty: the current folder
    bool input_pipe = false;       // else input_file, or a pipe already at its end
    std::string input_file;        // opened for reading as standard input
    bool output_pipe = false;      // else output_file, or a file read at the end
    bool output_terminal = false;  // a pseudo-terminal in raw mode, read like a pipe
    std::string output_file;       // standard output into this file
    int output_descriptor = -1;    // else: a descriptor of the test (a pipe's writing end)
    bool error_terminal = false;   // a pseudo-terminal in raw mode, else a pipe
    unsigned short columns = 0;    // the terminal's width; 0: none set
    // The error terminal's output suspended, as by ^S: the child waits at its first write
    // there until Resume.
    bool error_suspended = false;
    std::vector<int> closed;  // of 0, 1, 2: left closed in the child
    // The child becomes "nobody" (uid and gid 65534) first, with a TMPDIR of that user's own.
    bool drop_rights = false;
    std::vector<int> ignored;  // signals the child starts with ignored, as under nohup
    // The working folder (empty) removed once the child is in it: it has no current folder.
    bool working_dir_removed = false;
    // Not 0: no file the child writes may grow past this many bytes (ulimit -f). SIGXFSZ is left
    // as it is: the programs ignore it themselves, so that a write past the limit fails with
    // EFBIG ("File too large") instead of ending them.
    std::uint64_t file_size_limit = 0;
    // "NAME=value": set in the child's environment, in place of the test's own NAME.
    std::vector<std::string> environment;
};

class ChildProcess {
public:
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                 const ChildSettings& settings = {});
    // Kills the child if it still runs.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Writes to the child's standard input, all of it unless the child stops reading.
    void Write(std::string_view bytes);
    void CloseInput();
    // Waits until the child has read all that was written to its standard input and its main
    // thread sleeps, as in a wait for more (true), or until `timeout` has passed (false).
    bool WaitUntilInputTaken(std::chrono::milliseconds timeout);
    // Closes the reading end of the output pipe, as a reader that goes away.
    void CloseOutput();
    // Reads what has come until standard error holds `text` (true) or the child has closed
    // it or `timeout` has passed (false).
    bool WaitForError(std::string_view text, std::chrono::milliseconds timeout);
    void Signal(int signal);
    // Sends `signal` to one of the child's threads other than its first that does not block
    // it, so that no wait of the first is cut short by it; false when the child has no such
    // thread.
    bool SignalOtherThread(int signal);
    // Lets a suspended error terminal take the child's writes.
    void Resume();
    // True while the child has not ended.
    bool Running();
    // Reads everything to the end and waits for the child; a child still running after
    // `timeout` is killed and reported with exit_status -1 and timed_out.
    ProgramResult Wait(std::chrono::milliseconds timeout = std::chrono::seconds(60));
    // After Wait: the child could not give up its root rights (drop_rights), and ran nothing.
    bool CouldNotDropRights() const { return could_not_drop_; }

    int TermSignal() const { return term_signal_; }  // the signal that ended it, or 0
    const std::string& Error() const { return result_.err; }
    const std::string& Output() const { return result_.out; }

private:
    // Reads what the open pipes hold, waiting at most `wait`; false when all are closed.
    bool Pump(std::chrono::milliseconds wait);

    pid_t pid_ = -1;
    int input_ = -1, output_ = -1, error_ = -1;
    int suspended_terminal_ = -1;  // the child's end of a suspended error terminal
    std::string output_name_;      // the capture file when the output is not a pipe
    std::string capture_dir_;
    std::string user_dir_;  // the TMPDIR of a child that gives up its rights
    ProgramResult result_;
    int term_signal_ = 0;
    bool waited_ = false;
    bool drop_rights_ = false;
    bool could_not_drop_ = false;
};

}  // namespace testing_support
