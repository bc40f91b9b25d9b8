// s12conv --html through the real binary, each report opened in a real headless browser
// (Debian's chromium, found on PATH or named by ORVANE_CHROMIUM): a screenshot that is not
// blank and shows the bars of the charts; a printout (--print-to-pdf) whose text (pdftotext)
// holds every A-number, the totals, the title and "Страница k из n" on every page, with as
// many pages as the report's sheets, more of them for more rows; the page parsed by html5lib
// (tools/report-check) without an error, with no script and nothing that loads from outside;
// the charts' bars against the CSV of the same sources. And the escaping of names from
// outside.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/program_runner.h"
#include "support/test_support.h"

namespace {

using testing_support::ProgramResult;
using testing_support::ReadFile;
using testing_support::RunProgram;
using testing_support::TempDir;
using testing_support::WriteFile;

using Rows = std::vector<std::vector<std::string>>;

// Passed to RunProgram by RunChromium alone; the runs of s12conv, s12gen, python3, pdftotext and
// convert here name no limit of their own.
constexpr std::chrono::seconds kBrowserTimeLimit{180};

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Empty parts are kept, so n separators give n + 1 parts: "a,,b" gives "a", "" and "b", and an
// empty text gives one empty part. The result is therefore never empty, and callers may read its
// first element unchecked.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        // For the last part end is npos, so the length is far too large and substr cuts it at the
        // end of the text.
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// The rows of a CSV whose fields are never quoted, its header first.
Rows CsvRows(const std::string& csv) {
    Rows rows;
    // The loop stops once start reaches the end, so the line break after the last row adds no
    // empty row: "a,b\r\n1,2\r\n" gives two rows, and an empty text gives none.
    for (std::size_t start = 0; start < csv.size();) {
        const std::size_t end = csv.find("\r\n", start);
        rows.push_back(Split(csv.substr(start, end - start), ','));
        start = end == std::string::npos ? csv.size() : end + 2;
    }
    return rows;
}

// The full names of a program in the folders of PATH, in their order.
std::vector<std::string> OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    // An unset PATH reads as an empty one and gives no folders.
    std::stringstream folders(path == nullptr ? "" : path);
    std::string folder;
    std::vector<std::string> found;
    while (std::getline(folders, folder, ':')) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / program;
        // An empty entry in PATH means the current folder to a shell; here it is passed over.
        if (!folder.empty() && ::access(candidate.c_str(), X_OK) == 0) {
            found.push_back(candidate.string());
        }
    }
    return found;
}

std::string FirstOnPath(const std::string& program) {
    const std::vector<std::string> found = OnPath(program);
    return found.empty() ? std::string() : found.front();
}

// The browser: ORVANE_CHROMIUM when set, else chromium on PATH.
const std::string& Chromium() {
    // Worked out at the first call and kept for the whole process, so a later change of the
    // environment has no effect.
    static const std::string chromium = [] {
        const char* set = std::getenv("ORVANE_CHROMIUM");
        // A name from the variable is taken as it is, without a look at whether it can be run: a
        // wrong one makes the browser's runs fail, not the tests skip. Set but empty counts as not
        // set.
        return set != nullptr && *set != '\0' ? std::string(set) : FirstOnPath("chromium");
    }();
    return chromium;
}

// The first python3 that has html5lib (Debian's python3-html5lib, whatever other Python comes
// first on PATH).
const std::string& Python() {
    static const std::string python = [] {
        std::vector<std::string> candidates = OnPath("python3");
        candidates.push_back("/usr/bin/python3");
        for (const std::string& candidate : candidates) {
            // OnPath has checked its own finds, but the name added last has not been checked, so
            // access comes first. The import then runs the interpreter itself, which is the one
            // sure way to learn whether it has the module.
            if (::access(candidate.c_str(), X_OK) == 0 &&
                RunProgram(candidate, {"-c", "import html5lib"}).exit_status == 0) {
                return candidate;
            }
        }
        return std::string();
    }();
    return python;
}

