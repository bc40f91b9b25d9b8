#include "shell/files/stop_signals.h"

#include <atomic>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <new>

#if defined(_WIN32)
#include <windows.h>

#include "shell/files/win32_text.h"
#else
#include <unistd.h>
#endif

namespace {

#if defined(_WIN32)
using NameChar = wchar_t;
#else
using NameChar = char;
#endif

// A place in the table of files that the second signal removes. Its owner takes a free one,
// writes the name and makes it pending; the handler takes a pending one for good (the program
// is ending) before it reads the name, so that the name is never read while it is written.
enum SlotState : int { kFree, kFilling, kPending, kTaken };
struct PendingFile {
    std::atomic<int> state{kFree};
    NameChar* name = nullptr;  // owned by the place, kept for its next file; only its owner writes
    std::size_t capacity = 0;
};
static_assert(std::atomic<int>::is_always_lock_free);
PendingFile pending_files[RemovedOnSecondSignal::kFiles];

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
        RemoveFilesOfSecondSignal();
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

void RemoveFilesOfSecondSignal() {
    for (PendingFile& file : pending_files) {
        int pending = kPending;
        if (!file.state.compare_exchange_strong(pending, kTaken)) continue;
#if defined(_WIN32)
        ::DeleteFileW(file.name);
#else
        ::unlink(file.name);
#endif
    }
}

RemovedOnSecondSignal::RemovedOnSecondSignal(const std::string& name) {
#if defined(_WIN32)
    std::wstring text;
    if (!WideFromUtf8(name, text)) return;
#else
    const std::string& text = name;
#endif
    for (int i = 0; i < kFiles; ++i) {
        PendingFile& file = pending_files[i];
        int free = kFree;
        if (!file.state.compare_exchange_strong(free, kFilling)) continue;
        if (file.capacity < text.size() + 1) {
            delete[] file.name;
            file.name = nullptr;
            file.capacity = 0;
            file.name = new (std::nothrow) NameChar[text.size() + 1];
            if (file.name == nullptr) {
                file.state.store(kFree);
                return;
            }
            file.capacity = text.size() + 1;
        }
        std::memcpy(file.name, text.c_str(), (text.size() + 1) * sizeof(NameChar));
        file.state.store(kPending);
        slot_ = i;
        return;
    }
}

RemovedOnSecondSignal::~RemovedOnSecondSignal() {
    if (slot_ < 0) return;
    int pending = kPending;  // taken by the handler: the program is ending, the place stays
    pending_files[slot_].state.compare_exchange_strong(pending, kFree);
}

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
