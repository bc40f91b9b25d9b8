// s12conv --xlsx through the real binary: the workbook read back by openpyxl (cell types, the
// bold and frozen header, column widths, sheet names, the split into sheets) and by
// LibreOffice (every cell's text as in the CSV), the destinations of the other forms (standard
// output, --each, -t, -j; never a terminal), the answers, the usage errors and failing
// destinations.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "shell/files/file_layers.h"
#include "shell/workbook/workbook_text_file.h"
#include "support/child_process.h"
#include "support/program_runner.h"
#include "support/test_support.h"

namespace {

using testing_support::kExampleCall;
using testing_support::ProgramResult;
using testing_support::ReadFile;
using testing_support::RunProgram;
using testing_support::TempDir;
using testing_support::WriteFile;

using Rows = std::vector<std::vector<std::string>>;

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The full names of a program in the folders of PATH, in their order.
std::vector<std::string> OnPath(const std::string& program) {
    // An unset PATH is treated as an empty one, which gives no folders and so an empty result.
    const char* path = std::getenv("PATH");
    std::stringstream folders(path == nullptr ? "" : path);
    std::string folder;
    std::vector<std::string> found;
    while (std::getline(folders, folder, ':')) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / program;
        // Empty parts of PATH, as in "/bin::/usr/bin", are skipped rather than taken as the
        // current folder.
        if (!folder.empty() && ::access(candidate.c_str(), X_OK) == 0) {
            found.push_back(candidate.string());
        }
    }
    return found;
}

// The first python3 that has openpyxl (Debian's python3-openpyxl, whatever other Python comes
// first on PATH), which tools/workbook-dump needs; empty when there is none.
const std::string& Python() {
    // The static is filled on the first call only, so the interpreters are started and probed once
    // per test process, and the returned reference stays valid afterwards.
    static const std::string python = [] {
        std::vector<std::string> candidates = OnPath("python3");
        // Tried last, for a PATH that lacks /usr/bin. If PATH has it already, it is merely probed
        // a second time when the others fail.
        candidates.push_back("/usr/bin/python3");
        for (const std::string& candidate : candidates) {
            // The access check matters for the fixed path, which OnPath has not looked at. The
            // import is then tried for real, since an executable python3 says nothing about its
            // modules.
            if (::access(candidate.c_str(), X_OK) == 0 &&
                RunProgram(candidate, {"-c", "import openpyxl"}).exit_status == 0) {
                return candidate;
            }
        }
        return std::string();
    }();
    return python;
}

// A macro and not a function, because GTEST_SKIP returns from the function it stands in: inside a
// helper it would leave only the helper, and the test would run on. It must come before the first
// call of Dump.
#define SKIP_WITHOUT_OPENPYXL() \
    if (Python().empty()) GTEST_SKIP() << "python3 with openpyxl (python3-openpyxl) is missing"

struct Sheet {
    std::string name;
    std::string freeze;
    std::string setup;    // filter, print titles, orientation, paper and fit, as the dump says
    std::string ignored;  // the ranges whose numbers as text are not marked
    std::map<std::string, double> widths;  // by column letter
    Rows rows;
};

