// s12conv's answers through the real binary: 803 --diff OLD NEW and 800 --totals SOURCE...,
// their outputs in both forms, summary lines, exit statuses, and a destination that a failure
// leaves as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/child_process.h"
#include "support/oem_text.h"
#include "support/own_device_node.h"
#include "support/program_runner.h"
#include "support/test_support.h"

namespace {

using testing_support::ChildProcess;
using testing_support::ChildSettings;
using testing_support::kExampleCall;
using testing_support::Oem;
using testing_support::ReadFile;
using testing_support::Repeat;
using testing_support::RunProgram;
using testing_support::TempDir;
using testing_support::WriteFile;

// A meter entry "NNNNNNN|CCCCCCCC": digits and A as EBCDIC, "|" as 0xEA.
std::string Entry(const std::string& text) {
    std::string bytes;
    for (const char c : text) {
        // One byte for each character, so "1000001|00000100" gives 7 + 1 + 8 = 16 bytes; '7'
        // becomes 0xF7. A character outside the known ones becomes 0x40, the EBCDIC space.
        bytes.push_back(c >= '0' && c <= '9' ? static_cast<char>(0xF0 + (c - '0'))
                        : c == '|'           ? '\xEA'
                        : c == 'A'           ? '\xC1'
                                             : '\x40');
    }
    return bytes;
}

// One meter block: the entries, then empty slots.
std::string Reading(const std::vector<std::string>& entries) {
    std::string block;
    for (const std::string& entry : entries) block += Entry(entry);
    // A block is 1600 bytes, 100 slots of 16. Six entries take 96 bytes and leave 1504 of filler;
    // more than 100 entries would make the unsigned subtraction wrap around.
    return block + std::string(1600 - block.size(), '\x40');
}

// Each number stands for one outcome of the comparison: 1000001 goes up, 1000002 wraps, 1000003 is
// missing from the new reading, 1000005 holds an A, and 1000006 comes twice, with different
// counts.
const std::string kOld = Reading({"1000001|00000100", "1000002|99999990", "1000003|00000007",
                                  "1000005|0000A012", "1000006|00000010", "1000006|00000500"});
// In descending order, unlike the old reading, so the answer comes out right only if entries are
// matched by number and not by slot. 1000004 is here alone, for the note "new".
const std::string kNew = Reading({"1000006|00000030", "1000005|00000012", "1000004|00000042",
                                  "1000002|00000015", "1000001|00000350"});
// Rows are in ascending number order. The wrapped counter runs over 8 digits: 100000000 - 99999990
// + 15 = 25. For the repeated number the first old count is the one used: 30 - 10 = 20, not a
// difference from 500.
const std::string kDiffCsv =
    "number,old,new,difference,note\r\n"
    "1000001,00000100,00000350,250,\r\n"
    "1000002,99999990,00000015,25,wrapped\r\n"
    "1000003,00000007,,,gone\r\n"
    "1000004,,00000042,,new\r\n"
    "1000005,0000A012,00000012,,not a number\r\n"
    "1000006,00000010,00000030,20,repeated\r\n";
// The six numbers include the new and the gone one; the sum takes the three rows that have a
// difference: 250 + 25 + 20 = 295. Both readings are exactly one block, hence no bytes left over.
const std::string kDiffSummary =
    "s12conv: 6 numbers compared, differences 295 in all; 1 wrapped, 1 new, 1 gone, 1 not a "
    "number, 1 repeated; 0 bytes after the last whole blocks not read\n";

// A call block of the example call (37004815: 137 seconds, 12 pulses) `calls` times, then
// filler records.
std::string CallBlock(int calls) {
    // 8 bytes ahead of 34 records. A filler record is 0xC6 and 59 zeros, 60 bytes, so a block of
    // fillers alone is 8 + 34 * 60 = 2048 bytes. `calls` above 34 still gives 34 calls.
    std::string block(8, '\0');
    for (int n = 0; n < 34; ++n) {
        block += n < calls ? kExampleCall : '\xC6' + std::string(59, '\0');
    }
    return block;
}

// Puts four sources in a folder of the test's own. c1.s12 holds 3 calls and c2.s12 holds 34 + 1 =
// 35 over two blocks, so totals over both give 38. A test that counts the folder's files relies on
// there being four here.
struct Fixture {
    TempDir dir;
    Fixture() {
        WriteFile(dir / "old.s12", kOld);
        WriteFile(dir / "new.s12", kNew);
        WriteFile(dir / "c1.s12", CallBlock(3));
        WriteFile(dir / "c2.s12", CallBlock(34) + CallBlock(1));
    }
};

// Without -o the answer goes to standard output and the summary to standard error, so the CSV can
// be compared byte for byte. The second run names standard output as "-" and adds -q, which must
// silence the summary and leave the CSV unchanged.
TEST(S12convAnswers, DiffAsCsvOnStandardOutputWithItsSummary) {
    Fixture f;
    const auto result =
        RunProgram(S12CONV_PATH, {"--csv", "803", "--diff", "old.s12", "new.s12"}, f.dir.Path());
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.out, kDiffCsv);
    EXPECT_EQ(result.err, kDiffSummary);

