// s12conv --encoding=UTF-8 through the real binary: the boxed tables of both types and both
// layouts byte for byte the CP866 tables recoded, into files, standard output and from standard
// input, in batches, on two threads for a large file, and the answers' tables; a table on a
// terminal in the locale's encoding; the usage errors of the option.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "binary/generated_source.h"
#include "common/cp866_utf8.h"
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

// The CP866 table of `source` with `options`, written by the program with no --encoding.
std::string Cp866Table(const std::vector<std::string>& options, const std::string& source,
                       const TempDir& dir) {
    // `dir / "cp866.txt"` is overwritten by each call, so the table is handed back as a string; a
    // caller may call again without losing an earlier result.
    std::vector<std::string> arguments = {"-q"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.insert(arguments.end(), {source, dir / "cp866.txt"});
    // The status is checked with EXPECT because gtest's ASSERT macros return without a value and
    // so do not compile in a function that returns a string. After a failed run the function goes
    // on and returns whatever the file holds.
    const ProgramResult result = RunProgram(S12CONV_PATH, arguments);
    EXPECT_EQ(result.exit_status, 0) << result.err;
    return ReadFile(dir / "cp866.txt");
}

// One source and the way it is converted. `options` go on the command line ahead of the file names
// and must not be empty, since the test labels its failures with `options.back()`; `type` and
// `blocks` only shape the generated source.
struct TypeCase {
    std::vector<std::string> options;
    std::string type;
    // Above 100 the case is checked through files only, and the runs on standard output and input
    // are skipped.
    int blocks;
};
// 600 blocks are enough for a run on two threads.
const TypeCase kTypes[] = {
    {{"800"}, "800", 7},
    {{"803"}, "803", 7},
    {{"803", "--table"}, "803", 7},
    {{"800"}, "800", 600},
    {{"803", "--table"}, "803", 600},
};

// The expected bytes come from the program itself: a run without the option gives the CP866 table,
// `cp866::ToUtf8` recodes it here, and every other run of the case is compared with one of these
// two strings.
TEST(S12convEncoding, Utf8TableIsTheCp866TableRecoded) {
    TempDir dir;
    for (const TypeCase& c : kTypes) {
        const std::string where = c.options.back() + " " + std::to_string(c.blocks);
        const std::string source = GeneratedSource(dir, "in.s12", c.type, c.blocks, 5);
        const std::string cp866 = Cp866Table(c.options, source, dir);
        const std::string utf8 = cp866::ToUtf8(cp866);
        // Guards the comparisons below. A box character is one byte in CP866 and three in UTF-8
        // (0xB3 becomes E2 94 82), so a boxed table must grow. With a table of plain ASCII both
        // strings would be equal, and a run that ignored the option would pass.
        ASSERT_GT(utf8.size(), cp866.size()) << where;
        // The names of the encodings in any case, as one argument or two.
        const std::vector<std::vector<std::string>> spellings = {
            {"--encoding=UTF-8"}, {"--encoding", "utf-8"}, {"--encoding=Utf-8"}};
        for (const auto& spelling : spellings) {
            std::vector<std::string> arguments = spelling;
            arguments.insert(arguments.end(), c.options.begin(), c.options.end());
            // The destination is a bare name, resolved in the working directory given to the run,
            // which is why it is read back below as `dir / "out.txt"`.
            arguments.insert(arguments.end(), {source, "out.txt"});
            const ProgramResult result = RunProgram(S12CONV_PATH, arguments, dir.Path());
            EXPECT_EQ(result.exit_status, 0) << where << ": " << result.err;
            EXPECT_EQ(ReadFile(dir / "out.txt"), utf8) << where << " " << spelling.back();
        }
        // CP866 named is the default.
        std::vector<std::string> arguments = {"--encoding=cp866"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.insert(arguments.end(), {source, "named.txt"});
        EXPECT_EQ(RunProgram(S12CONV_PATH, arguments, dir.Path()).exit_status, 0);
        EXPECT_EQ(ReadFile(dir / "named.txt"), cp866) << where;
        if (c.blocks > 100) continue;
        // To standard output, and from standard input as a stream.
        arguments = {"--encoding=UTF-8"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        // The source and the destination have to stay the last two arguments, because the standard
        // input run below replaces the source by its position.
        arguments.insert(arguments.end(), {source, "-"});
        const ProgramResult to_output = RunProgram(S12CONV_PATH, arguments, dir.Path());
        EXPECT_EQ(to_output.exit_status, 0) << where << ": " << to_output.err;
        EXPECT_EQ(to_output.out, utf8) << where << " to standard output";
        // The second element from the end is the source, so {"--encoding=UTF-8", "800", source,
        // "-"} becomes {"--encoding=UTF-8", "800", "-", "-"}: standard input to standard output.
        // The source now reaches the program only as `input_file`.
        arguments.end()[-2] = "-";
        ChildSettings settings;
        settings.working_dir = dir.Path();
        settings.input_file = source;
        settings.output_pipe = true;
        ChildProcess child(S12CONV_PATH, arguments, settings);
        const ProgramResult piped = child.Wait();
        EXPECT_EQ(piped.exit_status, 0) << where << ": " << piped.err;
        EXPECT_EQ(piped.out, utf8) << where << " from standard input";
    }
}

// The 0x00 bytes of meter entries stay, and the line ends are CR LF.
TEST(S12convEncoding, ZeroBytesAndLineEndsAreKept) {
    TempDir dir;
    // One entry of 16 bytes, traced to the line expected below: F1 40 F3 00 F5 F6 F7 gives the
    // seven places 1, 0x00, 3, 0x00, 5, 6, 7, so that 0x40 comes out as a zero byte too; EA does
    // not show in the line; F0 F0 F0 F1 F2 F8 F0 F5 gives 00012805.
    const std::string entry =
        testing_support::Bytes({0xF1, 0x40, 0xF3, 0x00, 0xF5, 0xF6, 0xF7, 0xEA, 0xF0, 0xF0, 0xF0,
                                0xF1, 0xF2, 0xF8, 0xF0, 0xF5});
    testing_support::WriteFile(dir / "z.s12", testing_support::Repeat(entry, 100));
    const ProgramResult result =
        RunProgram(S12CONV_PATH, {"-q", "--encoding=UTF-8", "803", "z.s12", "-"}, dir.Path());
    EXPECT_EQ(result.exit_status, 0) << result.err;
    // The zero bytes are added as single characters. Inside a literal, a zero byte would end the
    // conversion to std::string early, and "\03" would be read as one octal escape instead of a
    // zero byte and the digit 3.
    const std::string line = std::string("│1") + '\0' + "3" + '\0' + "567│00012805│\r\n";
    EXPECT_NE(result.out.find(line), std::string::npos);
    // Seven and eight dashes, the widths of the two columns. The size is taken in bytes (18
    // characters of three bytes and CR LF, 56 in all), and comparing from position 0 also shows
    // that nothing, such as a byte order mark, precedes the table.
    const std::string top = "┌───────┬────────┐\r\n";
    EXPECT_EQ(result.out.substr(0, top.size()), top);
}

TEST(S12convEncoding, BatchesWriteEveryTableInUtf8) {
    TempDir dir;
    std::vector<std::string> sources, references;
    // The sources have 3, 6 and 9 blocks, so a table written under the wrong name does not match
    // its reference. The reference of source n is at index n - 1.
    for (int n = 1; n <= 3; ++n) {
        sources.push_back(
            GeneratedSource(dir, "M" + std::to_string(n) + ".s12", "803", n * 3, n, n));
        references.push_back(cp866::ToUtf8(Cp866Table({"803", "--table"}, sources.back(), dir)));
    }
    ASSERT_EQ(::mkdir((dir / "out").c_str(), 0755), 0);
    // Each form ends either in `--each` or in the folder of `-t`; the choice of the expected path
    // below relies on that order.
    const std::vector<std::vector<std::string>> forms = {
        {"--each"}, {"-t", dir / "out"}, {"-j", "2", "--each"}, {"-j2", "-t", dir / "out"}};
    for (const auto& form : forms) {
        std::vector<std::string> arguments = {"-q", "--encoding=UTF-8", "803", "--table"};
        arguments.insert(arguments.end(), form.begin(), form.end());
        arguments.insert(arguments.end(), sources.begin(), sources.end());
        const ProgramResult result = RunProgram(S12CONV_PATH, arguments);
        EXPECT_EQ(result.exit_status, 0) << form[0] << ": " << result.err;
        for (int n = 1; n <= 3; ++n) {
            const std::string file = std::string("M").append(std::to_string(n)).append(".txt");
            // With `--each` the table lies beside its source, as in M1.txt next to M1.s12; with
            // `-t` it lies in the folder, as out/M1.txt.
            const std::string dest = form.back() == "--each" ? dir / file : dir / ("out/" + file);
            EXPECT_EQ(ReadFile(dest), references[n - 1]) << form[0] << " " << dest;
            // Two forms write to each place. Without the removal, a table left by the first would
            // satisfy the check of a later form that wrote nothing.
            std::remove(dest.c_str());
        }
    }
}

// The same argument list grows over three runs: as it is, then with the encoding added, then with
// `-o` as well. The first output, recoded, is the reference for the second, and the second for the
// file.
TEST(S12convEncoding, AnswersTablesInUtf8) {
    TempDir dir;
    const std::string old_reading = GeneratedSource(dir, "old.s12", "803", 2, 0, 3);
    const std::string new_reading = GeneratedSource(dir, "new.s12", "803", 2, 0, 4);
    const std::string calls = GeneratedSource(dir, "calls.s12", "800", 3, 0, 5);
    const std::vector<std::vector<std::string>> answers = {
        {"803", "--diff", old_reading, new_reading}, {"800", "--totals", calls}};
    for (const auto& answer : answers) {
        std::vector<std::string> arguments = {"-q"};
        arguments.insert(arguments.end(), answer.begin(), answer.end());
        const ProgramResult cp866 = RunProgram(S12CONV_PATH, arguments);
        arguments.push_back("--encoding=UTF-8");
        const ProgramResult utf8 = RunProgram(S12CONV_PATH, arguments);
        arguments.insert(arguments.end(), {"-o", dir / "answer.txt"});
        const ProgramResult to_file = RunProgram(S12CONV_PATH, arguments);
        EXPECT_EQ(cp866.exit_status, 0) << cp866.err;
        EXPECT_EQ(utf8.exit_status, 0) << utf8.err;
        EXPECT_EQ(to_file.exit_status, 0) << to_file.err;
        // 0xB3 is the vertical bar of CP866. Finding it proves that the answer is a boxed table,
        // so that the recoded comparison below is not between two equal ASCII texts.
        EXPECT_NE(cp866.out.find('\xB3'), std::string::npos) << answer[1];
        EXPECT_EQ(utf8.out, cp866::ToUtf8(cp866.out)) << answer[1];
        EXPECT_EQ(ReadFile(dir / "answer.txt"), utf8.out) << answer[1];
    }
}

// Standard output on a terminal gets the boxed table in the locale's encoding: UTF-8 for a
// UTF-8 locale (by LC_ALL, LC_CTYPE or LANG), the CP866 bytes for another; --encoding keeps
// the bytes asked for, the CSV is UTF-8 as ever, and a pipe takes the bytes asked for whatever
// the locale.
TEST(S12convEncoding, ATerminalGetsTheTableInItsLocalesEncoding) {
    TempDir dir;
    const std::string calls = GeneratedSource(dir, "calls.s12", "800", 3, 5, 5);
    const std::string meters = GeneratedSource(dir, "meters.s12", "803", 2, 0, 3);
    const std::string old_reading = GeneratedSource(dir, "old.s12", "803", 2, 0, 3);
    const std::vector<std::string> utf8_locale = {"LC_ALL=C.UTF-8"};
    const std::vector<std::string> single_bytes = {"LC_ALL=C"};
    // An empty variable counts as unset, so the decision falls through LC_ALL and LC_CTYPE to
    // LANG.
    const std::vector<std::string> by_lang = {"LC_ALL=", "LC_CTYPE=", "LANG=C.UTF-8"};
    // LANG names another locale on purpose: the case passes only if LC_CTYPE goes before it.
    const std::vector<std::string> by_ctype = {"LC_ALL=", "LC_CTYPE=C.UTF-8", "LANG=C"};
    const struct {
        std::vector<std::string> arguments;
        std::vector<std::string> environment;
        // When false, the terminal must get exactly the pipe's bytes, be it for the locale, for a
        // named encoding or for the CSV.
        bool recoded;  // the UTF-8 table of the bytes the same arguments write to a pipe
    } cases[] = {
        {{"800", calls, "-"}, utf8_locale, true},
        {{"800", calls, "-"}, by_lang, true},
        {{"800", calls, "-"}, by_ctype, true},
        {{"800", calls, "-"}, single_bytes, false},
        {{"--encoding=CP866", "800", calls, "-"}, utf8_locale, false},
        {{"803", meters, "-"}, utf8_locale, true},  // its 0x00 bytes kept
        {{"803", "--table", meters, "-"}, utf8_locale, true},
        {{"-q", "800", "--totals", calls}, utf8_locale, true},
        {{"-q", "803", "--diff", old_reading, meters, "-o", "-"}, utf8_locale, true},
        {{"-q", "800", "--statement", "37004815", calls}, utf8_locale, true},
        {{"-q", "800", "--totals", calls}, single_bytes, false},
        {{"--csv", "800", calls, "-"}, utf8_locale, false},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const std::string& word : c.arguments) shown += word + " ";
        for (const std::string& entry : c.environment) shown += entry + " ";
        ChildSettings piped;
        piped.output_pipe = true;
        piped.environment = c.environment;
        // The reference run has the same arguments and the same locale; only the kind of standard
        // output differs from the terminal run.
        const ProgramResult to_pipe = ChildProcess(S12CONV_PATH, c.arguments, piped).Wait();
        ASSERT_EQ(to_pipe.exit_status, 0) << shown << to_pipe.err;
        // Two empty outputs would compare equal below and prove nothing.
        ASSERT_FALSE(to_pipe.out.empty()) << shown;
        ChildSettings terminal = piped;
        terminal.output_pipe = false;
        terminal.output_terminal = true;
        const ProgramResult to_terminal = ChildProcess(S12CONV_PATH, c.arguments, terminal).Wait();
        ASSERT_EQ(to_terminal.exit_status, 0) << shown << to_terminal.err;
        // Compared inside EXPECT_TRUE so that a failure prints the label of the case and not two
        // whole tables with control bytes.
        EXPECT_TRUE(to_terminal.out == (c.recoded ? cp866::ToUtf8(to_pipe.out) : to_pipe.out))
            << shown;
        // `ToUtf8` leaves ASCII as it is, so the comparison above could hold without any recoding;
        // the outputs must also differ.
        if (c.recoded) {
            EXPECT_NE(to_terminal.out, to_pipe.out) << shown;
        }
    }
}

TEST(S12convEncoding, UsageErrors) {
    TempDir dir;
    const std::string source = GeneratedSource(dir, "in.s12", "800", 1, 0);
    struct Case {
        std::vector<std::string> arguments;
        // The message without its "s12conv: " prefix and the closing hint, which the loop adds
        // before comparing the whole of standard error.
        std::string reason;
    };
    const std::string csv_reason =
        "--encoding applies to the boxed table only (--csv is always UTF-8)";
    // The option is refused wherever it stands among the arguments, and beside `--csv` even when
    // it names the default CP866. Case is free in a name but the hyphen is not: "utf-8" is taken
    // in the first test, "UTF8" is refused here.
    const Case cases[] = {
        {{"--encoding=UTF-8", "--csv", "800", source}, csv_reason},
        {{"--csv", "800", source, "--encoding", "CP866"}, csv_reason},
        {{"--csv", "803", "--diff", source, source, "--encoding=UTF-8"}, csv_reason},
        {{"--xlsx", "--encoding=UTF-8", "800", source},
         "--encoding applies to the boxed table only (--xlsx is always UTF-8)"},
        {{"--encoding=latin1", "800", source},
         "--encoding: 'latin1' is no encoding (UTF-8 or CP866)"},
        {{"--encoding=UTF8", "800", source}, "--encoding: 'UTF8' is no encoding (UTF-8 or CP866)"},
        {{"--encoding=", "800", source}, "option '--encoding' needs a name (UTF-8 or CP866)"},
        {{"800", source, "--encoding"}, "option '--encoding' needs a name (UTF-8 or CP866)"},
        {{"--encoding=UTF-8", "--encoding=UTF-8", "800", source},
         "option '--encoding' may be given only once"},
    };
    for (const Case& c : cases) {
        const ProgramResult result = RunProgram(S12CONV_PATH, c.arguments, dir.Path());
        // Status 2 sets a usage error apart from a run that was started and failed.
        EXPECT_EQ(result.exit_status, 2) << c.reason << ": " << result.err;
        EXPECT_EQ(result.err,
                  "s12conv: " + c.reason + "\nTry 's12conv --help' for more information.\n");
        EXPECT_EQ(result.out, "");
    }
    // Nothing was written.
    EXPECT_FALSE(std::filesystem::exists(dir / "in.txt"));
}

}  // namespace
