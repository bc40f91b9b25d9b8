// s12conv in pipelines, through real pipes: '-' as the source (standard input read as a
// stream), '-' as the destination (standard output), a reader that goes away, the table on a
// terminal; and CSV the same through a file, a batch and a pipeline.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/run/run_outcome.h"
#include "support/child_process.h"
#include "support/program_runner.h"
#include "support/test_support.h"

namespace {

using testing_support::ChildProcess;
using testing_support::ChildSettings;
using testing_support::ProgramResult;
using testing_support::ReadFile;
using testing_support::RunProgram;
using testing_support::TempDir;

// Takes the success words from run_text and closes with a newline, so a check for kDone + summary
// passes only if the summary starts on the very next line.
const std::string kDone = std::string("s12conv: ") + run_text::kDone + "\n";

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Makes a source with S12GEN_PATH and returns its path. The name is built from type and blocks
// alone, as in "803-5.s12", so a second call in the same directory that differs only in `extra`
// writes to the same path.
std::string Generated(const TempDir& dir, const std::string& type, int blocks, int extra) {
    const std::string name = dir / (type + "-" + std::to_string(blocks) + ".s12");
    const ProgramResult made = RunProgram(
        S12GEN_PATH,
        {type, name, "--blocks", std::to_string(blocks), "--extra", std::to_string(extra)});
    // EXPECT, as ASSERT can't be used in a function that returns a value; after a failure the path
    // is still returned and the caller's checks run as well.
    EXPECT_EQ(made.exit_status, 0) << made.err;
    return name;
}

// The conversion of the file by name, as the reference.
std::string ByName(const std::vector<std::string>& options, const std::string& source,
                   const std::string& dest) {
    // The options must come before the source and destination, which are the last two arguments:
    // {"803", "--table"} gives -q 803 --table SOURCE DEST.
    std::vector<std::string> arguments = {"-q"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.insert(arguments.end(), {source, dest});
    EXPECT_EQ(RunProgram(S12CONV_PATH, arguments).exit_status, 0);
    return ReadFile(dest);
}

// Feeds `bytes` to the child's standard input in pieces of `piece` bytes.
void Feed(ChildProcess& child, const std::string& bytes, std::size_t piece) {
    // `piece` must be above zero or the loop never ends. The last piece may be shorter, as substr
    // stops at the end: 614477 bytes in pieces of 1000 make 614 full writes and one of 477. Empty
    // input goes straight to the close.
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        child.Write(std::string_view(bytes).substr(at, piece));
    }
    // Gives the child its end of input; without it a child reading to the end of the stream would
    // keep waiting, and so would the caller's Wait().
    child.CloseInput();
}

TEST(S12convStreams, StandardInputToAFileAndToStandardOutput) {
    TempDir dir;
    struct Case {
        std::vector<std::string> options;
        std::string type;
        int blocks, extra;
        std::string summary;
    };
    // A type 800 block gives 34 records (300 blocks, 10200) and a type 803 block 100 entries in
    // 1600 bytes. So 1599 extra bytes are the longest tail that is still no block, and 0 blocks
    // with 10 bytes is a run that converts nothing yet succeeds. Some summaries stop early because
    // they are matched as part of the text.
    const Case cases[] = {
        {{"800"}, "800", 300, 77, "s12conv: converted 300 blocks, 10200 call records"},
        {{"803", "--table"},
         "803",
         5,
         1599,
         "s12conv: converted 5 blocks, 500 meter entries; 1599 bytes after the last whole block "
         "not read\n"},
        {{"--csv", "800"},
         "800",
         3,
         0,
         "s12conv: converted 3 blocks, 102 call records (8 filler records left out); 0 bytes "
         "after the last whole block not read\n"},
        {{"803"}, "803", 0, 10, "s12conv: converted 0 blocks, 0 meter entries; 10 bytes"},
    };
    for (const Case& c : cases) {
        const std::string source = Generated(dir, c.type, c.blocks, c.extra);
        const std::string reference = ByName(c.options, source, dir / "reference.txt");
        const std::string bytes = ReadFile(source);
        for (const bool to_output : {false, true}) {
            std::vector<std::string> arguments = c.options;
            arguments.insert(arguments.end(), {"-", to_output ? "-" : "out.txt"});
            ChildSettings settings;
            // Makes the relative "out.txt" land in the temporary directory, where the check below
            // reads it.
            settings.working_dir = dir.Path();
            settings.input_pipe = true;
            settings.output_pipe = to_output;
            ChildProcess child(S12CONV_PATH, arguments, settings);
            // Pieces of 1000 bytes are shorter than a block of either type, so blocks arrive split
            // over several writes and have to be put together again.
            Feed(child, bytes, 1000);
            const ProgramResult result = child.Wait();
            const std::string where = c.options[0] + (to_output ? " - -" : " - out.txt");
            EXPECT_EQ(result.exit_status, 0) << where << ": " << result.err;
            EXPECT_EQ(to_output ? result.out : ReadFile(dir / "out.txt"), reference) << where;
            // The summary is looked for on standard error for both destinations; with "-" the
            // output must equal the reference, so no message may mix with the table.
            EXPECT_TRUE(Contains(result.err, kDone + c.summary)) << where << ": " << result.err;
        }
    }
}

TEST(S12convStreams, AFileToStandardOutputThatIsAPipeOrATerminal) {
    TempDir dir;
    const std::string source = Generated(dir, "800", 40, 5);
    const std::string reference = ByName({"800"}, source, dir / "reference.txt");
    {
        ChildSettings settings;
        settings.output_pipe = true;
        ChildProcess child(S12CONV_PATH, {"800", source, "-"}, settings);
        const ProgramResult result = child.Wait();
        EXPECT_EQ(result.exit_status, 0) << result.err;
        EXPECT_EQ(result.out, reference);
        EXPECT_TRUE(Contains(result.err, kDone)) << result.err;
    }
    {  // On a terminal the table stands alone: no success line, no progress under it. (A
       // locale of single bytes: the bytes as asked.)
        ChildSettings settings;
        settings.output_terminal = true;
        settings.error_terminal = true;
        settings.environment = {"LC_ALL=C"};
        ChildProcess child(S12CONV_PATH, {"800", source, "-"}, settings);
        const ProgramResult result = child.Wait();
        EXPECT_EQ(result.exit_status, 0) << result.err;
        EXPECT_EQ(result.out, reference);
        EXPECT_EQ(result.err, "");
    }
}

TEST(S12convStreams, AReaderThatGoesAwayEndsTheRunWithAMessage) {
    TempDir dir;
    // 3000 blocks of 1600 bytes are 4.8 million bytes, enough that the child still has output to
    // write once the reader is gone.
    const std::string source = Generated(dir, "803", 3000, 0);
    for (const std::string& input : {source, std::string("-")}) {
        ChildSettings settings;
        settings.input_pipe = input == "-";
        settings.output_pipe = true;
        ChildProcess child(S12CONV_PATH, {"803", input, "-"}, settings);
        // Closed before any input is fed, so a child reading standard input has no reader from its
        // first write on.
        child.CloseOutput();
        if (input == "-") Feed(child, ReadFile(source), 65536);
        const ProgramResult result = child.Wait();
        // Writing to a pipe without a reader raises SIGPIPE, which by default kills the process;
        // zero here shows that the child ended by itself, with a status and a message.
        EXPECT_EQ(child.TermSignal(), 0) << input;
        EXPECT_EQ(result.exit_status, 1) << input;
        EXPECT_EQ(result.err, std::string("s12conv: ") + run_text::kFailed +
                                  "\ns12conv: standard output: write: Broken pipe: the program "
                                  "reading it has ended\n")
            << input;
    }
}

TEST(S12convStreams, TheProgressLineOfAStreamShowsTheBytesRead) {
    TempDir dir;
    ChildSettings settings;
    settings.working_dir = dir.Path();
    settings.input_pipe = true;
    settings.error_terminal = true;
    ChildProcess child(S12CONV_PATH, {"803", "-", "out.txt"}, settings);
    // Three blocks and 7 bytes, 4807 in all, fit in one piece of 5000. The first progress line is
    // still expected at 1600, one block, and not at the size of the write.
    Feed(child, std::string(1600 * 3 + 7, '\xF0'), 5000);
    const ProgramResult result = child.Wait();
    EXPECT_EQ(result.exit_status, 0) << result.err;
    // rfind with position 0 can match only at the start, so this is a prefix test: the progress
    // line must be the first thing on the terminal.
    EXPECT_EQ(result.err.rfind("\rs12conv: 1600 bytes read", 0), 0u) << result.err;
    EXPECT_TRUE(Contains(result.err, "converted 3 blocks, 300 meter entries; 7 bytes after"))
        << result.err;
}

TEST(S12convStreams, StandardInputNeedsADestination) {
    const ProgramResult result = RunProgram(S12CONV_PATH, {"800", "-"});
    // Status 2 marks a command line that is refused, apart from the 1 of a run that fails while
    // writing.
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_TRUE(Contains(result.err, "missing DEST")) << result.err;
}

}  // namespace