    const auto quiet =
        RunProgram(S12CONV_PATH, {"-q", "--csv", "803", "--diff", "old.s12", "new.s12", "-o", "-"},
                   f.dir.Path());
    EXPECT_EQ(quiet.exit_status, 0);
    EXPECT_EQ(quiet.out, kDiffCsv);
    EXPECT_EQ(quiet.err, "");
}

// The same comparison as a table, the form taken when no form is asked for. The summary still goes
// to standard error and standard output stays empty. Columns are as wide as their widest cell or
// heading: NUMBER gets 7 for its numbers, DIFFERENCE 10 for its heading, NOTE 12 for "not a
// number".
TEST(S12convAnswers, DiffAsATableIntoAFile) {
    Fixture f;
    const auto result = RunProgram(
        S12CONV_PATH, {"803", "--diff", "old.s12", "new.s12", "-o", "diff.txt"}, f.dir.Path());
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, kDiffSummary);
    EXPECT_EQ(ReadFile(f.dir / "diff.txt"),
              Oem("┌───────┬────────┬────────┬──────────┬────────────┐\r\n"
                  "│NUMBER │OLD     │NEW     │DIFFERENCE│NOTE        │\r\n"
                  "├───────┼────────┼────────┼──────────┼────────────┤\r\n"
                  "│1000001│00000100│00000350│       250│            │\r\n"
                  "│1000002│99999990│00000015│        25│wrapped     │\r\n"
                  "│1000003│00000007│        │          │gone        │\r\n"
                  "│1000004│        │00000042│          │new         │\r\n"
                  "│1000005│0000A012│00000012│          │not a number│\r\n"
                  "│1000006│00000010│00000030│        20│repeated    │\r\n"
                  "└───────┴────────┴────────┴──────────┴────────────┘\r\n"));
}

// Sums one source from a file and one from a pipe. The 3 + 35 = 38 calls make 38 * 137 = 5206
// seconds, which is 1:26:46, and 38 * 12 = 456 pulses.
TEST(S12convAnswers, TotalsOverAFileAndStandardInput) {
    Fixture f;
    ChildSettings settings;
    settings.working_dir = f.dir.Path();
    settings.input_pipe = true;
    settings.output_pipe = true;
    ChildProcess child(S12CONV_PATH, {"--csv", "800", "--totals", "c1.s12", "-"}, settings);
    // The bytes of c2.s12 plus four that make no whole block; these must be counted in the summary
    // and leave the sums alone.
    child.Write(CallBlock(34) + CallBlock(1) + "tail");
    // The program sees the end of its source only when the pipe is closed, so this has to come
    // before Wait.
    child.CloseInput();
    const auto result = child.Wait();
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.out, "a-number,calls,seconds,pulses\r\n37004815,38,5206,456\r\n");
    EXPECT_EQ(result.err,
              "s12conv: 2 sources, 38 call records, 1 A-number: 38 calls, 5206 seconds "
              "(1:26:46), 456 pulses; 0 records left out of the sums; 4 bytes after the last "
              "whole blocks not read\n");

    // The same calls with both sources as files must give the same sums. The TIME column belongs
    // to the table; the CSV above has the seconds alone.
    const auto table =
        RunProgram(S12CONV_PATH, {"-q", "800", "--totals", "c1.s12", "c2.s12"}, f.dir.Path());
    EXPECT_EQ(table.exit_status, 0);
    EXPECT_EQ(table.err, "");
    EXPECT_EQ(table.out, Oem("┌────────┬─────┬───────┬───────┬──────┐\r\n"
                             "│A-NUMBER│CALLS│SECONDS│   TIME│PULSES│\r\n"
                             "├────────┼─────┼───────┼───────┼──────┤\r\n"
                             "│37004815│   38│   5206│1:26:46│   456│\r\n"
                             "└────────┴─────┴───────┴───────┴──────┘\r\n"));
}

