// What s12conv says: each line after the program's name (a batch's job after its source's too),
// names quoted as messages quote them and the standard streams by their names, the reason of
// an error by its kind, the hint after a usage error, and the help on standard output.
#include "shell/console/reporter.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>

#include "shell/run/quoted_name.h"

namespace {

using s12conv::Reporter;

TEST(Reporter, EveryLineAfterTheProgramsNameAndAJobsAfterItsSource) {
    std::ostringstream out, err, job;
    // Messages go to the second stream; the first takes only what Out writes, as the last check
    // shows.
    const Reporter report(out, err);
    report.Line("converted 3 blocks");
    EXPECT_EQ(report.Failure("a.s12", "no such file"), s12conv::kExitFailure);
    // The labelled reporter writes to the stream it is given, so its line must turn up in job
    // while err keeps just the two lines from before.
    const Reporter labelled = report.Labelled(job, "b.s12");
    labelled.Line("interrupted: b.txt holds 2 blocks");
    EXPECT_EQ(labelled.Prefix(), "s12conv: b.s12: ");
    EXPECT_EQ(err.str(), "s12conv: converted 3 blocks\ns12conv: a.s12: no such file\n");
    EXPECT_EQ(job.str(), "s12conv: b.s12: interrupted: b.txt holds 2 blocks\n");
    EXPECT_EQ(report.UsageError("missing SOURCE"), s12conv::kExitUsage);
    // err already holds two lines, so the comparison starts at the last "s12conv: missing" and
    // runs to the end: the hint has to be the final line, without a prefix.
    EXPECT_EQ(err.str().substr(err.str().rfind("s12conv: missing")),
              "s12conv: missing SOURCE\nTry 's12conv --help' for more information.\n");
    // Out adds neither prefix nor newline; the text carries its own.
    report.Out("Usage: s12conv\n");
    EXPECT_EQ(out.str(), "Usage: s12conv\n");
}

TEST(Reporter, AnErrorIsSaidByItsKind) {
    // The name carries a terminal escape sequence, ESC [2J, which would clear the screen if it
    // were printed raw.
    const std::string odd = "a\x1b[2J.s12";
    const struct {
        const char* what;
        std::function<void(const Reporter&)> say;
        std::string line;
    } cases[] = {
        {"a file's failure, its name quoted",
         [&](const Reporter& r) { r.Error(IoError(ErrnoCode(EIO), "read", odd), "x"); },
         "s12conv: " + QuotedName(odd) + ": read: " + std::generic_category().message(EIO)},
        {"a standard stream by its name",
         [](const Reporter& r) {
             // The label "x" is absent from the expected line: an IoError's own name takes its
             // place, and a label counts only for errors that name no file.
             r.Error(IoError(ErrnoCode(EPIPE), "write", "standard output"), "x");
         },
         "s12conv: standard output: write: " + std::generic_category().message(EPIPE)},
        {"a name's check, without an operation",
         [](const Reporter& r) { r.Error(IoError(ErrnoCode(ENOENT), "", "m.s12"), "x"); },
         "s12conv: m.s12: " + std::generic_category().message(ENOENT)},
        {"no memory, under the label",
         [](const Reporter& r) { r.Error(std::bad_alloc(), "a.s12"); },
         "s12conv: a.s12: out of memory"},
        {"any other error, without a label",
         [](const Reporter& r) { r.Error(std::runtime_error("broke"), ""); }, "s12conv: broke"},
    };
    for (const auto& c : cases) {
        std::ostringstream err;
        // A fresh stream for each case, so the comparison also fails if an error prints a second
        // line.
        c.say(Reporter(err));
        EXPECT_EQ(err.str(), c.line + "\n") << c.what;
    }
}

TEST(Reporter, TheStandardStreamsAreNamedAndOtherNamesQuoted) {
    EXPECT_EQ(s12conv::SourceLabel("-"), "standard input");
    EXPECT_EQ(s12conv::DestLabel("-"), "standard output");
    EXPECT_EQ(s12conv::SourceLabel("a b.s12"), QuotedName("a b.s12"));
    EXPECT_EQ(s12conv::DestLabel("\xff.txt"), QuotedName("\xff.txt"));
    // Byte 0xFF never occurs in UTF-8. Without this check the line above would also pass if
    // QuotedName returned its input unchanged.
    EXPECT_NE(QuotedName("\xff.txt"), "\xff.txt");
}

}  // namespace
