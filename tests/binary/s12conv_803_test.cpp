// s12conv 803 through its real binary: both layouts, the option --table, and the run's
// messages and exit statuses for a meter file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/oem_text.h"
#include "support/own_terminal.h"
#include "support/program_runner.h"
#include "support/test_support.h"

namespace {

using testing_support::Bytes;
using testing_support::kExampleEntry;
using testing_support::LineEnds;
using testing_support::Oem;
using testing_support::ReadFile;
using testing_support::Repeat;
using testing_support::RunProgram;
using testing_support::TempDir;
using testing_support::WriteFile;

// Each line is 18 characters, 1 + 7 + 1 + 8 + 1, and CR LF, so 20 bytes in OEM text. The last
// frame line goes without CR LF, which makes the listing 3 * 20 + 100 * 20 + 18 = 2078 bytes.
const std::string kColumnListing =
    Oem("┌───────┬────────┐\r\n"
        "│Number │Counter │\r\n"
        "├───────┼────────┤\r\n" +
        Repeat("│1234567│00012805│\r\n", 100) + "└───────┴────────┘");

// The table layout puts a block's 100 entries side by side on one line: 1 + 100 * 17 = 1701 bytes,
// or 1703 with CR LF. Frame lines repeat 99 pairs and spell out the last one because it ends in a
// corner or edge instead of a junction; the text lines can repeat all 100, as each of their cells
// ends in the same bar.
const std::string kTableListing =
    Oem("┌" + Repeat("───────┬────────┬", 99) + "───────┬────────┐\r\n" + "│" +
        Repeat("Number │Counter │", 100) + "\r\n" + "├" + Repeat("───────┼────────┼", 99) +
        "───────┼────────┤\r\n" + "│" + Repeat("1234567│00012805│", 100) + "\r\n" + "└" +
        Repeat("───────┴────────┴", 99) + "───────┴────────┘");

TEST(S12conv803, ConvertsTheExampleBlockInBothLayouts) {
    TempDir dir;
    // 100 entries are exactly one block, so the 4 bytes after them are the unread rest that the
    // summary has to name.
    WriteFile(dir / "M.s12", Repeat(kExampleEntry, 100) + "tail");

    auto column = RunProgram(S12CONV_PATH, {"803", "M.s12", "column.txt"}, dir.Path());
    EXPECT_EQ(column.exit_status, 0) << column.err;
    EXPECT_EQ(column.err,
              "s12conv: Ура Переконвертировали !!!\n"
              "s12conv: converted 1 block, 100 meter entries; 4 bytes after the last whole "
              "block not read\n");
    EXPECT_EQ(ReadFile(dir / "column.txt"), kColumnListing);

    // The same source goes through the other layout; only the option differs, so a difference
    // between the two results comes from the layout alone.
    auto table = RunProgram(S12CONV_PATH, {"803", "--table", "M.s12", "table.txt"}, dir.Path());
    EXPECT_EQ(table.exit_status, 0) << table.err;
    EXPECT_EQ(ReadFile(dir / "table.txt"), kTableListing);

    // The destination left out: SOURCE with ".txt".
    auto derived = RunProgram(S12CONV_PATH, {"-q", "803", "--table", dir / "M.s12"});
    EXPECT_EQ(derived.exit_status, 0) << derived.err;
    EXPECT_EQ(derived.err, "");
    EXPECT_EQ(ReadFile(dir / "M.txt"), kTableListing);
}

// One entry short of a block means that no block is converted, not that 99 entries are. The run
// still succeeds with status 0 and writes the heading and closing frame.
TEST(S12conv803, FileWithoutAWholeBlockGivesTheFrameLinesAlone) {
    TempDir dir;
    WriteFile(dir / "short.s12", Repeat(kExampleEntry, 99));
    auto column = RunProgram(S12CONV_PATH, {"-q", "803", "short.s12", "c.txt"}, dir.Path());
    EXPECT_EQ(column.exit_status, 0) << column.err;
    EXPECT_EQ(ReadFile(dir / "c.txt"), Oem("┌───────┬────────┐\r\n"
                                           "│Number │Counter │\r\n"
                                           "├───────┼────────┤\r\n"
                                           "└───────┴────────┘"));
    auto table =
        RunProgram(S12CONV_PATH, {"-q", "803", "--table", "short.s12", "t.txt"}, dir.Path());
    EXPECT_EQ(table.exit_status, 0) << table.err;
    // Three heading lines of 1703 bytes and a closing one of 1701 without CR LF: 3 * 1703 + 1701 =
    // 6810.
    EXPECT_EQ(ReadFile(dir / "t.txt").size(), 6810u);
}

// As with type 800, status 2 is a refused command line and status 1 a file that cannot be used. A
// destination with the extension ".s12" is refused for its extension, so "./in.s12" gets that
// message and not the one about being the source itself.
TEST(S12conv803, ExitStatusesAndMessages) {
    TempDir dir;
    WriteFile(dir / "in.s12", Repeat(kExampleEntry, 100));
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        int status;
        std::string message;  // a part of what is printed on standard error
    };
    // Must come before the table, whose last case builds both its argument and its message from
    // the device's name.
    const testing_support::OwnTerminal terminal;  // a device of the test's own
    const Case cases[] = {
        {"--table with type 800",
         {"800", "--table", "in.s12"},
         2,
         "--table is an option of type 803 only"},
        {"unknown type names both", {"804", "in.s12"}, 2, "(known types: 800, 803)"},
        {"no source", {"803", "--table"}, 2, "missing SOURCE"},
        {"missing source",
         {"803", "--table", "none.s12", "out.txt"},
         1,
         "s12conv: Имя файла источника указано неправильно"},
        {"destination folder missing",
         {"803", "in.s12", "missing/out.txt"},
         1,
         "s12conv: Директория файла назначения указана неправильно"},
        {"destination is the source",
         {"803", "in.s12", "./in.s12"},
         2,
         "DEST './in.s12' has the extension of a charging file"},
        {"destination is a device",
         {"803", "--table", "in.s12", terminal.DeviceName()},
         1,
         "s12conv: Имя файла назначения указано неправильно\ns12conv: " + terminal.DeviceName() +
             ": create: is a character device"},
    };
    for (const Case& c : cases) {
        auto result = RunProgram(S12CONV_PATH, c.arguments, dir.Path());
        EXPECT_EQ(result.exit_status, c.status) << c.name << ": " << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << c.name << ": " << result.err;
    }
    // The source was named as destination in one case, so its content is compared in full after
    // all the runs.
    EXPECT_EQ(ReadFile(dir / "in.s12"), Repeat(kExampleEntry, 100));

