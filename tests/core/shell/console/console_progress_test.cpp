// The progress bar of s12conv: what it draws, when it redraws, how it is cleared, and that a
// message of the run starts on a clean line.
#include "shell/console/console_progress.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>

#include "calls/call_converter.h"
#include "shell/console/console_host.h"
#include "shell/files/file_layers.h"
#include "shell/run/conversion_run.h"
#include "shell/run/file_layer.h"
#include "support/test_support.h"

namespace {

using s12conv::ConsoleHost;
using s12conv::ConsoleProgress;
using std::chrono::milliseconds;

// One draw of the full-width bar, 40 places between the brackets: Bar(10, " 25") has 10 hashes and
// 30 blanks. The caller pads the percentage to three characters, and hashes must lie between 0 and
// 40, since a negative count would turn into a huge size.
std::string Bar(int hashes, const char* percent) {
    return "\rs12conv: [" + std::string(static_cast<std::size_t>(hashes), '#') +
           std::string(static_cast<std::size_t>(40 - hashes), ' ') + "] " + percent + "%";
}

// Built by appending: GCC 12 warns falsely (-Wrestrict) about "\r" + std::string(...).
const std::string kCleared = std::string("\r").append(56, ' ').append("\r");

// Counts the bars drawn. Clearing also writes a carriage return, but blanks follow it and not the
// opening of a bar, so it is not counted.
std::size_t Draws(const std::string& text) {
    std::size_t count = 0;
    // The next search starts one character after the last match, so the same bar is not found
    // twice.
    for (std::size_t at = text.find("\rs12conv: ["); at != std::string::npos;
         at = text.find("\rs12conv: [", at + 1)) {
        ++count;
    }
    return count;
}

TEST(ConsoleProgress, DrawsThePercentageOfTheBlocks) {
    std::ostringstream out;
    // An interval of 0 lets each new percentage be drawn at once, so the result does not depend on
    // how fast the test runs.
    ConsoleProgress progress(out, milliseconds(0));
    progress.SetMax(4);
    for (int k = 1; k <= 4; ++k) progress.SetPosition(static_cast<std::uint64_t>(k));
    EXPECT_EQ(out.str(), Bar(10, " 25") + Bar(20, " 50") + Bar(30, " 75") + Bar(40, "100"));
    progress.Clear();
    // Looks at the tail alone: the four bars are still in front of it in the stream.
    EXPECT_EQ(out.str().substr(out.str().size() - kCleared.size()), kCleared);
    const std::size_t size = out.str().size();
    progress.Clear();  // nothing shown any more: nothing to clear
    EXPECT_EQ(out.str().size(), size);
}

TEST(ConsoleProgress, RedrawsOnlyWhenThePercentageChangesAndNotTooOften) {
    struct Case {
        const char* name;
        std::uint64_t max;
        milliseconds interval;
        std::size_t draws;
    };
    // With 1000 blocks, block 1 is 0% and is drawn, and then 1 to 100 follow, which makes 101
    // draws. With 3 blocks the percentages are 33, 66 and 100, so each block draws.
    const Case cases[] = {
        {"0% at block 1, then every new percent", 1000, milliseconds(0), 101},
        {"fewer blocks than percents", 3, milliseconds(0), 3},
        {"the first at once, the next not within an hour", 1000, std::chrono::hours(1), 1},
        {"no block", 0, milliseconds(0), 0},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        ConsoleProgress progress(out, c.interval);
        progress.SetMax(c.max);
        for (std::uint64_t k = 1; k <= c.max; ++k) progress.SetPosition(k);
        EXPECT_EQ(Draws(out.str()), c.draws) << c.name;
    }
}

TEST(ConsoleProgress, TheLineIsNarrowerThanTheTerminal) {
    struct Case {
        int columns;
        std::string full;  // the line at 100%
    };
    // The line takes at most one column less than the terminal has. The full line is 10 + 40 + 6 =
    // 56 characters and needs 57 columns; at 56 one hash goes, and at 21 four are left (10 + 4 + 6
    // = 20). Below that the percentage stands alone with its 13 characters, and at 13 columns
    // nothing is drawn.
    const Case cases[] = {
        {120, "s12conv: [" + std::string(40, '#') + "] 100%"},
        {57, "s12conv: [" + std::string(40, '#') + "] 100%"},
        {56, "s12conv: [" + std::string(39, '#') + "] 100%"},
        {21, "s12conv: [####] 100%"},
        {20, "s12conv: 100%"},
        {14, "s12conv: 100%"},
        {13, ""},
        {0, ""},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        ConsoleProgress progress(out, milliseconds(0), c.columns);
        // One block of one is 100% at the first position, so a single draw shows the widest line.
        progress.SetMax(1);
        progress.SetPosition(1);
        EXPECT_EQ(out.str(), c.full.empty() ? "" : "\r" + c.full) << c.columns;
        progress.Clear();
        // Where nothing was drawn the stream is empty, and substr from position 1 would throw.
        if (!c.full.empty()) {
            // Past the carriage return and the line, what is left is the clearing: as many blanks
            // as the line had characters, between two carriage returns.
            EXPECT_EQ(out.str().substr(1 + c.full.size()),
                      std::string("\r").append(c.full.size(), ' ').append("\r"));
        }
    }
}

TEST(ConsoleProgress, AStreamShowsTheBytesRead) {
    std::ostringstream out;
    ConsoleProgress progress(out, milliseconds(0));
    progress.SetBytesRead(2048);
    // Five and a half times 1048576 bytes, shown as 5.5 MiB. That line has 21 characters and the
    // one before it 24, hence three blanks after it and 24 in the clearing.
    progress.SetBytesRead(5 * 1048576 + 1048576 / 2);
    progress.Clear();
    // The shorter line covers the rest of the longer one with blanks.
    EXPECT_EQ(out.str(), "\rs12conv: 2048 bytes read\rs12conv: 5.5 MiB read   \r" +
                             std::string(24, ' ') + "\r");
}

TEST(ConsoleProgress, NothingToClearWhenNothingWasDrawn) {
    std::ostringstream out;
    ConsoleProgress progress(out);
    // No blocks, so there is no percentage to draw.
    progress.SetMax(0);
    progress.Clear();
    EXPECT_EQ(out.str(), "");
}

TEST(ConsoleProgress, TheRunsMessagesStartOnACleanLine) {
    // Done before the first CallConverter is made in the loop.
    calls::InitCallConverter();
    testing_support::TempDir dir;
    // Two whole blocks of 2048 bytes, which give the positions 50% and 100%.
    testing_support::WriteFile(dir / "in.s12", std::string(2 * 2048, '\xFF'));
    // The second destination lies in a folder that does not exist, so that run fails before it
    // converts a block.
    for (const char* dest : {"out.txt", "missing/out.txt"}) {
        std::ostringstream err;
        ConsoleProgress progress(err, milliseconds(0));
        // The bar and the reporter write to the same stream, so its text shows the order of bars,
        // clearing and messages.
        ConsoleHost host(dir / "in.s12", dir / dest, {}, s12conv::Reporter(err), &progress);
        calls::CallConverter converter;
        RunConversion(host, converter, HostFileLayer());
        const std::string text = err.str();
        if (std::string(dest) == "out.txt") {
            EXPECT_EQ(text, Bar(20, " 50") + Bar(40, "100") + kCleared +
                                "s12conv: " + run_text::kDone + "\n");
        } else {  // ended by the destination check, before the gauge was set
            EXPECT_EQ(text.find('\r'), std::string::npos) << text;
        }
    }
}

}  // namespace
