// What s12conv prints, whoever calls it: names quoted so that none forges a line or sends
// control sequences to the terminal, a progress bar no wider than the terminal, failures reported
// with --quiet too, an output that cannot be written, and a start without standard
// descriptors.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "shell/run/run_outcome.h"
#include "support/child_process.h"
#include "support/own_terminal.h"
#include "support/program_runner.h"
#include "support/test_support.h"

namespace {

using testing_support::ChildProcess;
using testing_support::ChildSettings;
using testing_support::ProgramResult;
using testing_support::ReadFile;
using testing_support::RunProgram;
using testing_support::TempDir;
using testing_support::WriteFile;

const std::string kSourceWrong = std::string("s12conv: ") + run_text::kSourceNameWrong + "\n";

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

TEST(S12convConsole, NamesWithControlCharactersOrInvalidUtf8AreQuoted) {
    struct Case {
        std::string name;
        std::string shown;
    };
    const Case cases[] = {
        {"x\ns12conv: Ура Переконвертировали !!!",
         "'x'$'\\n''s12conv: Ура Переконвертировали !!!'"},
        {"\x1b[31mred.s12", "''$'\\033''[31mred.s12'"},
        {"bad\xff.s12", "'bad'$'\\377''.s12'"},
        {"my file.s12", "my file.s12"},
        {"it's.s12", "it's.s12"},
        {"", "''"},
        {"Звонки_март.s12", "Звонки_март.s12"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        const ProgramResult result =
            RunProgram(S12CONV_PATH, {"800", c.name, "out.txt"}, dir.Path());
        EXPECT_EQ(result.exit_status, 1);
        EXPECT_EQ(result.err, kSourceWrong + "s12conv: " + c.shown + ": no such file\n") << c.shown;
    }
    // In a batch, the outcome line names the file the same way.
    WriteFile(dir / "a\rb.s12", std::string(2048, '\xF1'));
    const ProgramResult batch =
        RunProgram(S12CONV_PATH, {"-q", "800", "--each", "a\rb.s12", "\x7f"}, dir.Path());
    EXPECT_EQ(batch.exit_status, 1);
    EXPECT_EQ(
        Lines(batch.err),
        (std::vector<std::string>{"s12conv: ''$'\\177': " + std::string(run_text::kSourceNameWrong),
                                  "s12conv: ''$'\\177': no such file"}));
    ASSERT_EQ(
        RunProgram(S12CONV_PATH, {"-q", "800", "a\rb.s12", "single.txt"}, dir.Path()).exit_status,
        0);
    EXPECT_EQ(ReadFile(dir / "a\rb.txt"), ReadFile(dir / "single.txt"));
}

TEST(S12convConsole, TheProgressBarFitsTheTerminal) {
    TempDir dir;
    WriteFile(dir / "in.s12", std::string(2048 * 200, '\xF1'));
    for (const unsigned short columns : {40, 80, 20, 10}) {
        ChildSettings settings;
        settings.working_dir = dir.Path();
        settings.error_terminal = true;
        settings.columns = columns;
        ChildProcess child(S12CONV_PATH, {"800", "in.s12", "out.txt"}, settings);
        const ProgramResult result = child.Wait();
        EXPECT_EQ(result.exit_status, 0) << columns;
        // Every piece between two carriage returns, the drawn lines, is narrower than the
        // terminal; the lines after it are the run's messages.
        std::size_t drawn = 0;
        const std::size_t last = result.err.rfind('\r');
        const std::string bars = last == std::string::npos ? "" : result.err.substr(0, last);
        for (std::size_t start = 0, end; start < bars.size(); start = end + 1) {
            end = bars.find('\r', start);
            if (end == std::string::npos) end = bars.size();
            EXPECT_LT(end - start, columns) << columns << ": " << bars.substr(start, end - start);
            drawn += end > start ? 1 : 0;
        }
        EXPECT_EQ(drawn > 0, columns >= 14) << columns << ": " << result.err;
        if (columns == 40) {  // the first draw, block 1 of 200
            EXPECT_EQ(result.err.rfind("\rs12conv: [" + std::string(23, ' ') + "]   0%", 0), 0u)
                << result.err;
        }
    }
}

TEST(S12convConsole, QuietKeepsTheMessagesOfAFailedRun) {
    TempDir dir;
    WriteFile(dir / "in.s12", std::string(2048, '\xF1'));
    const testing_support::OwnTerminal terminal;  // a device of the test's own
    struct Case {
        std::vector<std::string> arguments;
        std::string err;
        int status = 1;
    };
    const Case cases[] = {
        {{"-q", "800", "none.s12", "out.txt"}, kSourceWrong + "s12conv: none.s12: no such file\n"},
        {{"800", "--quiet", "in.s12", terminal.DeviceName()},
         std::string("s12conv: ") + run_text::kDestNameWrong +
             "\ns12conv: " + terminal.DeviceName() + ": create: is a character device\n"},
        {{"-q", "800", "-t", "in.s12", "in.s12"},
         "s12conv: target folder in.s12: is not a folder\n"
         "Try 's12conv --help' for more information.\n",
         2},
    };
    for (const Case& c : cases) {
        const ProgramResult result = RunProgram(S12CONV_PATH, c.arguments, dir.Path());
        EXPECT_EQ(result.exit_status, c.status) << c.err;
        EXPECT_EQ(result.err, c.err);
    }
    // A write that the system refuses: the file may not grow past 100 bytes.
    const ProgramResult failed = testing_support::RunWithFileSizeLimit(
        S12CONV_PATH, {"800", "--quiet", "in.s12", "out.txt"}, dir.Path(), 100);
    EXPECT_EQ(failed.exit_status, 1);
    EXPECT_EQ(failed.err, std::string("s12conv: ") + run_text::kFailed +
                              "\ns12conv: " + (dir / "out.txt") + ": write: File too large\n");
}

TEST(S12convConsole, AnOutputThatCannotBeWrittenIsAFailure) {
    TempDir dir;
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--version"}, std::vector<std::string>{"--help"}}) {
        // A file that may not grow past 10 bytes: the write fails, as on a full disk.
        ChildSettings settings;
        settings.output_file = dir / "out.txt";
        settings.file_size_limit = 10;
        ChildProcess child(S12CONV_PATH, arguments, settings);
        const ProgramResult result = child.Wait();
        EXPECT_EQ(result.exit_status, 1) << arguments[0];
        EXPECT_EQ(result.err, "s12conv: standard output: write error\n") << arguments[0];
    }
}

// Started without descriptors 0 to 2, s12conv gets the null device there: the destination
// does not become its standard error, and output to a closed standard output is no error.
TEST(S12convConsole, StartedWithClosedStandardDescriptors) {
    TempDir dir;
    WriteFile(dir / "in.s12", std::string(2048, '\xF1') + "xyz");
    ASSERT_EQ(
        RunProgram(S12CONV_PATH, {"-q", "800", "in.s12", "whole.txt"}, dir.Path()).exit_status, 0);
    struct Case {
        std::vector<int> closed;
        std::vector<std::string> arguments;
        int status;
    };
    const Case cases[] = {
        {{0, 1, 2}, {"800", "in.s12", "out.txt"}, 0},
        {{2}, {"800", "in.s12", "out.txt"}, 0},
        {{1, 2}, {"800", "none.s12", "out.txt"}, 1},
        {{1}, {"--version"}, 0},
    };
    for (const Case& c : cases) {
        ChildSettings settings;
        settings.working_dir = dir.Path();
        settings.closed = c.closed;
        ChildProcess child(S12CONV_PATH, c.arguments, settings);
        const ProgramResult result = child.Wait();
        EXPECT_EQ(result.exit_status, c.status) << c.arguments[0] << " " << c.closed.size();
        if (c.status == 0 && c.arguments[0] == "800") {
            EXPECT_EQ(ReadFile(dir / "out.txt"), ReadFile(dir / "whole.txt"));
        }
    }
}

// "-" for a standard stream that the program was started without is refused: the null device
// that fills its place is no stream to read from or to write into, and no destination is
// touched. The same for the answers, whose destination is standard output unless given.
TEST(S12convConsole, ADashForAClosedStandardStreamIsRefused) {
    TempDir dir;
    WriteFile(dir / "in.s12", std::string(2048, '\xF1'));
    const std::string kept = "an existing table\r\n";
    struct Case {
        int closed;
        std::vector<std::string> arguments;
        std::string said;
    };
    const Case cases[] = {
        {0, {"800", "-", "keep.txt"}, "s12conv: standard input is closed\n"},
        {0, {"800", "-", "-"}, "s12conv: standard input is closed\n"},
        {1, {"800", "in.s12", "-"}, "s12conv: standard output is closed\n"},
        {1, {"--csv", "800", "--totals", "in.s12"}, "s12conv: standard output is closed\n"},
        {0,
         {"--csv", "800", "--totals", "-", "in.s12", "-o", "keep.txt"},
         "s12conv: standard input is closed\n"},
        {0, {"--csv", "803", "--diff", "-", "in.s12"}, "s12conv: standard input is closed\n"},
    };
    for (const Case& c : cases) {
        WriteFile(dir / "keep.txt", kept);
        ChildSettings settings;
        settings.working_dir = dir.Path();
        settings.closed = {c.closed};
        ChildProcess child(S12CONV_PATH, c.arguments, settings);
        const ProgramResult result = child.Wait();
        EXPECT_EQ(result.exit_status, 1) << c.said;
        EXPECT_EQ(result.err, c.said);
        EXPECT_EQ(ReadFile(dir / "keep.txt"), kept) << c.said;
        EXPECT_FALSE(std::filesystem::exists(dir / "in.txt")) << c.said;
    }
}

}  // namespace
