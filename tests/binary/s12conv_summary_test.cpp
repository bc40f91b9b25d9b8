// What s12conv prints around a conversion: the summary line after a successful run, and the
// progress bar on standard error only when that is a terminal (a pseudo-terminal here).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/run/run_outcome.h"
#include "support/program_runner.h"
#include "support/test_support.h"

namespace {

using testing_support::ProgramResult;
using testing_support::RunProgram;
using testing_support::RunWithTerminal;
using testing_support::TempDir;
using testing_support::WriteFile;

// The expected line takes its text from run_text::kDone instead of spelling it out, so a change of
// that wording does not break these tests.
const std::string kDone = std::string("s12conv: ") + run_text::kDone + "\n";

// A call-record block whose 34 records are all calls, and one whose records are all fillers.
std::string CallBlock() {
    // Eight zero bytes come first, then 34 records of 60 bytes: 8 + 34 * 60 = 2048, exactly one
    // block. A different length would shift the counts of blocks and of unread bytes below.
    std::string block(8, '\0');
    for (int n = 0; n < 34; ++n) block += std::string(55, '\xF1') + std::string(5, '\x00');
    return block;
}
const std::string kFillerBlock(2048, '\xFF');
// 1600 bytes are one block of type 803, counted as 100 entries of 16 bytes each.
const std::string kMeterBlock(1600, '\xF0');

TEST(S12convSummary, CountsBlocksRecordsFillersAndTheBytesNotRead) {
    struct Case {
        const char* name;
        std::vector<std::string> options;
        std::string source;
        std::string summary;
    };
    // Fillers are included in the count of call records: three whole blocks give 3 * 34 = 102, of
    // which the middle block's 34 are fillers. The cases also cover the singular "1 block" and "1
    // byte" against the plural used for zero.
    const Case cases[] = {
        {"calls and fillers, 7 bytes more",
         {"800"},
         CallBlock() + kFillerBlock + CallBlock() + "1234567",
         "converted 3 blocks, 102 call records (34 filler records); 7 bytes after the last "
         "whole block not read"},
        {"one block, one byte more",
         {"800"},
         CallBlock() + "x",
         "converted 1 block, 34 call records (0 filler records); 1 byte after the last whole "
         "block not read"},
        {"no whole block",
         {"800"},
         std::string(2047, '\xF1'),
         "converted 0 blocks, 0 call records (0 filler records); 2047 bytes after the last "
         "whole block not read"},
        {"empty",
         {"800"},
         "",
         "converted 0 blocks, 0 call records (0 filler records); 0 bytes "
         "after the last whole block not read"},
        {"meters, column layout",
         {"803"},
         kMeterBlock + kMeterBlock + std::string(1599, '\xF0'),
         "converted 2 blocks, 200 meter entries; 1599 bytes after the last whole block not "
         "read"},
        {"meters, table layout",
         {"803", "--table"},
         kMeterBlock,
         "converted 1 block, 100 meter entries; 0 bytes after the last whole block not read"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        // Each case overwrites the same source and destination, so the cases run one after
        // another.
        WriteFile(dir / "in.s12", c.source);
        std::vector<std::string> arguments = c.options;
        arguments.insert(arguments.end(), {"in.s12", "out.txt"});
        const ProgramResult result = RunProgram(S12CONV_PATH, arguments, dir.Path());
        EXPECT_EQ(result.exit_status, 0) << c.name << ": " << result.err;
        // Not a terminal: no progress bar, only the two lines.
        EXPECT_EQ(result.err, kDone + "s12conv: " + c.summary + "\n") << c.name;
        // The conversion goes to out.txt, so standard output has to stay empty.
        EXPECT_EQ(result.out, "") << c.name;
    }
}

TEST(S12convSummary, NoneWhenQuietOrWhenTheRunFails) {
    TempDir dir;
    WriteFile(dir / "in.s12", CallBlock());
    const ProgramResult quiet = RunProgram(S12CONV_PATH, {"-q", "800", "in.s12"}, dir.Path());
    EXPECT_EQ(quiet.exit_status, 0);
    EXPECT_EQ(quiet.err, "");
    // With files limited to 100 bytes, the text of 34 records does not fit and the write fails
    // part way.
    const ProgramResult failed = testing_support::RunWithFileSizeLimit(
        S12CONV_PATH, {"800", "in.s12", "out.txt"}, dir.Path(), 100);
    EXPECT_EQ(failed.exit_status, 1);
    EXPECT_NE(failed.err.find("write: File too large"), std::string::npos) << failed.err;
    EXPECT_EQ(failed.err.find("converted"), std::string::npos) << failed.err;
    // Standard error is no terminal here, so a carriage return would mean that a bar was drawn or
    // cleared.
    EXPECT_EQ(failed.err.find('\r'), std::string::npos) << failed.err;
}

TEST(S12convProgress, ShownOnATerminalAndClearedBeforeTheMessage) {
    TempDir dir;
    // Four blocks make the first position a round one: 1 of 4 is 25%, or 10 of the bar's 40
    // places.
    WriteFile(dir / "in.s12", CallBlock() + kFillerBlock + CallBlock() + CallBlock());
    const ProgramResult shown =
        RunWithTerminal(S12CONV_PATH, {"800", "in.s12", "out.txt"}, dir.Path());
    ASSERT_EQ(shown.exit_status, 0) << shown.err;
    // The first position is drawn at once: block 1 of 4.
    const std::string first_bar =
        "\rs12conv: [" + std::string(10, '#') + std::string(30, ' ') + "]  25%";
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(shown.err.rfind(first_bar, 0), 0u) << shown.err;
    // The blanks must cover the whole bar: 10 characters of "s12conv: [", 40 places and 6 of "]
    // 25%" make 56.
    const std::string cleared = "\r" + std::string(56, ' ') + "\r";
    const std::string end = cleared + kDone +
                            "s12conv: converted 4 blocks, 136 call records (34 filler records); "
                            "0 bytes after the last whole block not read\n";
    // Must stop the test when the output is too short, because the unsigned subtraction below
    // would wrap and substr would throw.
    ASSERT_GE(shown.err.size(), end.size());
    EXPECT_EQ(shown.err.substr(shown.err.size() - end.size()), end) << shown.err;

    // Quiet has to suppress the bar on a terminal too, not only the closing lines.
    const ProgramResult quiet =
        RunWithTerminal(S12CONV_PATH, {"-q", "800", "in.s12", "out.txt"}, dir.Path());
    EXPECT_EQ(quiet.exit_status, 0);
    EXPECT_EQ(quiet.err, "");
}

}  // namespace