    auto help = RunProgram(S12CONV_PATH, {"--help"});
    EXPECT_EQ(help.exit_status, 0);
    EXPECT_NE(help.out.find("803 [--table] SOURCE [DEST]"), std::string::npos) << help.out;
}

// Checks sizes and line ends instead of whole listings, since the generated entries after the
// first are not spelled out here. The 100 extra bytes are less than a block and must add nothing
// to either layout.
TEST(S12conv803, GeneratedSampleConvertsInBothLayouts) {
    TempDir dir;
    auto made = RunProgram(S12GEN_PATH, {"803", dir / "m.s12", "--blocks", "3", "--extra", "100"});
    // ASSERT, because without the generated source the conversions below would fail for a reason
    // that is not theirs.
    ASSERT_EQ(made.exit_status, 0) << made.err;
    auto column = RunProgram(S12CONV_PATH, {"-q", "803", dir / "m.s12", dir / "c.txt"});
    auto table = RunProgram(S12CONV_PATH, {"-q", "803", "--table", dir / "m.s12", dir / "t.txt"});
    ASSERT_EQ(column.exit_status, 0) << column.err;
    ASSERT_EQ(table.exit_status, 0) << table.err;

    const std::string c = ReadFile(dir / "c.txt");
    const std::string t = ReadFile(dir / "t.txt");
    // 78 bytes are the frame alone, 3 * 20 + 18; each block adds 100 lines of 20 bytes, which
    // gives 6078 in all.
    EXPECT_EQ(c.size(), 78u + 3 * 2000);
    EXPECT_EQ(LineEnds(c), 3u + 3 * 100);
    // 6810 bytes are the frame alone and each block adds one line of 1703, so 11919 in all.
    EXPECT_EQ(t.size(), 6810u + 3 * 1703);
    // Three heading lines and one line for each block; the closing frame adds none.
    EXPECT_EQ(LineEnds(t), 3u + 3);
    // The generator puts the example entry first; it opens both listings' data.
    EXPECT_EQ(c.substr(60, 20), Oem("│1234567│00012805│\r\n"));
    // The first data line starts after three heading lines of 1703 bytes. 18 bytes take its
    // opening bar and the first pair of cells with their bars.
    EXPECT_EQ(t.substr(3 * 1703, 18), Oem("│1234567│00012805│"));
}

}  // namespace
