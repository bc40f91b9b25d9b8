#include "shell/files/stop_signals.h"

#include <csignal>
#include <cstddef>

namespace {

// The request that the handler makes; one StopSignals at a time.
StopRequest* requested = nullptr;

#if defined(_WIN32)
constexpr int kStopSignals[] = {SIGINT, SIGBREAK, SIGTERM};
#else
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
#endif
constexpr std::size_t kSignalCount = sizeof kStopSignals / sizeof kStopSignals[0];

// Whether the handler was installed on each signal, in place of the action kept in `previous`.
bool installed[kSignalCount] = {};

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

namespace {
void (*previous[kSignalCount])(int) = {};
}  // namespace

StopSignals::StopSignals(StopRequest& request) {
    requested = &request;
    for (std::size_t i = 0; i < kSignalCount; ++i) {
        // The only way to learn a signal's handler is to set another one.
        previous[i] = std::signal(kStopSignals[i], OnStopSignal);
        installed[i] = previous[i] != SIG_ERR && previous[i] != SIG_IGN;
        if (previous[i] == SIG_IGN) std::signal(kStopSignals[i], SIG_IGN);
    }
}

StopSignals::~StopSignals() {
    for (std::size_t i = 0; i < kSignalCount; ++i) {
        if (installed[i]) std::signal(kStopSignals[i], previous[i]);
        installed[i] = false;
    }
    requested = nullptr;
}

#else

namespace {
struct sigaction previous[kSignalCount];
void (*previous_broken_pipe)(int) = SIG_DFL;
}  // namespace

StopSignals::StopSignals(StopRequest& request) {
    requested = &request;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a wait for input ends with EINTR
    for (std::size_t i = 0; i < kSignalCount; ++i) {
        installed[i] = false;
        if (sigaction(kStopSignals[i], nullptr, &previous[i]) != 0) continue;
        const bool ignored =
            (previous[i].sa_flags & SA_SIGINFO) == 0 && previous[i].sa_handler == SIG_IGN;
        if (ignored) continue;
        installed[i] = sigaction(kStopSignals[i], &action, nullptr) == 0;
    }
    previous_broken_pipe = std::signal(SIGPIPE, SIG_IGN);
}

StopSignals::~StopSignals() {
    for (std::size_t i = 0; i < kSignalCount; ++i) {
        if (installed[i]) sigaction(kStopSignals[i], &previous[i], nullptr);
        installed[i] = false;
    }
    if (previous_broken_pipe != SIG_ERR) std::signal(SIGPIPE, previous_broken_pipe);
    requested = nullptr;
}

#endif