// Two readings a month apart given NEW before OLD: most counters went down. Refused in every
// form, onto standard output and into a file, before anything is written; --wrapped-ok writes
// the answer as it stands. The readings in their order, and the fixture's one real wrap among
// counters that went up, pass.
TEST(S12convAnswers, SwappedReadingsAreRefusedUnlessTheWrapsAreSaidToBeReal) {
    Fixture f;
    for (const auto& [name, month] : {std::pair{"M0301.s12", "3"}, std::pair{"M0401.s12", "4"}}) {
        const auto made = RunProgram(S12GEN_PATH, {"803", f.dir / name, "--blocks", "5",
                                                   "--reading", month, "--seed", month});
        // Stops the test here, since each step below needs both readings.
        ASSERT_EQ(made.exit_status, 0) << made.err;
    }
    const std::string said =
        "s12conv: most counters went down: are OLD (M0401.s12) and NEW (M0301.s12) swapped?\n";
    // An empty list is the table, the default. The last form adds a filter on the numbers, which
    // must not get a swapped pair past the refusal.
    const std::vector<std::vector<std::string>> forms = {
        {"--csv"}, {}, {"--xlsx"}, {"--html"}, {"--csv", "--number=1*"}};
    for (const std::vector<std::string>& form : forms) {
        std::vector<std::string> arguments = form;
        arguments.insert(arguments.end(), {"803", "--diff", "M0401.s12", "M0301.s12"});
        const std::string shown = form.empty() ? "table" : form.back();
        std::vector<std::string> onto_file = arguments;
        onto_file.insert(onto_file.end(), {"-o", "out"});
        const auto to_output = RunProgram(S12CONV_PATH, arguments, f.dir.Path());
        EXPECT_EQ(to_output.exit_status, 1) << shown;
        EXPECT_EQ(to_output.err, said) << shown;
        EXPECT_EQ(to_output.out, "") << shown;
        // Planted anew for each form, because the --wrapped-ok run at the end of the previous
        // round has replaced the file.
        WriteFile(f.dir / "out", "before");
        const auto to_file = RunProgram(S12CONV_PATH, onto_file, f.dir.Path());
        EXPECT_EQ(to_file.exit_status, 1) << shown;
        EXPECT_EQ(to_file.err, said) << shown;
        EXPECT_EQ(ReadFile(f.dir / "out"), "before") << shown;
        // A refusal must also leave no unfinished file beside the destination.
        EXPECT_FALSE(std::filesystem::exists(f.dir / "out.orvane-unfinished")) << shown;

        // Goes in front of the type, with the rest of the arguments unchanged, so the flag alone
        // accounts for the different result.
        onto_file.insert(onto_file.begin(), "--wrapped-ok");
        const auto written = RunProgram(S12CONV_PATH, onto_file, f.dir.Path());
        EXPECT_EQ(written.exit_status, 0) << shown << ": " << written.err;
        EXPECT_NE(written.err.find(" wrapped, "), std::string::npos) << written.err;
        // The forms write different bytes, some of them a workbook or a page, so the check is just
        // that the old content is gone.
        EXPECT_NE(ReadFile(f.dir / "out"), "before") << shown;
    }
    // The right order needs no flag: exit status 0, and no row noted as wrapped.
    const auto in_order = RunProgram(
        S12CONV_PATH, {"-q", "--csv", "803", "--diff", "M0301.s12", "M0401.s12"}, f.dir.Path());
    EXPECT_EQ(in_order.exit_status, 0) << in_order.err;
    EXPECT_EQ(in_order.err, "");
    EXPECT_EQ(in_order.out.find(",wrapped"), std::string::npos);
}

// The source that cannot be opened comes after a good one, so the failure arises when part of the
// input is already at hand. The destination must keep its old content even then.
TEST(S12convAnswers, AFailingSourceLeavesAnExistingDestinationAsItWas) {
    Fixture f;
    WriteFile(f.dir / "out.csv", "before");
    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        {{"803", "--diff", "old.s12", "missing.s12", "-o", "out.csv"},
         "s12conv: missing.s12: open: "},
        {{"800", "--totals", "c1.s12", "gone.s12", "c2.s12", "-o", "out.csv"},
         "s12conv: gone.s12: open: "},
    };
    for (const auto& c : cases) {
        const auto result = RunProgram(S12CONV_PATH, c.arguments, f.dir.Path());
        EXPECT_EQ(result.exit_status, 1) << c.message;
        // rfind from position 0 asks whether the text starts with the message; the wording after
        // "open: " is left free.
        EXPECT_EQ(result.err.rfind(c.message, 0), 0u) << result.err;
        EXPECT_EQ(ReadFile(f.dir / "out.csv"), "before");
    }
    // Nothing was left beside it.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(f.dir.Path())) {
        ++files;
    }
    // The four sources of the fixture and out.csv; a sixth would be something a failed run left
    // behind.
    EXPECT_EQ(files, 5u);

    // The same destination takes the answer once the sources can be read, so the failures above
    // came from the sources and not from out.csv.
    const auto replaced =
        RunProgram(S12CONV_PATH, {"--csv", "803", "--diff", "old.s12", "new.s12", "-o", "out.csv"},
                   f.dir.Path());
    EXPECT_EQ(replaced.exit_status, 0);
    EXPECT_EQ(ReadFile(f.dir / "out.csv"), kDiffCsv);
}