// A macro and not a function, because GTEST_SKIP returns from the function it stands in: inside a
// helper it would leave the helper and the test would go on. It belongs at the top of a test,
// before any program is run.
#define SKIP_WITHOUT_BROWSER_TOOLS()                                                  \
    if (Chromium().empty() || Python().empty() || FirstOnPath("pdftotext").empty() || \
        FirstOnPath("convert").empty())                                               \
    GTEST_SKIP() << "chromium, python3-html5lib, poppler-utils or imagemagick is missing"

// A browser of its own for each call: a new empty profile in the test's folder, no network
// traffic of its own, no sandbox only for root (which the sandbox refuses).
ProgramResult RunChromium(const TempDir& dir, const std::vector<std::string>& arguments) {
    // Counts over all tests of the process, so two calls in one folder get different profiles:
    // profile1, then profile2.
    static int profiles = 0;
    std::vector<std::string> all = {
        "--headless",
        "--disable-gpu",
        "--disable-quic",
        "--no-first-run",
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-sync",
        "--user-data-dir=" + (dir / ("profile" + std::to_string(++profiles)))};
    if (::geteuid() == 0) all.push_back("--no-sandbox");
    all.insert(all.end(), arguments.begin(), arguments.end());
    return RunProgram(Chromium(), all, dir.Path(), kBrowserTimeLimit);
}

// The name is put in as it is, without percent-encoding, so it must not hold characters with a
// meaning in a URL, such as '#', '?' or '%'.
std::string FileUrl(const std::string& name) {
    return "file://" + std::filesystem::absolute(name).string();
}

// What tools/report-check says of a page.
struct Check {
    // The values stay text as the tool printed them, so callers compare them with "0" or with
    // std::to_string of a number.
    std::map<std::string, std::string> counts;  // errors, script, outside, pages
    std::vector<std::string> errors;
    // Chart name to its bars as label and value, in the order the tool lists them. The tests
    // compare whole vectors, so order counts as much as the values.
    std::map<std::string, std::vector<std::pair<std::string, std::uint64_t>>> bars;
};

// Reads the tool's output as lines of fields parted by tabs. A line "bar", "calls-per-hour", "09",
// "12" adds the pair ("09", 12) to that chart; a line of two fields becomes an entry of counts;
// lines of other shapes, the empty one after the last line break among them, are dropped.
Check CheckPage(const std::string& html) {
    const ProgramResult result = RunProgram(Python(), {REPORT_CHECK_PATH, html});
    EXPECT_EQ(result.exit_status, 0) << result.err;
    Check check;
    for (const std::string& line : Split(result.out, '\n')) {
        const std::vector<std::string> parts = Split(line, '\t');
        if (parts[0] == "bar" && parts.size() == 4) {
            check.bars[parts[1]].emplace_back(parts[2], std::stoull(parts[3]));
        } else if (parts[0] == "error" && parts.size() == 2) {
            // The case of "error" has to come before the general one of two fields, else each
            // message would overwrite the last under the key "error" in counts.
            check.errors.push_back(parts[1]);
        } else if (parts.size() == 2) {
            check.counts[parts[0]] = parts[1];
        }
    }
    return check;
}

void ExpectCleanPage(const Check& check) {
    // at() throws when the tool gave no such count, so a page the tool could not judge fails the
    // test and does not pass as one without errors. The first message is shown to tell what is
    // wrong.
    EXPECT_EQ(check.counts.at("errors"), "0")
        << (check.errors.empty() ? std::string() : check.errors.front());
    EXPECT_EQ(check.counts.at("script"), "0");
    EXPECT_EQ(check.counts.at("outside"), "0");
}

