#include "shell/console/stop_signals.h"

#include <csignal>

namespace {

// The request that the handler makes; one StopSignals at a time.
StopRequest* requested = nullptr;

#if defined(_WIN32)
constexpr int kStopSignals[] = {SIGINT, SIGBREAK, SIGTERM};
#else
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
#endif

extern "C" void OnStopSignal(int signal) {
    if (requested->Requested()) {  // the second: end now, as the signal would have
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    requested->Request(signal);
#if defined(_WIN32)
    std::signal(signal, OnStopSignal);  // Windows resets the handler before calling it
#endif
}

}  // namespace

#if defined(_WIN32)

StopSignals::StopSignals(StopRequest& request) {
    requested = &request;
    for (int signal : kStopSignals) std::signal(signal, OnStopSignal);
}

StopSignals::~StopSignals() {
    for (int signal : kStopSignals) std::signal(signal, SIG_DFL);
    requested = nullptr;
}

#else

StopSignals::StopSignals(StopRequest& request) {
    requested = &request;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a wait for input ends with EINTR
    for (int signal : kStopSignals) sigaction(signal, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
}

StopSignals::~StopSignals() {
    for (int signal : kStopSignals) std::signal(signal, SIG_DFL);
    std::signal(SIGPIPE, SIG_DFL);
    requested = nullptr;
}

#endif