// Keeps empty parts, so columns do not shift: "a,,b" gives "a", "" and "b", and an empty line
// gives one empty part.
std::vector<std::string> Split(const std::string& line, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = line.find(separator, start);
        // For the last part `end` is npos. The count is then larger than what is left, and substr
        // cuts it down to the end of the line.
        parts.push_back(line.substr(start, end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// The sheets of a workbook as tools/workbook-dump prints them.
std::vector<Sheet> Dump(const std::string& workbook) {
    const ProgramResult result = RunProgram(Python(), {WORKBOOK_DUMP_PATH, workbook});
    EXPECT_EQ(result.exit_status, 0) << workbook << ": " << result.err;
    std::vector<Sheet> sheets;
    std::stringstream lines(result.out);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> parts = Split(line, '\t');
        if (parts[0] == "sheet" && parts.size() == 3) {
            sheets.push_back({parts[1], parts[2].substr(7), {}, {}, {}, {}});
        } else if (parts[0] == "setup" && !sheets.empty()) {
            sheets.back().setup = line.substr(6);
        } else if (parts[0] == "ignored" && parts.size() == 2 && !sheets.empty()) {
            sheets.back().ignored = parts[1];
        } else if (parts[0] == "width" && parts.size() == 3 && !sheets.empty()) {
            sheets.back().widths[parts[1]] = std::stod(parts[2]);
        } else if (parts[0] == "row" && !sheets.empty()) {
            parts.erase(parts.begin());
            sheets.back().rows.push_back(parts);
        } else {
            ADD_FAILURE() << "unexpected line of the dump: " << line;
        }
    }
    return sheets;
}

// The fields of the CSV's lines (no field of these CSVs is quoted).
Rows CsvRows(const std::string& csv) {
    Rows rows;
    std::size_t start = 0;
    while (start < csv.size()) {
        const std::size_t end = csv.find("\r\n", start);
        rows.push_back(Split(csv.substr(start, end - start), ','));
        // A last line without "\r\n" is still taken, and the loop then ends. A closing "\r\n" adds
        // no empty row.
        start = end == std::string::npos ? csv.size() : end + 2;
    }
    return rows;
}

// What the workbook makes of a CSV column, by the CSV's header name.
enum class Kind { kText, kCount, kClock, kDuration };

Kind KindOf(const std::string& name) {
    static const std::map<std::string, Kind> kinds = {
        {"block", Kind::kCount},     {"record", Kind::kCount},  {"entry", Kind::kCount},
        {"PULSES", Kind::kCount},    {"TIME", Kind::kClock},    {"DURAT.", Kind::kDuration},
        {"calls", Kind::kCount},     {"seconds", Kind::kCount}, {"pulses", Kind::kCount},
        {"difference", Kind::kCount}};
    const auto found = kinds.find(name);
    return found == kinds.end() ? Kind::kText : found->second;
}

bool AllDigits(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// The seconds of "hhmmss", or -1 when it is none (a time of day: hours below 24 too).
long SecondsOf(const std::string& text, bool clock) {
    if (text.size() != 6 || !AllDigits(text)) return -1;
    const long h = std::stol(text.substr(0, 2)), m = std::stol(text.substr(2, 2)),
               s = std::stol(text.substr(4, 2));
    return m > 59 || s > 59 || (clock && h > 23) ? -1 : h * 3600 + m * 60 + s;
}

std::string Clock(long seconds) {
    char text[64];
    std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", seconds / 3600 % 100, seconds / 60 % 60,
                  seconds % 60);
    return text;
}

// One CSV row as a sheet shows it, a cell a field (and the seconds after a duration), each as
// `number(text)`, `time(hh:mm:ss)` or `text(field)` make it: counts of at most 15 digits as
// numbers, valid times and durations as times, a call's duration and pulses as numbers only
// together, everything else as the CSV's text; `empty` for an empty field.
template <class Number, class Time, class Text>
std::vector<std::string> ShownRow(const std::vector<std::string>& header,
                                  const std::vector<std::string>& row, Number number, Time time,
                                  Text text, const std::string& empty) {
    std::vector<std::string> cells;
    bool summed = true;
    for (std::size_t c = 0; c < row.size(); ++c) {
        if (header[c] == "DURAT.") summed = summed && SecondsOf(row[c], false) >= 0;
        if (header[c] == "PULSES") summed = summed && AllDigits(row[c]);
    }
    for (std::size_t c = 0; c < row.size(); ++c) {
        const std::string& field = row[c];
        const Kind kind = KindOf(header[c]);
        const bool in_sums = header[c] == "DURAT." || header[c] == "PULSES";
        long seconds = -1;
        if (kind == Kind::kCount && AllDigits(field) && field.size() <= 15 &&
            (summed || !in_sums)) {
            cells.push_back(number(std::to_string(std::stoull(field))));
        } else if ((kind == Kind::kClock || kind == Kind::kDuration) &&
                   (seconds = SecondsOf(field, kind == Kind::kClock)) >= 0 &&
                   (summed || !in_sums)) {
            cells.push_back(time(Clock(seconds)));
        } else {
            seconds = -1;
            cells.push_back(field.empty() ? empty : text(field));
        }
        if (kind == Kind::kDuration) {
            cells.push_back(seconds >= 0 ? number(std::to_string(seconds)) : empty);
        }
    }
    return cells;
}

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The header a sheet shows for a CSV's: in capitals, a seconds column after DURAT.
std::vector<std::string> ShownHeader(const std::vector<std::string>& header) {
    std::vector<std::string> shown;
    for (const std::string& name : header) {
        shown.push_back(Upper(name));
        if (name == "DURAT.") shown.push_back("SECONDS");
    }
    return shown;
}

// The cells the dump shows for a CSV: the header bold (and right-aligned over numbers), the
// cells as ShownRow makes them, numbers and times right-aligned.
Rows Expected(const Rows& csv) {
    Rows rows;
    std::vector<std::string> header_cells;
    for (const std::string& name : csv[0]) {
        header_cells.push_back((KindOf(name) == Kind::kText ? "sB:" : "sBR:") + Upper(name));
        if (name == "DURAT.") header_cells.push_back("sBR:SECONDS");
    }
    rows.push_back(header_cells);
    for (std::size_t r = 1; r < csv.size(); ++r) {
        std::vector<std::string> cells = ShownRow(
            csv[0], csv[r], [](const std::string& n) { return "nR:" + n; },
            [](const std::string& t) { return "tR:" + t; },
            [](const std::string& t) { return "s:" + t; }, "-");
        cells.resize(header_cells.size(), "-");
        rows.push_back(cells);
    }
    return rows;
}

// Counts characters of UTF-8 text by leaving out continuation bytes, those of the form 10xxxxxx.
// "日" has three bytes and counts as one, so widths are not compared with byte lengths.
std::size_t Characters(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// The seed is passed on so that a test names its data by number. A failed ASSERT here leaves only
// this function, and the caller then fails on its own checks.
void Generate(const std::string& type, const std::string& name, int blocks, int seed) {
    const ProgramResult made =
        RunProgram(S12GEN_PATH, {type, name, "--blocks", std::to_string(blocks), "--extra", "3",
                                 "--seed", std::to_string(seed)});
    ASSERT_EQ(made.exit_status, 0) << made.err;
}

// A meter entry "NNNNNNN|CCCCCCCC" in EBCDIC: digits, the letters A D E F O R T, "|" as 0xEA.
std::string Entry(const std::string& text) {
    // Seven characters, the bar and eight more give the 16 bytes of one entry.
    std::string bytes;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            // EBCDIC digits are contiguous from 0xF0 to 0xF9, so '3' becomes 0xF3.
            bytes.push_back(static_cast<char>(0xF0 + (c - '0')));
        } else if (c == '|') {
            bytes.push_back('\xEA');
        } else {
            // EBCDIC letters have gaps between their groups, so they are looked up: the position
            // in `letters` is the position in `codes`, as with T at 6, which gives 0xE3. The two
            // must be extended together. A character not listed becomes 0x40, the EBCDIC space.
            const std::string letters = "ADEFORT";
            const char codes[] = "\xC1\xC4\xC5\xC6\xD6\xD9\xE3";
            const std::size_t letter = letters.find(c);
            bytes.push_back(letter == std::string::npos ? '\x40' : codes[letter]);
        }
    }
    return bytes;
}

// A meter file whose fields a spreadsheet would take for numbers if it were asked: leading
// zeros, exponents, a "date", a word.
std::string TrickyMeters() {
    std::string block;
    // Read as numbers, "1E00000" would become 1, "00002E25" would become 2 followed by 25 zeros,
    // and "0000315" would lose its zeros.
    for (const char* entry : {"0102089|00000315", "1E00000|00002E25", "0000000|00000000",
                              "2E25000|1E000000", "0000315|0000DATE", "1234567|0001D002"}) {
        block += Entry(entry);
    }
    // Fills up to a whole block with EBCDIC spaces: six entries take 96 bytes and the other 1504
    // are padding. A shorter file would have no whole block, and nothing would be converted.
    return block + std::string(1600 - block.size(), '\x40');
}

// Sources of both types in `dir`: generated ones and the tricky meters.
void MakeSources(const TempDir& dir) {
    // The seeds are fixed, so the CSV and the workbook of a run are compared on repeatable data.
    Generate("800", dir / "calls.s12", 12, 5);
    Generate("803", dir / "meters.s12", 12, 5);
    WriteFile(dir / "tricky.s12", TrickyMeters());
}

struct Converted {
    std::string type;
    std::string source;  // its name without ".s12" in `dir`
};
const Converted kConverted[] = {{"800", "calls"}, {"803", "meters"}, {"803", "tricky"}};

// The dump's text of a cell without its kind: what it shows.
std::string Shown(const std::string& cell) {
    const std::size_t colon = cell.find(':');
    return colon == std::string::npos ? "" : cell.substr(colon + 1);
}

// Every column at least as wide as the longest text it shows.
void ExpectWideEnough(const Sheet& sheet) {
    for (std::size_t c = 0; c < sheet.rows[0].size(); ++c) {
        std::size_t widest = 0;
        for (const std::vector<std::string>& row : sheet.rows) {
            if (c < row.size()) widest = std::max(widest, Characters(Shown(row[c])));
        }
        const std::string letter(1, static_cast<char>('A' + c));
        ASSERT_TRUE(sheet.widths.count(letter)) << sheet.name << ": no width of column " << letter;
        EXPECT_GE(sheet.widths.at(letter), static_cast<double>(widest))
            << sheet.name << ": column " << letter;
    }
}

// The number after `label` in a summary line: "102" of "... 102 call records ...".
std::uint64_t CountBefore(const std::string& line, const std::string& label) {
    const std::size_t at = line.find(" " + label);
    EXPECT_NE(at, std::string::npos) << label << " in " << line;
    if (at == std::string::npos) return 0;
    const std::size_t start = line.find_last_not_of("0123456789", at - 1) + 1;
    return std::stoull(line.substr(start, at - start));
}

TEST(S12convXlsx, CellsAreNumbersTimesAndTextAsTheColumnsMeanWithFilterAndPrintSetup) {
    SKIP_WITHOUT_OPENPYXL();
    TempDir dir;
    MakeSources(dir);
    for (const Converted& c : kConverted) {
        const std::string source = dir / (c.source + ".s12");
        ASSERT_EQ(RunProgram(S12CONV_PATH, {"-q", "--csv", c.type, source}).exit_status, 0);
        const ProgramResult made = RunProgram(S12CONV_PATH, {"--xlsx", c.type, source});
        ASSERT_EQ(made.exit_status, 0) << made.err;
        // The summary as of the CSV, which leaves the same filler records out.
        EXPECT_TRUE(Contains(made.err, "s12conv: converted ")) << made.err;
        const Rows csv = CsvRows(ReadFile(dir / (c.source + ".csv")));
        const std::vector<Sheet> sheets = Dump(dir / (c.source + ".xlsx"));
        ASSERT_EQ(sheets.size(), 2u) << c.source;
        const Sheet& data = sheets[1];
        EXPECT_EQ(data.name, c.source);
        EXPECT_EQ(data.freeze, "A2") << c.source;
        const Rows expected = Expected(csv);
        EXPECT_EQ(data.rows, expected) << c.source;
        const std::string last_column(1, static_cast<char>('A' + expected[0].size() - 1));
        const std::string last_row = std::to_string(csv.size());
        EXPECT_EQ(data.setup, "filter=A1:" + last_column + last_row +
                                  "\ttitles=$1:$1\tlandscape\tpaper=9\tfit=1x0")
            << c.source;
        EXPECT_EQ(data.ignored, "A2:" + last_column + last_row) << c.source;
        ExpectWideEnough(data);
        // The summary sheet first: what the summary line says, each count a number.
        const Sheet& summary = sheets[0];
        EXPECT_EQ(summary.name, "Summary");
        EXPECT_EQ(summary.freeze, "None");
        const std::string line = made.err.substr(made.err.find("s12conv: converted "));
        const bool calls = c.type == "800";
        Rows items = {
            {"s:Source", "s:" + source},
            {"s:Blocks", "nR:" + std::to_string(CountBefore(line, "block"))},
            {calls ? "s:Call records" : "s:Meter entries",
             "nR:" + std::to_string(CountBefore(line, calls ? "call records" : "meter entries"))}};
        if (calls) {
            items.push_back({"s:Filler records left out",
                             "nR:" + std::to_string(CountBefore(line, "filler record"))});
        }
        items.push_back({"s:Bytes after the last whole block not read",
                         "nR:" + std::to_string(CountBefore(line, "bytes after"))});
        EXPECT_EQ(summary.rows, items) << c.source;
        ExpectWideEnough(summary);
    }
}

// A spreadsheet's sums over PULSES and SECONDS are what --totals counts of the same file.
TEST(S12convXlsx, SumsOfPulsesAndSecondsAreTheTotalsOfTheCalls) {
    SKIP_WITHOUT_OPENPYXL();
    TempDir dir;
    Generate("800", dir / "calls.s12", 40, 11);
    ASSERT_EQ(RunProgram(S12CONV_PATH, {"-q", "--xlsx", "800", dir / "calls.s12"}).exit_status, 0);
    const ProgramResult totals = RunProgram(
        S12CONV_PATH, {"--csv", "800", "--totals", dir / "calls.s12", "-o", dir / "totals.csv"});
    ASSERT_EQ(totals.exit_status, 0) << totals.err;
    const std::vector<Sheet> sheets = Dump(dir / "calls.xlsx");
    ASSERT_EQ(sheets.size(), 2u);
    const std::vector<std::string>& header = sheets[1].rows[0];
    const auto column = [&](const std::string& name) {
        return static_cast<std::size_t>(std::find(header.begin(), header.end(), "sBR:" + name) -
                                        header.begin());
    };
    std::uint64_t pulses = 0, seconds = 0, text_pulses = 0;
    for (std::size_t r = 1; r < sheets[1].rows.size(); ++r) {
        const std::vector<std::string>& row = sheets[1].rows[r];
        if (row[column("PULSES")].rfind("nR:", 0) == 0) {
            pulses += std::stoull(Shown(row[column("PULSES")]));
        } else {
            ++text_pulses;
        }
        if (row[column("SECONDS")].rfind("nR:", 0) == 0) {
            seconds += std::stoull(Shown(row[column("SECONDS")]));
        }
    }
    EXPECT_EQ(pulses, CountBefore(totals.err, "pulses")) << totals.err;
    EXPECT_EQ(seconds, CountBefore(totals.err, "seconds")) << totals.err;
    // The file has calls that the sums leave out, so the rule was put to the test.
    EXPECT_EQ(text_pulses, CountBefore(totals.err, "records left out")) << totals.err;
    EXPECT_GT(text_pulses, 0u);
}

// LibreOffice's view of a CSV row: numbers without leading zeros, times as hh:mm:ss, text as
// it is, the header in capitals.
std::string OfficeCsv(const Rows& csv) {
    std::string text;
    for (std::size_t r = 0; r < csv.size(); ++r) {
        const std::vector<std::string> cells =
            r == 0 ? ShownHeader(csv[0])
                   : ShownRow(
                         csv[0], csv[r], [](const std::string& n) { return n; },
                         [](const std::string& t) { return t; },
                         [](const std::string& t) { return t; }, "");
        for (std::size_t c = 0; c < cells.size(); ++c) text += (c ? "," : "") + cells[c];
        text += "\n";
    }
    return text;
}

TEST(S12convXlsx, LibreOfficeFindsEveryCellAsInTheCsvAndPrintsTheHeaderOnEveryPage) {
    const std::vector<std::string> found = OnPath("soffice");
    if (found.empty()) GTEST_SKIP() << "soffice (libreoffice-calc-nogui) is missing";
    TempDir dir;
    MakeSources(dir);
    // Every sheet into a CSV of its own, "NAME-SHEET.csv", as the cells are shown.
    std::vector<std::string> arguments = {
        "-env:UserInstallation=file://" + (dir / "profile"),
        "--headless",
        "--convert-to",
        "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1",
        "--outdir",
        dir / "office"};
    for (const Converted& c : kConverted) {
        const std::string source = dir / (c.source + ".s12");
        ASSERT_EQ(RunProgram(S12CONV_PATH, {"-q", "--csv", c.type, source}).exit_status, 0);
        ASSERT_EQ(RunProgram(S12CONV_PATH, {"-q", "--xlsx", c.type, source}).exit_status, 0);
        arguments.push_back(dir / (c.source + ".xlsx"));
    }
    const ProgramResult office =
        RunProgram(found.front(), arguments, dir.Path(), std::chrono::seconds(240));
    ASSERT_EQ(office.exit_status, 0) << office.out << office.err;
    for (const Converted& c : kConverted) {
        const std::string csv = ReadFile(dir / (c.source + ".csv"));
        std::string read = ReadFile(dir / ("office/" + c.source + "-" + c.source + ".csv"));
        read.erase(std::remove(read.begin(), read.end(), '\r'), read.end());
        EXPECT_EQ(read, OfficeCsv(CsvRows(csv))) << c.source;
        // The fields that a spreadsheet would turn into numbers stayed as they are.
        if (c.source == "tricky") {
            for (const char* field :
                 {"0102089,00000315", "1E00000,00002E25", "2E25000,1E000000", "0000315,0000DATE"}) {
                EXPECT_TRUE(Contains(read, field)) << field;
            }
        }
        const std::string summary = ReadFile(dir / ("office/" + c.source + "-Summary.csv"));
        EXPECT_TRUE(Contains(summary, c.source == "tricky" ? "Blocks,1\n" : "Blocks,12\n"))
            << summary;
    }
    // Printed: landscape A4 pages as wide as the sheet, each with the header on top.
    const ProgramResult pdf =
        RunProgram(found.front(),
                   {"-env:UserInstallation=file://" + (dir / "profile"), "--headless",
                    "--convert-to", "pdf", "--outdir", dir / "office", dir / "calls.xlsx"},
                   dir.Path(), std::chrono::seconds(240));
    ASSERT_EQ(pdf.exit_status, 0) << pdf.out << pdf.err;
    const std::vector<std::string> pdftotext = OnPath("pdftotext");
    if (pdftotext.empty()) GTEST_SKIP() << "pdftotext (poppler-utils) is missing";
    const ProgramResult text =
        RunProgram(pdftotext.front(), {"-layout", dir / "office/calls.pdf", "-"});
    ASSERT_EQ(text.exit_status, 0) << text.err;
    const std::vector<std::string> pages = Split(text.out, '\f');
    std::size_t data_pages = 0;
    for (std::size_t p = 1; p < pages.size(); ++p) {  // the first page is the summary
        if (pages[p].find_first_not_of(" \n") == std::string::npos) continue;
        ++data_pages;
        EXPECT_TRUE(Contains(pages[p], "BLOCK")) << "page " << p + 1;
        EXPECT_TRUE(Contains(pages[p], "B-NUMBER")) << "page " << p + 1;
        EXPECT_TRUE(Contains(pages[p], "OUTG")) << "page " << p + 1 << ": not as wide as the sheet";
    }
    EXPECT_GE(data_pages, 3u);
    const std::vector<std::string> pdfinfo = OnPath("pdfinfo");
    if (!pdfinfo.empty()) {
        const ProgramResult info = RunProgram(pdfinfo.front(), {dir / "office/calls.pdf"});
        EXPECT_TRUE(Contains(info.out, "841.89 x 595.")) << info.out;  // A4, landscape
    }
}

TEST(S12convXlsx, SheetsAreNamedAfterTheSource) {
    SKIP_WITHOUT_OPENPYXL();
    TempDir dir;
    const struct {
        const char* source;
        const char* sheet;
    } cases[] = {
        {"A0001.s12", "A0001"},
        {"a[b]c.d.s12", "a_b_c.d"},
        {"'quoted'.s12", "quoted"},
        {"счётчики 日本.s12", "счётчики 日本"},
        {"a-name-of-more-than-thirty-one-characters.s12", "a-name-of-more-than-thirty-one-"},
        // A source named like the summary sheet: its sheets numbered from 2.
        {"summary.s12", "summary (2)"},
        {"a&b's.s12", "a&b's"},
    };
    for (const auto& c : cases) {
        WriteFile(dir / c.source, TrickyMeters());
        const ProgramResult made =
            RunProgram(S12CONV_PATH, {"-q", "--xlsx", "803", c.source, "out.xlsx"}, dir.Path());
        ASSERT_EQ(made.exit_status, 0) << made.err;
        const std::vector<Sheet> sheets = Dump(dir / "out.xlsx");
        ASSERT_EQ(sheets.size(), 2u);
        EXPECT_EQ(sheets[0].name, "Summary") << c.source;
        EXPECT_EQ(sheets[1].name, c.sheet) << c.source;
    }
}

// The seam of the sheet split: a workbook of 3 rows a sheet, written as a run writes it.
TEST(S12convXlsx, RowsBeyondASheetGoOnNextSheetsWithTheHeaderAgain) {
    SKIP_WITHOUT_OPENPYXL();
    TempDir dir;
    const std::string name = dir / "split.xlsx";
    WriteFile(dir / "source", "");
    FileLayer& files = HostFileLayer();
    const std::unique_ptr<BlockFile> source = files.OpenBlockFile(dir / "source", 1);
    std::string csv = "block,text\r\n";  // block a count, text a text
    for (int row = 1; row <= 7; ++row)
        csv += std::to_string(row) + ",0" + std::to_string(row) + "\r\n";
    {
        WorkbookSetup setup;
        setup.sheet_name = "a sheet name of exactly 31 char";
        setup.columns = {{{CellKind::kCount, 1}, {CellKind::kText, 2}}};
        setup.rows_per_sheet = 3;
        WorkbookTextFile book(files.CreateTextFile(name, *source), name, setup);
        book.WriteLines(csv);
        book.Close();
    }
    std::vector<Sheet> sheets = Dump(name);
    ASSERT_EQ(sheets.size(), 4u);
    EXPECT_EQ(sheets[0].rows, (Rows{{"s:Rows", "nR:7"}}));
    sheets.erase(sheets.begin());
    const Rows all = CsvRows(csv);
    const char* names[] = {"a sheet name of exactly 31 char", "a sheet name of exactly 31 (2)",
                           "a sheet name of exactly 31 (3)"};
    for (std::size_t s = 0; s < 3; ++s) {
        Rows part = {all[0]};
        for (std::size_t r = 1 + 3 * s; r < std::min<std::size_t>(all.size(), 4 + 3 * s); ++r) {
            part.push_back(all[r]);
        }
        EXPECT_EQ(sheets[s].name, names[s]);
        EXPECT_EQ(sheets[s].freeze, "A2") << names[s];
        EXPECT_EQ(sheets[s].rows, Expected(part)) << names[s];
    }
}

// The real limit: a meter file of 1,048,600 entries fills a sheet with 1,048,575 rows under its
// header, and the last 25 go on a second sheet. Read with Python's zipfile, row tags counted as
// the archive is read (a piece's rows never straddle a chunk), as openpyxl would take minutes.
TEST(S12convXlsxSlow, AMillionRowsFillASheetAndTheRestGoOnTheNext) {
    SKIP_WITHOUT_OPENPYXL();
    TempDir dir;
    Generate("803", dir / "big.s12", 10486, 7);
    const ProgramResult made = RunProgram(S12CONV_PATH, {"-q", "--xlsx", "803", dir / "big.s12"},
                                          {}, std::chrono::seconds(600));
    ASSERT_EQ(made.exit_status, 0) << made.err;
    const char* script = R"py(
import re, sys, zipfile
book = zipfile.ZipFile(sys.argv[1])
print(",".join(re.findall(r'<sheet name="([^"]*)"', book.read("xl/workbook.xml").decode())))
for n in (2, 3):
    rows, first, tail = 0, "", b""
    with book.open("xl/worksheets/sheet%d.xml" % n) as sheet:
        for chunk in iter(lambda: sheet.read(1 << 20), b""):
            data = tail + chunk
            rows += data.count(b"<row>")  # the tail is too short to hold one
            if not first and rows > 1:
                # The entry of the first row after the header: its second cell.
                cell = re.search(rb'</row><row><c [^>]*><v>\d+</v></c><c [^>]*><v>(\d+)</v>', data)
                first = cell.group(1).decode() if cell else ""
            tail = data[-4:]
    print("sheet%d rows %d B2 %s" % (n, rows, first))
)py";
    const ProgramResult read = RunProgram(Python(), {"-c", script, dir / "big.xlsx"});
    ASSERT_EQ(read.exit_status, 0) << read.err;
    EXPECT_EQ(read.out,
              "Summary,big,big (2)\n"
              "sheet2 rows 1048576 B2 1\n"
              "sheet3 rows 26 B2 1048576\n");
}

