// s12conv's records chosen by number and day (--number, --dates) through the real binary: the
// tables keep their frame and lose the lines of the records not chosen, the CSV keeps the
// file's block and record numbers, the meter table layout blanks the entries not chosen, the
// answers count over the chosen records only, every summary line counts what was left out; a
// statement of one A-number in every form; and the usage errors of these options.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/oem_text.h"
#include "support/program_runner.h"
#include "support/test_support.h"

namespace {

using testing_support::kExampleCall;
using testing_support::kExampleEntry;
using testing_support::ReadFile;
using testing_support::RunProgram;
using testing_support::TempDir;
using testing_support::WriteFile;

// Builds small charging files in memory from the support code's example records, runs the real
// s12conv on them and checks its tables, answers, messages and exit status. Ebcdic turns digits
// into the bytes 0xF0 to 0xF9 that the records hold; Call and CallBlock put such fields into
// records and blocks, and Calls gives the one file that most call tests share. The S12conv helper
// runs the program in the test's folder and Lines splits its CRLF text for comparison. The
// expected counts rest on the order and number of records in Calls, so a change there has to be
// followed through the tests.
std::string Ebcdic(const std::string& digits) {
    std::string bytes;
    for (const char c : digits) bytes.push_back(static_cast<char>(0xF0 + (c - '0')));
    return bytes;
}

// The example call with another A-number, date, time and B-number.
std::string Call(const std::string& a_number, const std::string& date, const std::string& time) {
    // A copy of the example, so every field not replaced keeps its value; that is why the expected
    // rows repeat the same B-number, a duration of 000217 and 000012 pulses. Each replacement must
    // be as long as the field it covers, 8, 4 and 6 digits, or the fields behind it would move.
    std::string record = kExampleCall;
    record.replace(4, 8, Ebcdic(a_number));
    record.replace(27, 4, Ebcdic(date));
    record.replace(31, 6, Ebcdic(time));
    return record;
}

// Filler records are counted apart in the summary lines: with a choice made they are "left out",
// not "not chosen".
const std::string kFiller = std::string(60, '\xFF');

// One call-record block: 8 leading bytes and the records, filled up with filler records.
std::string CallBlock(std::vector<std::string> records) {
    // resize fills the list up to 34 records and would cut off any beyond that. With 60-byte
    // records a block is 8 + 34 * 60 = 2048 bytes long.
    std::string block(8, '\0');
    records.resize(34, kFiller);
    for (const std::string& record : records) block += record;
    return block;
}

// The calls of the test's file: two of 11111111 in March, one of 11112222 in March, one of
// 22223333 in April, one of 11111111 in December and one in January, and fillers.
std::string Calls() {
    // Counted from 0, the calls are records 0 to 3 of the first block and 35 and 36 of the file,
    // as record 34, the first of the second block, is a filler. That makes 68 records: 6 calls and
    // 62 fillers. The calls are not in order of date, so a test can tell file order from sorted
    // order.
    return CallBlock({Call("11111111", "0315", "090000"), Call("22223333", "0401", "100000"),
                      Call("11112222", "0316", "110000"), Call("11111111", "0310", "120000")}) +
           CallBlock(
               {kFiller, Call("11111111", "1228", "130000"), Call("11111111", "0103", "140000")});
}

struct Result {
    int status;
    std::string out, err;
};

Result S12conv(const std::vector<std::string>& arguments, const std::string& dir) {
    const testing_support::ProgramResult result = RunProgram(S12CONV_PATH, arguments, dir);
    return {result.exit_status, result.out, result.err};
}

// Splits at CRLF only. A last line without a line end still counts, while a CRLF at the very end
// adds no empty line: "a\r\nb" and "a\r\nb\r\n" both give two lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

TEST(S12convChoice, TableKeepsItsFrameAndTheChosenCallsOnly) {
    const TempDir dir;
    WriteFile(dir / "c.s12", Calls());
    const Result plain = S12conv({"800", "c.s12", "all.txt"}, dir.Path());
    ASSERT_EQ(plain.status, 0) << plain.err;
    // The table of the run without a choice is the model for all cases below.
    const std::vector<std::string> all = Lines(ReadFile(dir / "all.txt"));
    // Four lines of frame and headings, one line for each of the 68 records, fillers included, and
    // the bottom border.
    ASSERT_EQ(all.size(), 4u + 68u + 1u);
    struct Case {
        std::vector<std::string> options;
        std::vector<std::size_t> records;  // the records (from 0) whose lines stay, in order
        std::string counts;
    };
    // Several --number options widen the choice, while --number and --dates together narrow it.
    // 1111* takes the four calls of 11111111 and the one of 11112222, which leaves 1 of 6 not
    // chosen. Both ends of a period belong to it: 0310-0315 keeps the calls of 0310 and 0315 and
    // drops that of 0316. A period whose end comes before its start runs through New Year, so
    // 1201-0105 keeps 1228 and 0103.
    const Case cases[] = {
        {{"--number", "11111111"}, {0, 3, 35, 36}, "(62 filler records left out, 2 not chosen)"},
        {{"--number", "1111*"}, {0, 2, 3, 35, 36}, "(62 filler records left out, 1 not chosen)"},
        {{"--number", "22223333", "--number", "11112222"},
         {1, 2},
         "(62 filler records left out, 4 not chosen)"},
        {{"--dates", "0310-0315"}, {0, 3}, "(62 filler records left out, 4 not chosen)"},
        // Through the year's end.
        {{"--dates", "1201-0105"}, {35, 36}, "(62 filler records left out, 4 not chosen)"},
        {{"--number", "11111111", "--dates", "0301-0331"},
         {0, 3},
         "(62 filler records left out, 4 not chosen)"},
        {{"--number", "99999999"}, {}, "(62 filler records left out, 6 not chosen)"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = c.options;
        arguments.insert(arguments.end(), {"800", "c.s12", "chosen.txt"});
        const Result run = S12conv(arguments, dir.Path());
        ASSERT_EQ(run.status, 0) << run.err;
        // The expected table is put together from the full table's own lines, so a chosen record's
        // line must be the same as without a choice.
        std::vector<std::string> expected(all.begin(), all.begin() + 4);
        for (const std::size_t record : c.records) expected.push_back(all[4 + record]);
        expected.push_back(all.back());
        const std::string table = ReadFile(dir / "chosen.txt");
        EXPECT_EQ(Lines(table), expected) << c.options[0] << " " << c.options[1];
        EXPECT_NE(table.substr(table.size() - 2), "\r\n");  // the bottom border without a line end
        // The numbers before the bracket are still those of the whole file; only the bracket tells
        // what was dropped.
        EXPECT_NE(run.err.find("converted 2 blocks, 68 call records " + c.counts),
                  std::string::npos)
            << run.err;
    }
}

TEST(S12convChoice, CsvKeepsTheFilesNumbersAndTheUtf8TableItsFrame) {
    const TempDir dir;
    WriteFile(dir / "c.s12", Calls());
    // The choice may also stand after the type, and "-" sends the rows to standard output, which
    // leaves the summary to the error output.
    const Result run = S12conv({"--csv", "800", "--number", "11111111", "c.s12", "-"}, dir.Path());
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> rows = Lines(run.out);
    // The heading and the four calls of 11111111.
    ASSERT_EQ(rows.size(), 5u);
    // Numbers start at 1 and the record number runs on through the file: the call at index 35 is
    // record 36 of block 2, not record 2.
    EXPECT_EQ(rows[1].substr(0, 4), "1,1,");
    EXPECT_EQ(rows[2].substr(0, 4), "1,4,");
    EXPECT_EQ(rows[3].substr(0, 5), "2,36,");
    EXPECT_EQ(rows[4].substr(0, 5), "2,37,");
    // UTF-8 tables too.
    const Result utf8 =
        S12conv({"--encoding=UTF-8", "800", "--number", "22223333", "c.s12", "-"}, dir.Path());
    ASSERT_EQ(utf8.status, 0);
    // Four lines above, the one chosen call, and the border below.
    EXPECT_EQ(Lines(utf8.out).size(), 6u);
    EXPECT_NE(utf8.out.find("│22223333│"), std::string::npos);
}

// A workbook's summary sheet as tools/workbook-dump prints its rows; empty without Debian's
// python3-openpyxl.
std::string SummaryRows(const std::string& workbook) {
    // The system's own interpreter by its full path, not whichever python3 comes first in PATH.
    const std::string python = "/usr/bin/python3";
    // An interpreter that cannot import openpyxl gives an empty result, which the caller takes as
    // a reason to skip, not as a failure.
    if (RunProgram(python, {"-c", "import openpyxl"}).exit_status != 0) return "";
    const testing_support::ProgramResult dump = RunProgram(python, {WORKBOOK_DUMP_PATH, workbook});
    EXPECT_EQ(dump.exit_status, 0) << dump.err;
    std::string rows;
    for (std::size_t start = 0; start < dump.out.size();) {
        std::size_t end = dump.out.find('\n', start);
        if (end == std::string::npos) end = dump.out.size();
        const std::string line = dump.out.substr(start, end - start);
        // Stops at the first "sheet" line after some rows have been gathered, so the rows of later
        // sheets are not mixed in. The first sheet's own heading does not stop it, as rows is
        // still empty then.
        if (line.rfind("sheet\t", 0) == 0 && !rows.empty()) break;
        if (line.rfind("row\t", 0) == 0) rows += line + "\n";
        start = end + 1;
    }
    return rows;
}

TEST(S12convChoice, WorkbookSummaryCountsTheBlocksAndTheRecordsNotChosen) {
    const TempDir dir;
    WriteFile(dir / "c.s12", Calls());
    const Result run =
        S12conv({"-q", "--xlsx", "800", "--number", "11111111", "c.s12", "c.xlsx"}, dir.Path());
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string rows = SummaryRows(dir / "c.xlsx");
    // Skipped only after the conversion itself has been checked, so a failing run is noticed
    // without openpyxl too.
    if (rows.empty()) GTEST_SKIP() << "python3-openpyxl is missing";
    // Both values happen to be 2: the file's two blocks, and the calls of 22223333 and 11112222.
    EXPECT_NE(rows.find("row\ts:Blocks\tnR:2\n"), std::string::npos) << rows;
    EXPECT_NE(rows.find("row\ts:Call records not chosen\tnR:2\n"), std::string::npos) << rows;
}

TEST(S12convChoice, MeterListingsBothLayouts) {
    const TempDir dir;
    std::string block;
    // One meter block of 100 entries, numbered 1000000 to 1000099 in the first 7 bytes of each
    // entry.
    for (int k = 0; k < 100; ++k) {
        std::string entry = kExampleEntry;
        entry.replace(0, 7, Ebcdic(std::to_string(1000000 + k)));
        block += entry;
    }
    // The same block twice, so each number occurs two times and a choice must work in both blocks.
    WriteFile(dir / "m.s12", block + block);
    const Result column = S12conv({"803", "--number", "100001*", "m.s12", "col.txt"}, dir.Path());
    ASSERT_EQ(column.status, 0) << column.err;
    // 1000010 to 1000019 in each block: 20 lines between the frame's.
    EXPECT_EQ(Lines(ReadFile(dir / "col.txt")).size(), 3u + 20u + 1u);
    // 200 entries less the 20 chosen ones.
    EXPECT_NE(column.err.find("200 meter entries (180 not chosen)"), std::string::npos)
        << column.err;
    const Result table =
        S12conv({"803", "--table", "--number", "1000005", "m.s12", "table.txt"}, dir.Path());
    ASSERT_EQ(table.status, 0) << table.err;
    const std::vector<std::string> lines = Lines(ReadFile(dir / "table.txt"));
    // In this layout a whole block is one line: three lines of frame, two blocks and the bottom
    // border.
    ASSERT_EQ(lines.size(), 3u + 2u + 1u);
    // A line has 100 slots of 16 characters, each followed by a border, and one border at the
    // start: 1 + 100 * 17 = 1701. Slot k therefore starts at 1 + 17 * k, which is 86 for entry 5.
    for (const std::string& line : lines) EXPECT_EQ(line.size(), 1701u);
    // Entry 5 as it is, every other one an empty slot of 0x00 bytes.
    EXPECT_EQ(lines[3].substr(1 + 17 * 5, 16),
              "1000005\xB3"
              "00012805");
    EXPECT_EQ(lines[3].substr(1, 16), std::string(16, '\0'));
    // The two blocks are alike, so their lines must be too.
    EXPECT_EQ(lines[3], lines[4]);
    const Result none =
        S12conv({"803", "--table", "--number", "7*", "m.s12", "none.txt"}, dir.Path());
    ASSERT_EQ(none.status, 0);
    // Four frame lines of 1701 bytes and three CRLFs between them: 4 * 1701 + 3 * 2 = 6810. A
    // block with no chosen entry thus gives no line at all.
    EXPECT_EQ(ReadFile(dir / "none.txt").size(), 6810u);  // the frame alone
}

TEST(S12convChoice, AnswersOverTheChosenRecords) {
    const TempDir dir;
    WriteFile(dir / "c.s12", Calls());
    const Result totals =
        S12conv({"--csv", "800", "--totals", "--dates", "0301-0331", "c.s12"}, dir.Path());
    ASSERT_EQ(totals.status, 0) << totals.err;
    // March has two calls of 11111111 and one of 11112222. A duration of 000217 is 2 minutes 17
    // seconds, so 137 seconds a call and 274 for two. The April, December and January calls are
    // the 3 not chosen.
    EXPECT_EQ(totals.out,
              "a-number,calls,seconds,pulses\r\n11111111,2,274,24\r\n11112222,1,137,12\r\n");
    // The bytes after the last whole block end every answer's summary line.
    EXPECT_NE(totals.err.find("; 3 call records not chosen; 0 bytes after the last whole block not "
                              "read\n"),
              std::string::npos)
        << totals.err;
    std::string old_block, new_block;
    for (int k = 0; k < 100; ++k) {
        std::string entry = kExampleEntry;
        entry.replace(0, 7, Ebcdic(std::to_string(1000000 + k)));
        old_block += entry;
        // Replaces the 8-digit reading, so that every number has gone up by exactly 100 between
        // the two files.
        entry.replace(8, 8, Ebcdic("00012905"));
        new_block += entry;
    }
    WriteFile(dir / "m1.s12", old_block);
    WriteFile(dir / "m2.s12", new_block);
    // The numbers are given highest first, yet the rows are expected in ascending order.
    const Result diff = S12conv({"--csv", "803", "--diff", "--number", "1000099", "--number",
                                 "1000000", "m1.s12", "m2.s12"},
                                dir.Path());
    ASSERT_EQ(diff.status, 0) << diff.err;
    EXPECT_EQ(diff.out,
              "number,old,new,difference,note\r\n1000000,00012805,00012905,100,\r\n"
              "1000099,00012805,00012905,100,\r\n");
    // 98 of 100 entries are passed over in each file, and both files are counted.
    EXPECT_NE(diff.err.find("; 196 meter entries not chosen; 0 bytes after the last whole blocks "
                            "not read\n"),
              std::string::npos)
        << diff.err;
}

TEST(S12convChoice, StatementInEveryForm) {
    const TempDir dir;
    WriteFile(dir / "c.s12", Calls());
    // A call from the same day as one in c.s12 but an hour earlier, so the rows come out right
    // only if the calls of both sources are sorted together by date and time.
    WriteFile(dir / "d.s12", CallBlock({Call("11111111", "0315", "080000")}));
    const Result csv =
        S12conv({"--csv", "800", "--statement", "11111111", "c.s12", "d.s12"}, dir.Path());
    ASSERT_EQ(csv.status, 0) << csv.err;
    const std::vector<std::string> rows = Lines(csv.out);
    const std::vector<std::string> expected = {"date,time,b-number,duration,pulses,tc",
                                               "0103,140000,810495123456789,000217,000012,03",
                                               "0310,120000,810495123456789,000217,000012,03",
                                               "0315,080000,810495123456789,000217,000012,03",
                                               "0315,090000,810495123456789,000217,000012,03",
                                               "1228,130000,810495123456789,000217,000012,03"};
    EXPECT_EQ(rows, expected);
    // Four calls from c.s12 and one from d.s12: 5 * 137 = 685 seconds, or 11 minutes 25, and 5 *
    // 12 = 60 pulses.
    EXPECT_NE(csv.err.find("11111111: 5 calls from 0103 140000 to 1228 130000, 685 seconds "
                           "(0:11:25), 60 pulses"),
              std::string::npos)
        << csv.err;
    // A period through the year's end: December before January.
    const Result winter =
        S12conv({"--csv", "-q", "800", "--statement", "11111111", "--dates", "1201-0131", "c.s12"},
                dir.Path());
    // The records hold no year, so the period decides the order: counted from 1201, December 28
    // comes before January 3. Without a period, 0103 came first.
    EXPECT_EQ(Lines(winter.out),
              (std::vector<std::string>{"date,time,b-number,duration,pulses,tc",
                                        "1228,130000,810495123456789,000217,000012,03",
                                        "0103,140000,810495123456789,000217,000012,03"}));
    // The output is named with -o because the names after the number are taken as sources.
    const Result table =
        S12conv({"-q", "800", "--statement", "22223333", "c.s12", "-o", "s.txt"}, dir.Path());
    ASSERT_EQ(table.status, 0) << table.err;
    // Unlike the table of a conversion, a statement's table has a line end after its bottom
    // border.
    EXPECT_EQ(ReadFile(dir / "s.txt"),
              testing_support::Oem("┌────┬──────┬───────────────┬──────┬──────┬──┐\r\n"
                                   "│DATE│ TIME │   B-NUMBER    │DURAT.│PULSES│TC│\r\n"
                                   "├────┼──────┼───────────────┼──────┼──────┼──┤\r\n"
                                   "│0401│100000│810495123456789│000217│000012│03│\r\n"
                                   "└────┴──────┴───────────────┴──────┴──────┴──┘\r\n"));
    const Result none =
        S12conv({"-q", "--csv", "800", "--statement", "12345678", "c.s12"}, dir.Path());
    // A number without calls is no error: status 0 and the heading alone.
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.out, "date,time,b-number,duration,pulses,tc\r\n");
}

TEST(S12convChoice, UsageErrors) {
    const TempDir dir;
    WriteFile(dir / "c.s12", Calls());
    struct Case {
        std::vector<std::string> arguments;
        const char* message;
    };
    // The length limit depends on the type: 8 digits for 800, where nine are refused, and 7 for
    // 803, where eight are. A period needs both ends, and each must be a real day, which 0230 is
    // not. A pattern such as 1111* is fine for --number but not for --statement, which takes one
    // exact number. The other cases are options that exclude each other, do not belong to the
    // type, lack their value or are given twice.
    const Case cases[] = {
        {{"803", "--dates", "0101-0131", "c.s12"}, "--dates is no option of type 803"},
        {{"800", "--number", "123456789", "c.s12"}, "--number: '123456789': longer than a number"},
        {{"803", "--number", "12345678", "c.s12"}, "longer than a number of this type (7"},
        {{"800", "--number", "", "c.s12"}, "the number is empty"},
        {{"800", "--number", "12\x01", "c.s12"}, "printable ASCII"},
        {{"800", "--dates", "0101", "c.s12"}, "MMDD-MMDD"},
        {{"800", "--dates", "0230-0301", "c.s12"}, "a day of the year"},
        {{"800", "--dates", "0101-0131", "--dates", "0201-0228", "c.s12"},
         "option '--dates' may be given only once"},
        {{"800", "--number"}, "option '--number' needs a number"},
        {{"800", "--html", "c.s12"}, "--html is a form of --totals and --statement only"},
        {{"800", "--totals", "--html", "--csv", "c.s12"},
         "--csv and --html cannot be given together"},
        {{"803", "--diff", "--html", "--table", "c.s12", "c.s12"},
         "--table and --html cannot be given together"},
        {{"800", "--totals", "--statement", "11111111", "c.s12"},
         "--totals and --statement cannot be given together"},
        {{"800", "--statement", "--number", "1*", "11111111", "c.s12"},
         "--number does not go with --statement"},
        {{"800", "--statement", "1111*", "c.s12"}, "is no A-number"},
        {{"800", "--statement", "11111111"}, "--statement needs NUMBER SOURCE..."},
        {{"803", "--statement", "1111111", "c.s12"}, "--statement is no option of type 803"},
        {{"800", "--statement", "11111111", "--each", "c.s12"}, "--statement takes none of"},
        {{"800", "--statement", "11111111", "-", "-"}, "standard input ('-') can be only one"},
    };
    for (const Case& c : cases) {
        const Result run = S12conv(c.arguments, dir.Path());
        // Status 2 sets these apart from runs that start and then fail. The message text labels a
        // failure, since the cases have no names.
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

}  // namespace
