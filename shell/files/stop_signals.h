// While it lives, the signals that ask a program to end (SIGINT, SIGTERM, SIGHUP; on Windows
// SIGINT, SIGBREAK and SIGTERM) make a stop request instead, and a second one ends the program
// at once. A signal that the program was started with ignored (as by nohup) stays ignored; at
// the end each signal gets back the action it had before. A write to a pipe whose reader has
// gone fails with EPIPE instead of raising SIGPIPE.
#pragma once

#include "shell/run/stop_request.h"

class StopSignals {
public:
    explicit StopSignals(StopRequest& request);
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;
};