TEST(S12convXlsx, StandardOutputEachAndTargetFolderWriteTheSameWorkbook) {
    SKIP_WITHOUT_OPENPYXL();
    TempDir dir;
    Generate("800", dir / "x.s12", 5, 1);
    Generate("800", dir / "y.s12", 7, 2);
    std::filesystem::create_directory(dir / "out");
    ASSERT_EQ(
        RunProgram(S12CONV_PATH, {"-q", "--xlsx", "800", "x.s12", "single-x.xlsx"}, dir.Path())
            .exit_status,
        0);
    ASSERT_EQ(
        RunProgram(S12CONV_PATH, {"-q", "--xlsx", "800", "y.s12", "single-y.xlsx"}, dir.Path())
            .exit_status,
        0);
    const ProgramResult piped =
        RunProgram(S12CONV_PATH, {"--xlsx", "800", "x.s12", "-"}, dir.Path());
    ASSERT_EQ(piped.exit_status, 0) << piped.err;
    EXPECT_EQ(piped.out.substr(0, 2), "PK");  // a zip archive
    WriteFile(dir / "piped.xlsx", piped.out);
    EXPECT_EQ(Dump(dir / "piped.xlsx")[1].rows, Dump(dir / "single-x.xlsx")[1].rows);
    const ProgramResult each = RunProgram(
        S12CONV_PATH, {"-q", "--xlsx", "-j", "2", "800", "--each", "x.s12", "y.s12"}, dir.Path());
    ASSERT_EQ(each.exit_status, 0) << each.err;
    const ProgramResult target = RunProgram(
        S12CONV_PATH, {"--xlsx", "-j", "1", "800", "-t", "out", "x.s12", "y.s12"}, dir.Path());
    ASSERT_EQ(target.exit_status, 0) << target.err;
    for (const char* name : {"x", "y"}) {
        const std::vector<Sheet> single = Dump(dir / ("single-" + std::string(name) + ".xlsx"));
        for (const std::string& made :
             {dir / (name + std::string(".xlsx")), dir / ("out/" + std::string(name) + ".xlsx")}) {
            const std::vector<Sheet> sheets = Dump(made);
            ASSERT_EQ(sheets.size(), 2u) << made;
            EXPECT_EQ(sheets[1].name, name) << made;
            EXPECT_EQ(sheets[1].rows, single[1].rows) << made;
            EXPECT_EQ(sheets[0].rows, single[0].rows) << made;
        }
    }
}