// The printout's pages as pdftotext gives them, and their count.
std::vector<std::string> PrintedPages(const TempDir& dir, const std::string& html,
                                      const std::string& pdf) {
    // Chromium's own header and footer have to be off: they print the page's title and number too,
    // and ExpectNumberedPages could then find those in place of the report's.
    const ProgramResult printed =
        RunChromium(dir, {"--disable-pdf-tagging", "--no-pdf-header-footer",
                          "--print-to-pdf=" + pdf, FileUrl(html)});
    EXPECT_EQ(printed.exit_status, 0) << printed.err;
    const ProgramResult text = RunProgram(FirstOnPath("pdftotext"), {"-layout", pdf, "-"});
    EXPECT_EQ(text.exit_status, 0) << text.err;
    // pdftotext ends each page with a form feed, so the split leaves one blank part after the last
    // page: "one\ftwo\f" gives three parts for two pages. One part at most is taken off, so a
    // blank sheet at the end of the printout still counts as a page.
    std::vector<std::string> pages = Split(text.out, '\f');
    if (!pages.empty() && pages.back().find_first_not_of(" \n") == std::string::npos) {
        pages.pop_back();
    }
    return pages;
}

// Every printed page has the title and its own number of all.
void ExpectNumberedPages(const std::vector<std::string>& pages, const std::string& title) {
    // The first of three pages must hold "Страница 1 из 3". The total is the number of pages
    // really printed, so a report that counts its sheets wrongly fails on its pages. With no pages
    // nothing is checked.
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const std::string label =
            "Страница " + std::to_string(p + 1) + " из " + std::to_string(pages.size());
        EXPECT_TRUE(Contains(pages[p], label)) << "page " << p + 1 << " lacks " << label;
        EXPECT_TRUE(Contains(pages[p], title)) << "page " << p + 1 << " lacks the title";
    }
}

// The share of a screenshot's pixels that are of the bars' colour, and how many colours it
// has.
std::pair<double, unsigned long> BarsAndColours(const std::string& png) {
    const std::string convert = FirstOnPath("convert");
    // First every pixel that is not exactly the bars' colour turns white, then the bars turn
    // black, so the mean is the share of white and 1 - mean the share of bars. The order matters:
    // with the bars made black first, the other step would paint them white as well. Without a
    // fuzz setting, blended edge pixels do not count as bars.
    const ProgramResult bars =
        RunProgram(convert, {png, "-fill", "white", "+opaque", "#2A6FB0", "-fill", "black",
                             "-opaque", "#2A6FB0", "-format", "%[fx:1-mean]", "info:"});
    // %k is the number of different colours in the picture.
    const ProgramResult colours = RunProgram(convert, {png, "-format", "%k", "info:"});
    EXPECT_EQ(bars.exit_status, 0) << bars.err;
    EXPECT_EQ(colours.exit_status, 0) << colours.err;
    return {std::stod(bars.out), std::stoul(colours.out)};
}

void ExpectChartsOnScreen(const TempDir& dir, const std::string& html) {
    const std::string shot = dir / "shot.png";
    // The window's size is part of the check below: of 900 x 1400 = 1,260,000 pixels a share of
    // 0.002 is 2,520, so a larger window would ask for more pixels of bars.
    const ProgramResult taken = RunChromium(dir, {"--hide-scrollbars", "--window-size=900,1400",
                                                  "--screenshot=" + shot, FileUrl(html)});
    // Without a screenshot there is nothing to measure. ASSERT leaves this function alone, so the
    // calling test goes on to its next step, already marked as failed.
    ASSERT_EQ(taken.exit_status, 0) << taken.err;
    const auto [bars, colours] = BarsAndColours(shot);
    EXPECT_GT(colours, 8u) << "a blank screenshot";
    EXPECT_GT(bars, 0.002) << "no bars of a chart on the screen";
}

void MakeSource(const std::string& type, const std::string& name,
                const std::vector<std::string>& more) {
    std::vector<std::string> arguments = {type, name};
    arguments.insert(arguments.end(), more.begin(), more.end());
    // ASSERT needs a function that returns void, and it ends this function, not the test that
    // called it.
    ASSERT_EQ(RunProgram(S12GEN_PATH, arguments).exit_status, 0);
}

ProgramResult S12conv(const std::vector<std::string>& arguments) {
    return RunProgram(S12CONV_PATH, arguments);
}

