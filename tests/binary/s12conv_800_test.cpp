// s12conv 800 through its real binary: exit statuses, messages and the file it writes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "support/oem_text.h"
#include "support/own_terminal.h"
#include "support/program_runner.h"
#include "support/test_support.h"

namespace {

using testing_support::Bytes;
using testing_support::kExampleCall;
using testing_support::Oem;
using testing_support::ReadFile;
using testing_support::RunProgram;
using testing_support::TempDir;
using testing_support::WriteFile;

// One block: the example call, then 33 records of 60 bytes 0xFF.
std::string ExampleBlock() {
    // A block is 8 bytes of head and 34 records of 60, so 8 + 34 * 60 = 2048. Filling it all with
    // 0xFF first leaves records 2 to 34 as fillers once the head and the first record are set.
    std::string block(2048, '\xFF');
    block.replace(0, 8, Bytes({0, 1, 2, 3, 4, 5, 6, 7}));
    // The replaced span is the first record, bytes 8 to 67. The block keeps its 2048 bytes as long
    // as kExampleCall is 60 bytes long; another length would shift the 33 fillers.
    block.replace(8, 60, kExampleCall);
    return block;
}

// The listing expected for ExampleBlock, compared as a whole: four heading lines, one line for
// each of the 34 records, and the closing frame. In the OEM text each frame character is one byte,
// so a line is 80 bytes before its CR LF.
std::string ExampleTable() {
    std::string text = Oem(
        "┌─┬───┬────────┬───────────────┬────┬──────┬──────┬──────┬──┬──┬─┬─┬────┬────┬─┐\r\n"
        "│T│CAT│A-NUMBER│   B-NUMBER    │DATE│ TIME │DURAT.│PULSES│TC│RC│R│M│INC │OUTG│B│\r\n"
        "│ │   │        │               │mmdd│hhmmss│hhmmss│      │  │  │I│I│TKG │TKG │S│\r\n"
        "├─┼───┼────────┼───────────────┼────┼──────┼──────┼──────┼──┼──┼─┼─┼────┼────┼─┤\r\n"
        "│2│001│37004815│810495123456789│0315│140739│000217│000012│03│11│0│1│0123│    │02│\r\n");
    // Starts at 2 because the example call above is record 1. A filler's 0xFF bytes print as F in
    // all the fields but the two TKG ones, which stay blank.
    for (int n = 2; n <= 34; ++n) {
        text += Oem(
            "│F│FFF│FFFFFFFF│FFFFFFFFFFFFFFF│FFFF│FFFFFF│FFFFFF│FFFFFF│FF│FF│F│F│    │    │F│\r\n");
    }
    // The closing frame has no CR LF after it; since the tests compare whole files, an added line
    // end would fail them.
    return text +
           Oem("└─┴───┴────────┴───────────────┴────┴──────┴──────┴──────┴──┴──┴─┴─┴────┴────┴─┘");
}

TEST(S12conv800, ConvertsTheExampleBlockByteForByte) {
    TempDir dir;
    // Four bytes are far less than a block, so they must show up in the summary and leave no trace
    // in the listing.
    WriteFile(dir / "A0001.s12", ExampleBlock() + "tail");
    // Destination given (relative, taken from the current folder) and left out (derived).
    auto given = RunProgram(S12CONV_PATH, {"800", "A0001.s12", "given.txt"}, dir.Path());
    EXPECT_EQ(given.exit_status, 0) << given.err;
    // The 34 call records of the summary include the 33 fillers; these are not counted on top of
    // them.
    EXPECT_EQ(given.err,
              "s12conv: Ура Переконвертировали !!!\n"
              "s12conv: converted 1 block, 34 call records (33 filler records); 4 bytes after "
              "the last whole block not read\n");
    EXPECT_EQ(ReadFile(dir / "given.txt"), ExampleTable());

    // No working folder is passed here, so finding A0001.txt in the test's folder shows that the
    // derived name keeps the source's folder and changes just the extension. With --quiet a
    // successful run prints nothing.
    auto derived = RunProgram(S12CONV_PATH, {"--quiet", "800", dir / "A0001.s12"});
    EXPECT_EQ(derived.exit_status, 0) << derived.err;
    EXPECT_EQ(derived.err, "");
    EXPECT_EQ(ReadFile(dir / "A0001.txt"), ExampleTable());
}

// Status 2 stands for a command line that is refused, which includes a destination that is the
// source, and status 1 for a source or destination that fails when the run tries it.
TEST(S12conv800, ExitStatusesAndMessages) {
    TempDir dir;
    WriteFile(dir / "in.s12", ExampleBlock());
    WriteFile(dir / "in.dat", ExampleBlock());  // a source without the extension ".s12"
    ::mkdir((dir / "folder").c_str(), 0755);
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        int status;
        std::string message;  // a part of what is printed on standard error
    };
    // Declared before the table because the last case takes its name twice, as the argument and
    // inside the expected message.
    const testing_support::OwnTerminal terminal;  // a device of the test's own
    const Case cases[] = {
        {"no arguments", {}, 2, "missing file type"},
        {"unknown type", {"801", "in.s12"}, 2, "unknown file type '801'"},
        {"unknown option", {"--fast", "800", "in.s12"}, 2, "unknown option '--fast'"},
        {"no source", {"800"}, 2, "missing SOURCE"},
        {"too many", {"800", "a", "b", "c"}, 2, "too many arguments"},
        {"missing source",
         {"800", "none.s12", "out.txt"},
         1,
         "s12conv: Имя файла источника указано неправильно\ns12conv: none.s12: no such file"},
        {"source is a folder", {"800", "folder", "out.txt"}, 1, "источника"},
        {"destination folder missing",
         {"800", "in.s12", "missing/out.txt"},
         1,
         "Директория файла назначения указана неправильно"},
        {"destination is a folder",
         {"800", "in.s12", "folder"},
         1,
         "Имя файла назначения указано неправильно\ns12conv: "},
        {"destination is the source",
         {"800", "in.dat", "./in.dat"},
         2,
         "which is that source itself"},
        {"destination is a device",
         {"800", "in.s12", terminal.DeviceName()},
         1,
         "s12conv: Имя файла назначения указано неправильно\ns12conv: " + terminal.DeviceName() +
             ": create: is a character device"},
    };
    // The checks are EXPECTs labelled with the case's name, so one failing case does not hide
    // those after it.
    for (const Case& c : cases) {
        auto result = RunProgram(S12CONV_PATH, c.arguments, dir.Path());
        EXPECT_EQ(result.exit_status, c.status) << c.name << ": " << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << c.name << ": " << result.err;
        // Checked after each run, since the next case reads the same source and a truncated one
        // would mislead it.
        EXPECT_FALSE(testing_support::ReadFile(dir / "in.s12").empty());
    }
    // The in.dat comparison covers the case "./in.dat", where a destination opened before the
    // refusal would have emptied its own source.
    EXPECT_EQ(ReadFile(dir / "in.s12"), ExampleBlock());
    EXPECT_EQ(ReadFile(dir / "in.dat"), ExampleBlock());
}

