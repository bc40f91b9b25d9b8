// While it lives, the signals that ask a program to end (SIGINT, SIGTERM, SIGHUP; on Windows
// SIGINT, SIGBREAK and SIGTERM) make a stop request instead, and a second one ends the program
// at once. A signal that the program was started with ignored (as by nohup) stays ignored; at
// the end each signal gets back the action it had before. A write to a pipe whose reader has
// gone fails with EPIPE instead of raising SIGPIPE. Before the second one ends the program, it
// removes the files registered with RemovedOnSecondSignal.
#pragma once

#include <string>

#include "shell/run/stop_request.h"

class StopSignals {
public:
    explicit StopSignals(StopRequest& request);
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;
};

// While it lives, the file of `name` (UTF-8) is removed by a second stop signal before that
// ends the program: the new file of a destination replaced at commit. The registry is a fixed
// table that the signal handler reads without locks or allocations; when it is full the file
// is left to be found by the next run, as after a kill.
class RemovedOnSecondSignal {
public:
    static constexpr int kFiles = 256;

    explicit RemovedOnSecondSignal(const std::string& name);
    ~RemovedOnSecondSignal();
    RemovedOnSecondSignal(const RemovedOnSecondSignal&) = delete;
    RemovedOnSecondSignal& operator=(const RemovedOnSecondSignal&) = delete;

    // Whether the file is in the table.
    bool Registered() const { return slot_ >= 0; }

private:
    int slot_ = -1;
};

// What the second signal does before it ends the program: removes every registered file.
// Async-signal-safe; for the tests.
void RemoveFilesOfSecondSignal();
