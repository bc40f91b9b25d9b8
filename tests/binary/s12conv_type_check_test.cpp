// The warning of s12conv when a source looks like the other type: printed once, before the
// run's own lines, for a file, a large file on two threads, standard input and a batch's
// source (whose totals line counts them); the conversion as asked and the exit status
// unchanged; kept by --quiet, which leaves out the run's success lines only; none for sources
// of the right type (several seeds, with and without bytes after the last block), and none
// for short or empty files. The answers refuse
// such a source, and one that looks like no charging file, unless --any-type counts it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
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
        // The destination holds the conversion as asked, as with --quiet, which prints the
        // warning alone.
        const std::string converted = ReadFile(dir / "out.txt");
        std::vector<std::string> quiet = c.arguments;
        quiet.insert(quiet.begin(), "--quiet");
        quiet.back() = "quiet.txt";
        const ProgramResult quiet_result = RunProgram(S12CONV_PATH, quiet, dir.Path());
        EXPECT_EQ(quiet_result.exit_status, 0);
        EXPECT_EQ(quiet_result.err, c.warning) << where;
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
    // --quiet leaves out the files' success lines and the totals, not the warning.
    const ProgramResult quiet =
        RunProgram(S12CONV_PATH, {"-q", "800", "--each", calls, meters}, dir.Path());
    EXPECT_EQ(quiet.exit_status, 0);
    EXPECT_EQ(quiet.err, "s12conv: " + meters + ": " + kMeterWarning);
    ChildProcess quiet_input(S12CONV_PATH, {"-q", "800", "-", "-"}, settings);
    const ProgramResult quiet_piped = quiet_input.Wait();
    EXPECT_EQ(quiet_piped.exit_status, 0);
    EXPECT_EQ(quiet_piped.err, "s12conv: standard input: " + kMeterWarning);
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

// A text file of `bytes` bytes or more: no charging file.
std::string TextFile(std::size_t bytes) {
    std::string text;
    while (text.size() < bytes) text += "A0301.s12;37004815;0315;140739;000217\r\n";
    return text;
}

TEST(S12convTypeCheck, AnAnswerRefusesASourceOfTheOtherTypeOrOfNoTypeAndLeavesDestAsItWas) {
    TempDir dir;
    GeneratedSource(dir, "M0001.s12", "803", 8, 3);
    GeneratedSource(dir, "M0002.s12", "803", 8, 0, 2);
    GeneratedSource(dir, "A0001.s12", "800", 8, 0);
    GeneratedSource(dir, "A0002.s12", "800", 3, 100, 2);
    WriteFile(dir / "calls-march.txt", TextFile(20000));
    WriteFile(dir / "short.txt", TextFile(3000));  // fewer bytes than the look takes
    const std::string meters =
        "looks like a meter file (type 803), not call records; not counted (--any-type counts "
        "it)\n";
    const std::string calls =
        "looks like a call-record file (type 800), not a meter file; not compared (--any-type "
        "compares it)\n";
    const std::string text_totals =
        "looks like no charging file; not counted (--any-type counts it)\n";
    const std::string text_diff =
        "looks like no charging file; not compared (--any-type compares it)\n";
    struct Case {
        std::vector<std::string> arguments;
        std::string err;  // the whole of standard error
    };
    const Case cases[] = {
        {{"--csv", "800", "--totals", "M0001.s12", "M0002.s12"}, "s12conv: M0001.s12: " + meters},
        {{"800", "--totals", "A0001.s12", "A0002.s12", "calls-march.txt"},
         "s12conv: calls-march.txt: " + text_totals},
        {{"800", "--totals", "A0001.s12", "short.txt"}, "s12conv: short.txt: " + text_totals},
        {{"--xlsx", "800", "--totals", "A0002.s12", "M0002.s12"}, "s12conv: M0002.s12: " + meters},
        {{"--html", "800", "--totals", "M0001.s12"}, "s12conv: M0001.s12: " + meters},
        {{"800", "--statement", "37004815", "A0001.s12", "M0001.s12"},
         "s12conv: M0001.s12: " + meters},
        {{"--csv", "803", "--diff", "A0001.s12", "M0001.s12"}, "s12conv: A0001.s12: " + calls},
        {{"803", "--diff", "M0001.s12", "A0002.s12"}, "s12conv: A0002.s12: " + calls},
        {{"--html", "803", "--diff", "M0001.s12", "calls-march.txt"},
         "s12conv: calls-march.txt: " + text_diff},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[c.arguments.size() - 1]);
        // Onto standard output: nothing written; into a file: the file as it was.
        const ProgramResult piped = RunProgram(S12CONV_PATH, c.arguments, dir.Path());
        EXPECT_EQ(piped.exit_status, 1);
        EXPECT_EQ(piped.err, c.err);
        EXPECT_EQ(piped.out, "");
        WriteFile(dir / "dest", "kept");
        std::vector<std::string> to_file = c.arguments;
        to_file.insert(to_file.end(), {"-o", "dest"});
        const ProgramResult into_file = RunProgram(S12CONV_PATH, to_file, dir.Path());
        EXPECT_EQ(into_file.exit_status, 1);
        EXPECT_EQ(into_file.err, c.err);
        EXPECT_EQ(ReadFile(dir / "dest"), "kept");
        EXPECT_FALSE(std::filesystem::exists(dir / "dest.orvane-unfinished"));
        // --any-type counts it, quietly, as the answer of every other source (whatever its
        // counters say when compared: --wrapped-ok).
        std::vector<std::string> any = c.arguments;
        any.insert(any.begin(), {"-q", "--any-type"});
        if (std::find(any.begin(), any.end(), "--diff") != any.end()) {
            any.insert(any.begin(), "--wrapped-ok");
        }
        const ProgramResult counted = RunProgram(S12CONV_PATH, any, dir.Path());
        EXPECT_EQ(counted.exit_status, 0) << counted.err;
        EXPECT_EQ(counted.err, "");
        EXPECT_FALSE(counted.out.empty());
    }
    // Standard input is looked at as a file is.
    ChildSettings settings;
    settings.working_dir = dir.Path();
    settings.input_file = dir / "M0001.s12";
    settings.output_pipe = true;
    const ProgramResult input =
        ChildProcess(S12CONV_PATH, {"800", "--totals", "A0001.s12", "-"}, settings).Wait();
    EXPECT_EQ(input.exit_status, 1);
    EXPECT_EQ(input.err, "s12conv: standard input: " + meters);
    EXPECT_EQ(input.out, "");
}