// Destinations that would overwrite a source, or carry a source's extension, end with status 2; a
// folder, or a path whose folder does not exist, ends with status 1. Nothing may reach standard
// output in either case.
TEST(S12convAnswers, DestinationsThatAreRefused) {
    Fixture f;
    std::filesystem::create_directory(f.dir / "folder");
    // A relative target is resolved from the link's own folder, so this leads to the old.s12
    // beside it.
    std::filesystem::create_symlink("old.s12", f.dir / "link.csv");
    // A second name for the same file, with no link to follow: comparing paths would not show that
    // writing hard.csv overwrites the source c2.s12.
    std::filesystem::create_hard_link(f.dir / "c2.s12", f.dir / "hard.csv");
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string message;
    } cases[] = {
        {{"803", "--diff", "old.s12", "new.s12", "-o", "x.S12"}, 2, "the extension of a charging"},
        {{"803", "--diff", "old.s12", "new.s12", "-o", "link.csv"}, 2, "leads to the charging"},
        {{"800", "--totals", "c1.s12", "c2.s12", "-o", "hard.csv"}, 2, "which is the source"},
        {{"803", "--diff", "old.s12", "new.s12", "-o", "folder"}, 1, "folder: is a folder"},
        {{"803", "--diff", "old.s12", "new.s12", "-o", "no/such.csv"}, 1, "such.csv: its folder"},
    };
    for (const auto& c : cases) {
        const auto result = RunProgram(S12CONV_PATH, c.arguments, f.dir.Path());
        EXPECT_EQ(result.exit_status, c.status) << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "");
    }
    EXPECT_EQ(ReadFile(f.dir / "old.s12"), kOld);
    EXPECT_EQ(ReadFile(f.dir / "new.s12"), kNew);

    // A null device of the test's own: written as it is, and the answer is whole.
    const auto node = testing_support::OwnDeviceNode::Null(f.dir / "null");
    // Where the node could not be made, this part is passed over and the test still counts.
    if (node.Made()) {
        const auto null_device = RunProgram(
            S12CONV_PATH, {"803", "--diff", "old.s12", "new.s12", "-o", "null"}, f.dir.Path());
        EXPECT_EQ(null_device.exit_status, 0) << null_device.err;
        EXPECT_EQ(null_device.err, kDiffSummary);
    }
}

// Each case breaks one rule of the command line and must end with status 2, a message under the
// program's name and the pointer to --help. The fixture provides the sources, so a refusal comes
// from the arguments and not from a file that cannot be opened.
TEST(S12convAnswers, UsageErrors) {
    Fixture f;
    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        {{"803", "--diff", "old.s12"}, "--diff needs OLD NEW"},
        {{"803", "--diff", "old.s12", "new.s12", "x.csv"}, "too many arguments"},
        {{"803", "--diff", "-", "-"}, "only one of the sources"},
        {{"800", "--diff", "c1.s12", "c2.s12"}, "--diff is no option of type 800"},
        {{"803", "--totals", "old.s12"}, "--totals is no option of type 803"},
        {{"800", "--totals"}, "--totals needs SOURCE..."},
        {{"800", "--totals", "c1.s12", "-o"}, "option '-o' needs a file name"},
        {{"800", "c1.s12", "-o", "x.txt"},
         "-o is an option of --totals, --diff and --statement only"},
        {{"803", "--table", "--diff", "old.s12", "new.s12"}, "--diff takes none of --table"},
        {{"800", "--totals", "--each", "c1.s12"}, "--totals takes none of"},
        {{"--wrapped-ok", "803", "old.s12", "x.txt"}, "--wrapped-ok is an option of --diff only"},
        {{"--wrapped-ok", "800", "--totals", "c1.s12"}, "--wrapped-ok is an option of --diff"},
        {{"--wrapped-ok", "--wrapped-ok", "803", "--diff", "old.s12", "new.s12"},
         "option '--wrapped-ok' may be given only once"},
    };
    for (const auto& c : cases) {
        const auto result = RunProgram(S12CONV_PATH, c.arguments, f.dir.Path());
        EXPECT_EQ(result.exit_status, 2) << c.message;
        EXPECT_EQ(result.err.rfind("s12conv: ", 0), 0u) << result.err;
        // Each case gives just a part of the message, enough to tell which rule refused the
        // arguments.
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("Try 's12conv --help'"), std::string::npos);
    }
}

}  // namespace
