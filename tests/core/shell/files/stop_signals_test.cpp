// The stop signals on POSIX, each in a child process of its own.
#include "shell/files/stop_signals.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "shell/run/stop_request.h"

namespace {

// While StopSignals lives, the first stop signal becomes a stop request and the program goes
// on; a second one ends it as the signal would have, even while a write waits.
TEST(StopSignals, TheFirstSignalRequestsAStopAndTheSecondEndsTheProgram) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            StopRequest stop;
            const StopSignals signals(stop);
            std::raise(signal);
            if (stop.Signal() != signal) ::_exit(10);
            std::raise(signal);
            ::_exit(20);  // still alive after the second
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << signal << ": exited with " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), signal);
    }
}

}  // namespace
