// The warning of s12conv when a source looks like the other type: printed once, before the
// run's own lines, for a file, a large file on two threads, standard input and a batch's
// source; the conversion as asked and the exit status unchanged; none with --quiet, none for
// sources of the right type (several seeds, with and without bytes after the last block), and
// none for short or empty files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "binary/generated_source.h"
#include "printed_messages.h"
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
using testing_support::WriteFile;

const std::string kMeterWarning = "looks like a meter file (type 803); converted as 800\n";
const std::string kCallWarning =
    "looks like a call-record file (type 800), not a meter file; converted as 803\n";

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

TEST(S12convTypeCheck, ASourceOfTheOtherTypeIsWarnedOfAndConvertedAsAsked) {
    TempDir dir;
    GeneratedSource(dir, "M0001.s12", "803", 8, 3);
    GeneratedSource(dir, "A0001.s12", "800", 8, 0);
    GeneratedSource(dir, "big.s12", "803", 900, 0);  // two threads as type 800
    struct Case {
        std::vector<std::string> arguments;
        std::string warning;  // the whole line
        std::string summary;  // the end of standard error
    };
    const Case cases[] = {
        {{"800", "M0001.s12", "out.txt"},
         "s12conv: M0001.s12: " + kMeterWarning,
         "converted 6 blocks, 204 call records"},
        {{"803", "A0001.s12", "out.txt"},
         "s12conv: A0001.s12: " + kCallWarning,
         "converted 10 blocks, 1000 meter entries; 384 bytes"},
        {{"803", "--table", "A0001.s12", "out.txt"},
         "s12conv: A0001.s12: " + kCallWarning,
         "converted 10 blocks, 1000 meter entries; 384 bytes"},
        {{"--encoding=UTF-8", "800", "big.s12", "out.txt"},
         "s12conv: big.s12: " + kMeterWarning,
         "converted 703 blocks, 23902 call records"},
    };
    for (const Case& c : cases) {
        const std::string where = c.arguments[c.arguments.size() - 2];
        const ProgramResult result = RunProgram(S12CONV_PATH, c.arguments, dir.Path());
        EXPECT_EQ(result.exit_status, 0) << where << ": " << result.err;
        // The warning first, once; then the run's own lines.
        EXPECT_EQ(result.err.rfind(c.warning + printed::kDone, 0), 0u)
            << where << ": " << result.err;
        EXPECT_EQ(Count(result.err, "looks like"), 1u) << result.err;
        EXPECT_NE(result.err.find(c.summary), std::string::npos) << result.err;
        // The destination holds the conversion as asked, as with --quiet, which prints nothing.
        const std::string converted = ReadFile(dir / "out.txt");
        std::vector<std::string> quiet = c.arguments;
        quiet.insert(quiet.begin(), "--quiet");
        quiet.back() = "quiet.txt";
        const ProgramResult quiet_result = RunProgram(S12CONV_PATH, quiet, dir.Path());
        EXPECT_EQ(quiet_result.exit_status, 0);
        EXPECT_EQ(quiet_result.err, "") << where;
        EXPECT_EQ(ReadFile(dir / "quiet.txt"), converted) << where;
    }
}

TEST(S12convTypeCheck, StandardInputAndBatchesAreWarnedOfToo) {
    TempDir dir;
    const std::string meters = GeneratedSource(dir, "M0001.s12", "803", 6, 0);
    const std::string calls = GeneratedSource(dir, "A0001.s12", "800", 4, 0);
    ChildSettings settings;
    settings.working_dir = dir.Path();
    settings.input_file = meters;
    settings.output_pipe = true;
    ChildProcess child(S12CONV_PATH, {"800", "-", "-"}, settings);
    const ProgramResult piped = child.Wait();
    EXPECT_EQ(piped.exit_status, 0) << piped.err;
    EXPECT_EQ(piped.err.rfind("s12conv: standard input: " + kMeterWarning, 0), 0u) << piped.err;
    EXPECT_EQ(Count(piped.err, "looks like"), 1u) << piped.err;
    EXPECT_FALSE(piped.out.empty());

    const ProgramResult batch =
        RunProgram(S12CONV_PATH, {"-j", "2", "800", "--each", calls, meters}, dir.Path());
    EXPECT_EQ(batch.exit_status, 0) << batch.err;
    EXPECT_EQ(Count(batch.err, "looks like"), 1u) << batch.err;
    EXPECT_NE(batch.err.find("s12conv: " + meters + ": " + kMeterWarning), std::string::npos)
        << batch.err;
    const ProgramResult quiet =
        RunProgram(S12CONV_PATH, {"-q", "800", "--each", calls, meters}, dir.Path());
    EXPECT_EQ(quiet.exit_status, 0);
    EXPECT_EQ(quiet.err, "");
}

TEST(S12convTypeCheck, NoWarningForTheRightTypeOrAShortFile) {
    TempDir dir;
    for (int seed = 1; seed <= 6; ++seed) {
        for (int extra : {0, 1000}) {
            for (const char* type : {"800", "803"}) {
                const std::string source =
                    GeneratedSource(dir, "in.s12", type, 1 + seed * 3, extra, seed * 31);
                for (const char* layout : {"", "--table"}) {
                    std::vector<std::string> arguments = {type, source, "out.txt"};
                    if (*layout != '\0') {
                        if (std::string(type) == "800") continue;
                        arguments.insert(arguments.begin() + 1, layout);
                    }
                    const ProgramResult result = RunProgram(S12CONV_PATH, arguments, dir.Path());
                    EXPECT_EQ(result.exit_status, 0) << result.err;
                    EXPECT_EQ(result.err.rfind(printed::kDone, 0), 0u)
                        << type << " seed " << seed << ": " << result.err;
                }
            }
        }
    }
    // Empty and short files, whose blocks are too few to tell by or none at all.
    WriteFile(dir / "empty.s12", "");
    GeneratedSource(dir, "one.s12", "803", 1, 0);  // less than a block of type 800
    const std::string entries = ReadFile(dir / "one.s12").substr(0, 16 * 7);
    WriteFile(dir / "few.s12", entries + std::string(2048 - entries.size(), '\x40'));
    for (const char* name : {"empty.s12", "one.s12", "few.s12"}) {
        const ProgramResult result = RunProgram(S12CONV_PATH, {"800", name, "out.txt"}, dir.Path());
        EXPECT_EQ(result.exit_status, 0) << result.err;
        EXPECT_EQ(result.err.rfind(printed::kDone, 0), 0u) << name << ": " << result.err;
    }
}

}  // namespace
