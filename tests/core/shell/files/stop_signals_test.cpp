// The stop signals on POSIX, each in a child process of its own.
#include "shell/files/stop_signals.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "shell/run/stop_request.h"
#include "support/test_support.h"

namespace {

// While StopSignals lives, the first stop signal becomes a stop request and the program goes
// on; a second one ends it as the signal would have, even while a write waits.
TEST(StopSignals, TheFirstSignalRequestsAStopAndTheSecondEndsTheProgram) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::signal(signal, SIG_DFL);  // as from a terminal, whatever the test was given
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

// The second signal removes the files registered at that moment, and only those, before it
// ends the program.
TEST(StopSignals, TheSecondSignalRemovesTheRegisteredFilesFirst) {
    testing_support::TempDir dir;
    const std::string pending = dir / "pending", done = dir / "done", kept = dir / "kept";
    for (const std::string& name : {pending, done, kept}) testing_support::WriteFile(name, "x");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGTERM, SIG_DFL);  // as from a terminal, whatever the test was given
        StopRequest stop;
        const StopSignals signals(stop);
        { const RemovedOnSecondSignal finished(done); }  // no longer pending
        const RemovedOnSecondSignal registered(pending);
        if (!registered.Registered()) ::_exit(10);
        std::raise(SIGTERM);
        if (::access(pending.c_str(), F_OK) != 0) ::_exit(11);  // the first removes nothing
        std::raise(SIGTERM);
        ::_exit(20);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exited with " << WEXITSTATUS(status);
    EXPECT_NE(::access(pending.c_str(), F_OK), 0);
    EXPECT_EQ(::access(done.c_str(), F_OK), 0);
    EXPECT_EQ(::access(kept.c_str(), F_OK), 0);
}

// The dispositions that StopSignals found are back once it ends: the stop signals' own, and
// that of SIGPIPE, which it ignores meanwhile (a write into a pipe without a reader fails
// instead of ending the program); each of a default, an ignored and a handled one.
void Handler(int) {}

TEST(StopSignals, EndedTheyLeaveEveryDispositionAsTheyFoundIt) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const auto handler_of = [](int signal) {
            struct sigaction now {};
            ::sigaction(signal, nullptr, &now);
            return now.sa_handler;
        };
        int failed = 0;
        for (void (*before)(int) : {SIG_DFL, SIG_IGN, &Handler}) {
            ++failed;
            for (int signal : {SIGPIPE, SIGINT, SIGTERM, SIGHUP}) std::signal(signal, before);
            {
                StopRequest stop;
                const StopSignals signals(stop);
                if (handler_of(SIGPIPE) != SIG_IGN) ::_exit(failed);
                // An ignored stop signal stays ignored; any other is the stop's.
                if ((handler_of(SIGINT) == before) != (before == SIG_IGN)) ::_exit(10 + failed);
            }
            for (int signal : {SIGPIPE, SIGINT, SIGTERM, SIGHUP}) {
                if (handler_of(signal) != before) ::_exit(20 + failed);
            }
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1-3: SIGPIPE not ignored meanwhile, 11-13: a stop signal "
                                         "not taken, 21-23: a disposition not given back";
}

}  // namespace