TEST(S12convTypeCheck, AnAnswerTakesSourcesOfItsOwnTypeAndAnyTypeIsAnAnswersOption) {
    TempDir dir;
    // Several seeds, with and without bytes after the last block, short and empty ones.
    std::vector<std::string> calls, meters;
    for (int seed = 1; seed <= 8; ++seed) {
        const int extra = seed % 2 == 0 ? 0 : 150 * seed;  // less than a block
        calls.push_back(GeneratedSource(dir, "A" + std::to_string(seed) + ".s12", "800",
                                        seed % 4 + 1, extra, seed * 13));
        meters.push_back(GeneratedSource(dir, "M" + std::to_string(seed) + ".s12", "803",
                                         seed % 4 + 1, extra, seed * 17));
    }
    WriteFile(dir / "empty.s12", "");
    calls.push_back(dir / "empty.s12");
    std::vector<std::string> totals = {"-q", "--csv", "800", "--totals"};
    totals.insert(totals.end(), calls.begin(), calls.end());
    const ProgramResult summed = RunProgram(S12CONV_PATH, totals, dir.Path());
    EXPECT_EQ(summed.exit_status, 0) << summed.err;
    EXPECT_EQ(summed.err, "");
    for (std::size_t i = 0; i + 1 < meters.size(); i += 2) {
        const ProgramResult compared = RunProgram(
            S12CONV_PATH, {"-q", "803", "--diff", meters[i], meters[i + 1]},
            dir.Path());
        EXPECT_EQ(compared.exit_status, 0) << compared.err;
        EXPECT_EQ(compared.err, "") << meters[i];
    }
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--any-type", "800", "A1.s12", "out.txt"},
          std::vector<std::string>{"--any-type", "800", "--each", "A1.s12"}}) {
        const ProgramResult refused = RunProgram(S12CONV_PATH, arguments, dir.Path());
        EXPECT_EQ(refused.exit_status, 2);
        EXPECT_EQ(refused.err.rfind("s12conv: --any-type is an option of --totals, --diff, "
                                    "--statement and --db only\n",
                                    0),
                  0u)
            << refused.err;
    }
}

TEST(S12convTypeCheck, ABatchCountsTheFilesThatLookedLikeTheOtherType) {
    TempDir dir;
    GeneratedSource(dir, "A0001.s12", "800", 4, 0);
    GeneratedSource(dir, "A0002.s12", "800", 4, 0, 2);
    GeneratedSource(dir, "M0001.s12", "803", 6, 0);
    GeneratedSource(dir, "M0002.s12", "803", 6, 0, 2);
    struct Case {
        std::vector<std::string> sources;
        std::string counted;  // between the files' counts and the blocks' in the totals line
    };
    const Case cases[] = {
        {{"A0001.s12", "A0002.s12"}, ""},
        {{"A0001.s12", "A0002.s12", "M0001.s12"}, "; 1 file looked like the other type"},
        {{"M0001.s12", "A0001.s12", "M0002.s12"}, "; 2 files looked like the other type"},
    };
    for (const Case& c : cases) {
        std::filesystem::create_directories(dir / "out");
        std::vector<std::string> arguments = {"800", "-t", dir / "out"};
        arguments.insert(arguments.end(), c.sources.begin(), c.sources.end());
        const ProgramResult result = RunProgram(S12CONV_PATH, arguments, dir.Path());
        EXPECT_EQ(result.exit_status, 0) << result.err;
        const std::string totals = "s12conv: " + std::to_string(c.sources.size()) +
                                   " files converted, 0 failed" + c.counted + "; ";
        EXPECT_NE(result.err.find(totals), std::string::npos) << result.err;
        EXPECT_EQ(Count(result.err, "like the other type"), c.counted.empty() ? 0u : 1u);
        std::filesystem::remove_all(dir / "out");
    }
}

}  // namespace
