/*
 * Fills closed standard descriptors at startup, noting them in was_closed for later queries, and
 * turns two fatal write signals into ordinary write errors.
 */
#include "shell/process/standard_descriptors.h"

#include <atomic>

#if !defined(_WIN32)
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#endif

namespace {

std::atomic<bool> was_closed[3] = {false, false, false};

}  // namespace

void OpenClosedStandardDescriptors() {
#if !defined(_WIN32)
    for (int fd = 0; fd <= 2; ++fd) {
        // Only EBADF means closed; on any other result the descriptor is left as it is.
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // Set before the open, so it stays true even if the null device cannot be opened.
        was_closed[fd] = true;
        // The lowest free descriptor is `fd` itself: the lower ones are open by now.
        const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd) ::close(opened);
    }
#endif
}

bool StandardDescriptorWasClosed(int fd) {
    return fd >= 0 && fd <= 2 && was_closed[fd];
}

void IgnoreBrokenPipes() {
#if !defined(_WIN32)
    std::signal(SIGPIPE, SIG_IGN);
#endif
}

void IgnoreFileSizeLimitSignal() {
#if !defined(_WIN32)
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}