TEST(S12conv800, HelpAndVersion) {
    auto help = RunProgram(S12CONV_PATH, {"--help"});
    EXPECT_EQ(help.exit_status, 0);
    EXPECT_NE(help.out.find("Usage: s12conv"), std::string::npos);
    // Every line fits a console of 80 columns (the help is ASCII: bytes are columns).
    for (std::size_t start = 0, end; start < help.out.size(); start = end + 1) {
        end = help.out.find('\n', start);
        // A last line without a line end is measured up to the end of the text; start then becomes
        // size + 1 and the loop stops.
        if (end == std::string::npos) end = help.out.size();
        EXPECT_LE(end - start, 80u) << help.out.substr(start, end - start);
    }
    auto version = RunProgram(S12CONV_PATH, {"--version"});
    EXPECT_EQ(version.exit_status, 0);
    // As GNU tools print it: name and version, copyright, licence, no warranty.
    EXPECT_EQ(version.out.rfind("s12conv (Orvane) ", 0), 0u) << version.out;
    // The leading line end ties each text to the start of a line.
    for (const char* line : {"\nCopyright (c) 2026 the Orvane developers\n", "\nLicense MIT",
                             "\nThere is NO WARRANTY, to the extent permitted by law.\n"}) {
        EXPECT_NE(version.out.find(line), std::string::npos) << line << version.out;
    }
}

TEST(S12conv800, GeneratedSampleConverts) {
    TempDir dir;
    auto made = RunProgram(S12GEN_PATH, {"800", dir / "s.s12", "--blocks", "5", "--extra", "7"});
    ASSERT_EQ(made.exit_status, 0);
    auto result = RunProgram(S12CONV_PATH, {"-q", "800", dir / "s.s12", dir / "s.txt"});
    EXPECT_EQ(result.exit_status, 0) << result.err;
    const std::string out = ReadFile(dir / "s.txt");
    std::size_t line_ends = 0;
    // Steps by 2 to pass the CR LF just found.
    for (std::size_t i = out.find("\r\n"); i != std::string::npos; i = out.find("\r\n", i + 2)) {
        ++line_ends;
    }
    // 4 heading lines and 5 * 34 records make 174 line ends; the closing frame has none, and the 7
    // extra bytes add no line.
    EXPECT_EQ(line_ends, 4u + 5 * 34);
    EXPECT_EQ(
        out.substr(out.size() - 80),
        Oem("└─┴───┴────────┴───────────────┴────┴──────┴──────┴──────┴──┴──┴─┴─┴────┴────┴─┘"));
}

}  // namespace