// For 0 to 99: 7 gives "07" and 31 gives "31".
std::string TwoDigits(unsigned n) {
    return {static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
}

// False for an empty text too, so a field that passes can go to std::stoul without an exception
// for lack of digits.
bool AllDigits(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// The charts are worked out a second time here, from the CSV of the same sources, and compared
// with the bars the page holds; then the same page is looked at on the screen and on paper.
TEST(S12convHtml, TotalsReportShowsItsChartsAndPrintsEveryANumberOnNumberedPages) {
    SKIP_WITHOUT_BROWSER_TOOLS();
    const TempDir dir;
    MakeSource("800", dir / "a.s12", {"--blocks", "40", "--numbers", "300", "--extra", "5"});
    MakeSource("800", dir / "b.s12", {"--blocks", "25", "--numbers", "300", "--seed", "7"});
    const std::string html = dir / "month.html";
    const ProgramResult made =
        S12conv({"800", "--totals", "--html", dir / "a.s12", dir / "b.s12", "-o", html});
    ASSERT_EQ(made.exit_status, 0) << made.err;
    const ProgramResult totals =
        S12conv({"--csv", "800", "--totals", dir / "a.s12", dir / "b.s12"});
    ASSERT_EQ(totals.exit_status, 0) << totals.err;
    const Rows answer = CsvRows(totals.out);  // a-number,calls,seconds,pulses
    // The summary line is --totals' own.
    EXPECT_EQ(made.err, totals.err);

    const Check check = CheckPage(html);
    ExpectCleanPage(check);

    // The 20 A-numbers with the most pulses, as the answer's CSV gives them.
    std::vector<std::pair<std::string, std::uint64_t>> most;
    // Row 0 is the header, here and in the other loops over a CSV.
    for (std::size_t r = 1; r < answer.size(); ++r) {
        most.emplace_back(answer[r][0], std::stoull(answer[r][3]));
    }
    // Equal pulses are ordered by A-number as text, lower first. Without this second key the order
    // of ties would be open, and the comparison of vectors could fail on a correct page.
    std::sort(most.begin(), most.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    // The min keeps a short list as it is: a plain resize to 20 would fill 12 numbers up with
    // eight empty pairs.
    most.resize(std::min<std::size_t>(most.size(), 20));
    EXPECT_EQ(check.bars.at("most-pulses"), most);

    // Days, hours and durations as the records' own CSV gives them.
    std::map<std::string, std::uint64_t> days;
    std::vector<std::uint64_t> hours(24), durations(9);
    // The lowest number of seconds of each range of durations; they must ascend from 0 for the
    // search below, and they are also the labels of the bars.
    const std::uint64_t kFrom[9] = {0, 10, 30, 60, 120, 300, 600, 1800, 3600};
    for (const std::string source : {"a.s12", "b.s12"}) {
        const ProgramResult records = S12conv({"--csv", "-q", "800", dir / source, "-"});
        ASSERT_EQ(records.exit_status, 0);
        const Rows rows = CsvRows(records.out);
        for (std::size_t r = 1; r < rows.size(); ++r) {
            // Columns 6, 7 and 8 hold the date as MMDD, the time as HHMMSS and the duration as
            // HHMMSS. Each is judged by itself, so a record with an unusable time still counts for
            // its day and its duration.
            const std::string& date = rows[r][6];
            const std::string& time = rows[r][7];
            const std::string& duration = rows[r][8];
            if (AllDigits(date)) {
                const unsigned month = std::stoul(date.substr(0, 2));
                const unsigned day = std::stoul(date.substr(2));
                if (month >= 1 && month <= 12 && day >= 1 && day <= 31) ++days[date];
            }
            if (AllDigits(time) && std::stoul(time.substr(0, 2)) < 24 &&
                std::stoul(time.substr(2, 2)) < 60 && std::stoul(time.substr(4)) < 60) {
                ++hours[std::stoul(time.substr(0, 2))];
            }
            if (AllDigits(duration) && std::stoul(duration.substr(2, 2)) < 60 &&
                std::stoul(duration.substr(4)) < 60) {
                // "000145" is 1 * 60 + 45 = 105 seconds. Hours have no upper bound here, unlike in
                // the time of day.
                const std::uint64_t seconds = std::stoul(duration.substr(0, 2)) * 3600 +
                                              std::stoul(duration.substr(2, 2)) * 60 +
                                              std::stoul(duration.substr(4));
                // Goes down from the last range to the first whose start is not above the
                // duration: 105 passes 120 and stops at 60, which is range 3. The start 0 of range
                // 0 ends the search at the latest.
                std::size_t range = 8;
                while (kFrom[range] > seconds) --range;
                ++durations[range];
            }
        }
    }
    // Every day from the first day with calls to the last, those without calls as 0.
    std::vector<std::pair<std::string, std::uint64_t>> day_bars;
    // February has 29 days, as a date of month and day does not tell whether its year is a leap
    // year.
    const unsigned kDaysIn[13] = {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (unsigned m = 1; m <= 12; ++m) {
        for (unsigned d = 1; d <= kDaysIn[m]; ++d) {
            const std::string date = TwoDigits(m) + TwoDigits(d);
            // Dates of four digits sort as text in the order of the calendar. With calls on 0305
            // and 0307 alone, the bars are 0305, 0306 with 0, and 0307. There must be at least one
            // day with calls, since the first and last are read from the map.
            if (date >= days.begin()->first && date <= days.rbegin()->first) {
                day_bars.emplace_back(date, days.count(date) ? days[date] : 0);
            }
        }
    }
    EXPECT_EQ(check.bars.at("calls-per-day"), day_bars);
    std::vector<std::pair<std::string, std::uint64_t>> hour_bars, duration_bars;
    // Hours and ranges without calls are expected too, as bars of 0, so these charts have 24 and 9
    // bars whatever the sources hold.
    for (unsigned h = 0; h < 24; ++h) hour_bars.emplace_back(TwoDigits(h), hours[h]);
    for (std::size_t r = 0; r < 9; ++r)
        duration_bars.emplace_back(std::to_string(kFrom[r]), durations[r]);
    EXPECT_EQ(check.bars.at("calls-per-hour"), hour_bars);
    EXPECT_EQ(check.bars.at("durations"), duration_bars);

    ExpectChartsOnScreen(dir, html);

    // The printout: as many pages as sheets, each numbered and titled; every A-number and the
    // totals in its text.
    const std::vector<std::string> pages = PrintedPages(dir, html, dir / "month.pdf");
    ASSERT_EQ(std::to_string(pages.size()), check.counts.at("pages"));
    ExpectNumberedPages(pages, "Итоги звонков по номерам А");
    std::string text;
    // The pages are joined because an A-number may stand on any of them, while the totals are
    // looked for on the first page alone.
    for (const std::string& page : pages) text += page;
    std::uint64_t calls = 0, seconds = 0, pulses = 0;
    for (std::size_t r = 1; r < answer.size(); ++r) {
        EXPECT_TRUE(Contains(text, answer[r][0])) << "A-number " << answer[r][0] << " not printed";
        calls += std::stoull(answer[r][1]);
        seconds += std::stoull(answer[r][2]);
        pulses += std::stoull(answer[r][3]);
    }
    for (const std::string& total :
         {std::to_string(calls), std::to_string(seconds), std::to_string(pulses)}) {
        EXPECT_TRUE(Contains(pages[0], total)) << "the total " << total << " is not on page 1";
    }
}

TEST(S12convHtml, MorePrintedPagesForMoreRows) {
    SKIP_WITHOUT_BROWSER_TOOLS();
    const TempDir dir;
    // Rows of two bands of 59 a page: 118 a full page.
    std::vector<std::pair<std::size_t, std::size_t>> rows_and_pages;
    // The numbers must ascend: the loop below subtracts each report's unsigned rows and pages from
    // those of the next, and a fall would wrap around to a huge value.
    for (const char* numbers : {"150", "700", "2000"}) {
        const std::string source = dir / (std::string(numbers) + ".s12");
        MakeSource("800", source, {"--blocks", "120", "--numbers", numbers});
        const std::string html = dir / (std::string(numbers) + ".html");
        ASSERT_EQ(S12conv({"-q", "800", "--totals", "--html", source, "-o", html}).exit_status, 0);
        const ProgramResult csv = S12conv({"-q", "--csv", "800", "--totals", source});
        const std::size_t rows = CsvRows(csv.out).size() - 1;
        const std::vector<std::string> pages = PrintedPages(dir, html, html + ".pdf");
        EXPECT_EQ(std::to_string(pages.size()), CheckPage(html).counts.at("pages"));
        rows_and_pages.emplace_back(rows, pages.size());
    }
    // Neighbouring reports are compared, not the page counts themselves, so the space taken by
    // what stands before the rows drops out. For 550 rows more, 550 / 118 is about 4.66, and
    // within the tolerance of 1.0 either 4 or 5 more pages pass.
    for (std::size_t i = 1; i < rows_and_pages.size(); ++i) {
        const auto [rows_before, pages_before] = rows_and_pages[i - 1];
        const auto [rows, pages] = rows_and_pages[i];
        const double expected = static_cast<double>(rows - rows_before) / 118;
        EXPECT_GT(pages, pages_before);
        EXPECT_NEAR(static_cast<double>(pages - pages_before), expected, 1.0)
            << rows_before << " rows on " << pages_before << " pages, " << rows << " on " << pages;
    }
}

TEST(S12convHtml, DiffReportChartsTheDifferencesAndPutsTheNotedRowsFirst) {
    SKIP_WITHOUT_BROWSER_TOOLS();
    const TempDir dir;
    MakeSource("803", dir / "m1.s12", {"--blocks", "12", "--reading", "1"});
    MakeSource("803", dir / "m2.s12", {"--blocks", "12", "--reading", "2", "--seed", "2"});
    const std::string html = dir / "march.html";
    const ProgramResult made =
        S12conv({"803", "--diff", "--html", dir / "m1.s12", dir / "m2.s12", "-o", html});
    ASSERT_EQ(made.exit_status, 0) << made.err;
    const ProgramResult csv =
        S12conv({"-q", "--csv", "803", "--diff", dir / "m1.s12", dir / "m2.s12"});
    const Rows rows = CsvRows(csv.out);  // number,old,new,difference,note
    const Check check = CheckPage(html);
    ExpectCleanPage(check);
    // Index 0 is for differences of zero, 1 to 8 for the number of decimal digits.
    std::vector<std::uint64_t> spread(9);
    std::vector<std::pair<std::string, std::uint64_t>> largest;
    std::vector<std::string> noted;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        // Collected before the rows without a difference are skipped, as a row may have a note and
        // no difference. The size is checked first because the note is the fifth field.
        if (rows[r].size() > 4 && !rows[r][4].empty()) noted.push_back(rows[r][0]);
        if (rows[r][3].empty()) continue;
        const std::uint64_t difference = std::stoull(rows[r][3]);
        // A difference of 345 has three digits and goes to spread[3], the bar labelled "100"; zero
        // would count as one digit, so it is kept apart. Differences of more than eight digits do
        // not fit this table.
        ++spread[difference == 0 ? 0 : std::to_string(difference).size()];
        largest.emplace_back(rows[r][0], difference);
    }
    std::sort(largest.begin(), largest.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    largest.resize(std::min<std::size_t>(largest.size(), 20));
    EXPECT_EQ(check.bars.at("largest-differences"), largest);
    std::vector<std::pair<std::string, std::uint64_t>> spread_bars = {{"0", spread[0]}};
    // The label is the lowest number of its digit count: 1, 10, 100 and so on up to 10000000.
    for (std::size_t r = 1, from = 1; r < 9; ++r, from *= 10) {
        spread_bars.emplace_back(std::to_string(from), spread[r]);
    }
    EXPECT_EQ(check.bars.at("difference-spread"), spread_bars);
    // With no noted row the loop over them further down would pass without checking anything.
    ASSERT_FALSE(noted.empty());
    ExpectChartsOnScreen(dir, html);
    const std::vector<std::string> pages = PrintedPages(dir, html, dir / "march.pdf");
    ASSERT_EQ(std::to_string(pages.size()), check.counts.at("pages"));
    ExpectNumberedPages(pages, "Разность показаний счётчиков");
    std::string text;
    for (const std::string& page : pages) text += page;
    // The rows with a note come before every row.
    const std::size_t all_rows = text.find("Все строки");
    ASSERT_NE(all_rows, std::string::npos);
    // The first place of each noted number must lie before the heading of all rows. A number that
    // is missing altogether fails as well, since npos is larger than any position.
    for (const std::string& number : noted) {
        const std::size_t at = text.find(number);
        EXPECT_LT(at, all_rows) << number << " has a note but is not among the rows to check";
    }
    // The search starts at the heading, so the noted rows must be listed a second time among all
    // the rows.
    for (std::size_t r = 1; r < rows.size(); ++r) {
        EXPECT_TRUE(Contains(text.substr(all_rows), rows[r][0])) << rows[r][0];
    }
}

TEST(S12convHtml, StatementListsTheNumbersCallsInOrderOfDateAndTime) {
    SKIP_WITHOUT_BROWSER_TOOLS();
    const TempDir dir;
    MakeSource("800", dir / "a.s12", {"--blocks", "200", "--numbers", "40"});
    MakeSource("800", dir / "b.s12", {"--blocks", "200", "--numbers", "40", "--seed", "3"});
    const ProgramResult totals =
        S12conv({"-q", "--csv", "800", "--totals", dir / "a.s12", dir / "b.s12"});
    const Rows answer = CsvRows(totals.out);
    // The header and at least two A-numbers, so the statement has to pick one number's calls out
    // of several.
    ASSERT_GT(answer.size(), 2u);
    // The first number of the totals; its row also gives the expected count of calls in field 1
    // and the pulses in field 3.
    const std::string number = answer[1][0];
    const ProgramResult csv =
        S12conv({"-q", "--csv", "800", "--statement", number, dir / "a.s12", dir / "b.s12"});
    ASSERT_EQ(csv.exit_status, 0) << csv.err;
    const Rows calls = CsvRows(csv.out);  // date,time,b-number,duration,pulses,tc
    ASSERT_EQ(calls[0],
              (std::vector<std::string>{"date", "time", "b-number", "duration", "pulses", "tc"}));
    EXPECT_EQ(std::to_string(calls.size() - 1), answer[1][1]);
    // Starts at 2 because each call is compared with the one before it. Date and time joined
    // compare as text in order of time, and calls of the same second may follow each other.
    for (std::size_t r = 2; r < calls.size(); ++r) {
        EXPECT_LE(calls[r - 1][0] + calls[r - 1][1], calls[r][0] + calls[r][1]);
    }
    const std::string html = dir / "stmt.html";
    // Here --html stands between --statement and the number, while the CSV run has the number
    // right after --statement; both orders have to work.
    const ProgramResult made =
        S12conv({"800", "--statement", "--html", number, dir / "a.s12", dir / "b.s12", "-o", html});
    ASSERT_EQ(made.exit_status, 0) << made.err;
    ExpectCleanPage(CheckPage(html));
    const std::vector<std::string> pages = PrintedPages(dir, html, dir / "stmt.pdf");
    ExpectNumberedPages(pages, "Выписка звонков номера " + number);
    std::string text;
    for (const std::string& page : pages) text += page;
    // Every call in order: its B-number after the one before.
    std::size_t at = text.find("Звонки");
    // Each search begins at the last match and not at the top, so a call has to be printed after
    // the one before it. The first starts at the heading of the calls, past the summary.
    for (std::size_t r = 1; r < calls.size(); ++r) {
        const std::string& date = calls[r][0];
        // The page shows 0305 as "05.03"; a date that is not all digits is expected as it stands
        // in the CSV.
        const std::string day = AllDigits(date) ? date.substr(2) + "." + date.substr(0, 2) : date;
        const std::size_t found = text.find(day, at);
        ASSERT_NE(found, std::string::npos) << "call " << r << " of " << day;
        at = text.find(calls[r][2], found);
        ASSERT_NE(at, std::string::npos) << "B-number of call " << r;
    }
    EXPECT_TRUE(Contains(pages[0], std::to_string(calls.size() - 1)));
    EXPECT_TRUE(Contains(pages[0], answer[1][3]));  // the pulses
}

TEST(S12convHtml, NamesFromOutsideBringNoMarkup) {
    SKIP_WITHOUT_BROWSER_TOOLS();
    const TempDir dir;
    // Each name tries another way into the markup: a tag, quotes that would end an attribute,
    // bytes that are not UTF-8 with an entity already written out, and a line break. The tag has a
    // backslash because a file name cannot hold a slash.
    const std::vector<std::string> odd = {"<script>alert(1)<\\script>.s12",
                                          "a\"b' onload=\"x\".s12", "\xff\xfe&amp;.s12",
                                          "line\nbreak.s12"};
    std::vector<std::string> arguments = {"800", "--totals", "--html"};
    for (const std::string& name : odd) {
        MakeSource("800", dir / name, {"--blocks", "2"});
        arguments.push_back(dir / name);
    }
    const std::string html = dir / "odd.html";
    arguments.insert(arguments.end(), {"-o", html});
    ASSERT_EQ(S12conv(arguments).exit_status, 0);
    ExpectCleanPage(CheckPage(html));
    const std::string page = ReadFile(html);
    // The page's bytes are searched besides the parser's verdict. The last check asks for the name
    // in its escaped form, so a report that simply left odd names out would fail.
    EXPECT_FALSE(Contains(page, "<script"));
    EXPECT_FALSE(Contains(page, "onload=\""));
    EXPECT_TRUE(Contains(page, "&lt;script&gt;alert(1)"));
}

// No browser tools are needed here, so this test is not skipped where they are missing.
TEST(S12convHtml, PipelinesAndStandardOutput) {
    const TempDir dir;
    MakeSource("800", dir / "a.s12", {"--blocks", "10", "--numbers", "50"});
    const ProgramResult by_name =
        S12conv({"-q", "800", "--totals", "--html", dir / "a.s12", "-o", dir / "a.html"});
    ASSERT_EQ(by_name.exit_status, 0) << by_name.err;
    // The first "-" stands for standard input, the one after -o for standard output. The paths are
    // in single quotes for the shell and so must not hold one themselves. The pipeline's exit
    // status is that of its last command, s12conv.
    const ProgramResult piped =
        RunProgram("/bin/sh", {"-c", std::string("cat '") + (dir / "a.s12") + "' | '" +
                                         S12CONV_PATH + "' -q 800 --totals --html - -o -"});
    ASSERT_EQ(piped.exit_status, 0) << piped.err;
    // The same page but for the source's name and size, which a stream tells as it is read.
    std::string expected = ReadFile(dir / "a.html");
    const std::string name = dir / "a.s12";
    // Each round searches from the start again; it ends because the text put in does not contain
    // the name.
    for (std::size_t at; (at = expected.find(name)) != std::string::npos;) {
        expected.replace(at, name.size(), "standard input");
    }
    EXPECT_EQ(piped.out.size() > 1000, true);
    // The number of lines is compared and not the text, because the source's size may be told
    // differently for a stream.
    EXPECT_EQ(Split(piped.out, '\n').size(), Split(expected, '\n').size());
    EXPECT_TRUE(Contains(piped.out, "standard input"));
    EXPECT_TRUE(Contains(piped.out, "data-chart=\"most-pulses\""));
}

}  // namespace