// A workbook onto a terminal would only garble it: refused before any source is read, as a
// usage error, for a conversion and an answer; a table or a CSV is written there as ever.
TEST(S12convXlsx, AWorkbookIsNotWrittenToATerminal) {
    TempDir dir;
    Generate("800", dir / "x.s12", 3, 1);
    const struct {
        std::vector<std::string> arguments;
        std::string said;  // the first line of standard error; empty: written
    } cases[] = {
        {{"--xlsx", "800", "x.s12", "-"},
         "s12conv: a workbook is not written to a terminal; give DEST or redirect\n"},
        {{"-q", "--xlsx", "800", "--totals", "x.s12"},
         "s12conv: a workbook is not written to a terminal; give -o FILE or redirect\n"},
        {{"--xlsx", "800", "--statement", "37004815", "x.s12", "-o", "-"},
         "s12conv: a workbook is not written to a terminal; give -o FILE or redirect\n"},
        {{"--xlsx", "800", "--totals", "x.s12", "-o", "t.xlsx"}, ""},
        {{"--xlsx", "800", "x.s12", "x.xlsx"}, ""},
        {{"--csv", "800", "--totals", "x.s12"}, ""},
        {{"--csv", "800", "x.s12", "-"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments[1]);
        testing_support::ChildSettings settings;
        settings.working_dir = dir.Path();
        settings.output_terminal = true;
        const ProgramResult result =
            testing_support::ChildProcess(S12CONV_PATH, c.arguments, settings).Wait();
        if (c.said.empty()) {
            EXPECT_EQ(result.exit_status, 0) << result.err;
            continue;
        }
        EXPECT_EQ(result.exit_status, 2);
        EXPECT_EQ(result.err, c.said + "Try 's12conv --help' for more information.\n");
        EXPECT_EQ(result.out, "");
        // To a pipe the workbook is written as ever.
        const ProgramResult piped = RunProgram(S12CONV_PATH, c.arguments, dir.Path());
        EXPECT_EQ(piped.exit_status, 0) << piped.err;
        EXPECT_EQ(piped.out.substr(0, 2), "PK");
    }
}

TEST(S12convXlsx, AnswersHoldTheirCountsAsNumbersAndTheirIdentifiersAsTextAfterASummary) {
    SKIP_WITHOUT_OPENPYXL();
    TempDir dir;
    auto reading = [](std::vector<std::string> entries) {
        std::string block;
        for (const std::string& entry : entries) block += Entry(entry);
        return block + std::string(1600 - block.size(), '\x40');
    };
    WriteFile(dir / "old.s12",
              reading({"0100001|00000100", "1000002|0000A012", "1000003|00000007"}));
    WriteFile(dir / "new.s12", reading({"0100001|00000350", "1000002|00000012"}));
    std::string calls(8, '\0');
    for (int n = 0; n < 34; ++n) calls += n < 3 ? kExampleCall : '\xC6' + std::string(59, '\0');
    WriteFile(dir / "c.s12", calls);
    const ProgramResult diff = RunProgram(
        S12CONV_PATH, {"-q", "--xlsx", "803", "--diff", "old.s12", "new.s12", "-o", "d.xlsx"},
        dir.Path());
    ASSERT_EQ(diff.exit_status, 0) << diff.err;
    const std::vector<Sheet> diff_sheets = Dump(dir / "d.xlsx");
    ASSERT_EQ(diff_sheets.size(), 2u);
    EXPECT_EQ(diff_sheets[1].name, "diff");
    EXPECT_EQ(diff_sheets[1].freeze, "A2");
    // The counters as text, as on the meter listing's sheet; the header in capitals.
    const Rows diff_rows = {
        {"sB:NUMBER", "sB:OLD", "sB:NEW", "sBR:DIFFERENCE", "sB:NOTE"},
        {"s:0100001", "s:00000100", "s:00000350", "nR:250", "-"},
        {"s:1000002", "s:0000A012", "s:00000012", "-", "s:not a number"},
        {"s:1000003", "s:00000007", "-", "-", "s:gone"},
    };
    EXPECT_EQ(diff_sheets[1].rows, diff_rows);
    const Rows diff_summary = {{"s:Old", "s:old.s12"},
                               {"s:New", "s:new.s12"},
                               {"s:Numbers compared", "nR:3"},
                               {"s:Differences in all", "nR:250"},
                               {"s:Wrapped", "nR:0"},
                               {"s:New", "nR:0"},
                               {"s:Gone", "nR:1"},
                               {"s:Not a number", "nR:1"},
                               {"s:Repeated", "nR:0"},
                               {"s:Bytes after the last whole blocks not read", "nR:0"}};
    EXPECT_EQ(diff_sheets[0].rows, diff_summary);
    const ProgramResult totals = RunProgram(
        S12CONV_PATH, {"-q", "--xlsx", "800", "--totals", "c.s12", "-o", "-"}, dir.Path());
    ASSERT_EQ(totals.exit_status, 0) << totals.err;
    WriteFile(dir / "t.xlsx", totals.out);
    const std::vector<Sheet> totals_sheets = Dump(dir / "t.xlsx");
    ASSERT_EQ(totals_sheets.size(), 2u);
    EXPECT_EQ(totals_sheets[1].name, "totals");
    const Rows totals_rows = {
        {"sB:A-NUMBER", "sBR:CALLS", "sBR:SECONDS", "sBR:PULSES"},
        {"s:37004815", "nR:3", "nR:411", "nR:36"},
    };
    EXPECT_EQ(totals_sheets[1].rows, totals_rows);
    const Rows totals_summary = {{"s:Source", "s:c.s12"},
                                 {"s:Call records", "nR:3"},
                                 {"s:A-numbers", "nR:1"},
                                 {"s:Calls", "nR:3"},
                                 {"s:Seconds", "nR:411"},
                                 {"s:Time", "tR:00:06:51"},
                                 {"s:Pulses", "nR:36"},
                                 {"s:Records left out of the sums", "nR:0"},
                                 {"s:Bytes after the last whole block not read", "nR:0"}};
    EXPECT_EQ(totals_sheets[0].rows, totals_summary);
}

TEST(S12convXlsx, WithTableOrCsvIsAUsageError) {
    TempDir dir;
    WriteFile(dir / "m.s12", TrickyMeters());
    // Both orders of the options are tried, and also --each and --diff, so the check cannot depend
    // on which option comes first or on the form of the run.
    const std::vector<std::vector<std::string>> cases = {
        {"--xlsx", "--table", "803", "m.s12"},
        {"--table", "--xlsx", "803", "m.s12"},
        {"--xlsx", "--csv", "803", "m.s12"},
        {"--csv", "--xlsx", "803", "--each", "m.s12"},
        {"--csv", "--xlsx", "803", "--diff", "m.s12", "m.s12"},
    };
    for (const std::vector<std::string>& arguments : cases) {
        const ProgramResult result = RunProgram(S12CONV_PATH, arguments, dir.Path());
        const std::string shown = arguments[0] + " " + arguments[1];
        // Status 2 marks a usage error, unlike the 1 of a run that fails.
        EXPECT_EQ(result.exit_status, 2) << shown;
        // Only the end of the message is compared, as the other option named in it is --table or
        // --csv.
        EXPECT_TRUE(Contains(result.err, "and --xlsx cannot be given together\n")) << result.err;
        EXPECT_FALSE(std::filesystem::exists(dir / "m.xlsx")) << shown;
    }
}

TEST(S12convXlsx, AFailingDestinationIsReportedAndNoSuccess) {
    TempDir dir;
    Generate("800", dir / "c.s12", 40, 3);
    const std::string dest = dir / "c.xlsx";
    // The folder of the destination is missing.
    const ProgramResult missing =
        RunProgram(S12CONV_PATH, {"--xlsx", "800", dir / "c.s12", dir / "none/c.xlsx"});
    EXPECT_EQ(missing.exit_status, 1) << missing.err;
    EXPECT_TRUE(Contains(missing.err, dir / "none")) << missing.err;
    // Files may not grow past 4 KiB: the workbook cannot be written whole.
    const ProgramResult limited = testing_support::RunWithFileSizeLimit(
        S12CONV_PATH, {"--xlsx", "800", dir / "c.s12", dest}, {}, 4096);
    EXPECT_EQ(limited.exit_status, 1) << limited.err;
    EXPECT_TRUE(Contains(limited.err, "s12conv: " + dest + ": write: ")) << limited.err;
    EXPECT_FALSE(Contains(limited.err, "converted")) << limited.err;
    // The workbook needs no temporary folder: it goes straight into its destination.
    const ProgramResult no_temporary = RunProgram(
        "/usr/bin/env",
        {"TMPDIR=" + (dir / "none"), S12CONV_PATH, "--xlsx", "800", dir / "c.s12", dir / "t.xlsx"});
    EXPECT_EQ(no_temporary.exit_status, 0) << no_temporary.err;
    EXPECT_EQ(ReadFile(dir / "t.xlsx").substr(0, 2), "PK");
    // A folder as the destination.
    std::filesystem::create_directory(dir / "folder.xlsx");
    const ProgramResult folder =
        RunProgram(S12CONV_PATH, {"--xlsx", "800", dir / "c.s12", dir / "folder.xlsx"});
    EXPECT_EQ(folder.exit_status, 1) << folder.err;
    EXPECT_TRUE(Contains(folder.err, dir / "folder.xlsx")) << folder.err;
}

}  // namespace
