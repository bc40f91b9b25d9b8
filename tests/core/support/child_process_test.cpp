// The tests' children: each starts with the signals as a program started from a terminal has
// them, whatever the test process was started with (a background job ignores SIGINT), then
// those the test asks to ignore; one that gives up its rights gets a TMPDIR it may write. POSIX.
#include "support/child_process.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <string>

#include "support/program_runner.h"

namespace {

using testing_support::ChildProcess;
using testing_support::ChildSettings;

// The signals that /proc says the program `grep` ran with ignored.
std::uint64_t IgnoredSignals(const ChildSettings& settings) {
    ChildProcess child("/bin/grep", {"^SigIgn:", "/proc/self/status"}, settings);
    const std::string out = child.Wait().out;
    EXPECT_EQ(out.rfind("SigIgn:", 0), 0u) << out;
    return std::stoull(out.substr(out.find_first_not_of(" \t", 7)), nullptr, 16);
}

std::uint64_t Bit(int signal) {
    return std::uint64_t{1} << (signal - 1);
}

TEST(ChildProcess, StartsWithTheStopSignalsAtTheirDefaultWhateverTheTestHas) {
    const int signals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};
    void (*before[4])(int) = {};
    for (int i = 0; i < 4; ++i) before[i] = std::signal(signals[i], SIG_IGN);
    const std::uint64_t ignored = IgnoredSignals({});
    ChildSettings nohup;
    nohup.ignored = {SIGHUP};
    const std::uint64_t ignored_asked = IgnoredSignals(nohup);
    for (int i = 0; i < 4; ++i) std::signal(signals[i], before[i]);
    for (const int signal : signals) EXPECT_EQ(ignored & Bit(signal), 0u) << signal;
    EXPECT_EQ(ignored_asked & Bit(SIGHUP), Bit(SIGHUP));
    EXPECT_EQ(ignored_asked & Bit(SIGINT), 0u);
}

TEST(ChildProcess, AChildWithoutRootRightsHasATemporaryFolderItMayWrite) {
    const auto result = testing_support::RunUnprivileged(
        "/bin/sh", {"-c", "test \"$(id -u)\" != 0 && touch \"$TMPDIR/made\" && echo made"});
    if (!result) GTEST_SKIP() << "running as root and cannot become the user nobody";
    EXPECT_EQ(result->exit_status, 0) << result->err;
    EXPECT_EQ(result->out, "made\n");
}

}  // namespace
