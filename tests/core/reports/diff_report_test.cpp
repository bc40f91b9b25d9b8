// The report of two meter readings: the differences in ranges of tenfold and the 20 largest,
// the rows with a note before every row, the numbers chosen.
#include "reports/diff_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/string_line_writer.h"

namespace {

// `text` and the digits of `n` (GCC 12 warns of the string operators here).
std::string Joined(const char* text, std::uint64_t n) {
    std::string joined = text;
    joined += std::to_string(n);
    return joined;
}

using answers::DiffRow;
using reports::DiffReport;

TEST(DiffReport, SpreadAndLargest) {
    std::vector<DiffRow> rows;
    // One value on each side of the range edges: 0 alone, 5 and 9 in 1–9, 10 and 99 in 10–99, 100
    // in the next, and 99999999 in the last, which starts at 10000000.
    for (const std::uint64_t d : {0u, 9u, 10u, 99u, 100u, 99999999u, 5u}) {
        rows.push_back({Joined("n", d), "", "", d, {}});
    }
    // A row without a difference enters neither result: the counts add up to 7, and the largest
    // are 7 rows of the 8.
    rows.push_back({"new", "", "1", std::nullopt, {answers::kNoteNew}});
    const std::vector<reports::Bar> spread = DiffReport::Spread(rows);
    ASSERT_EQ(spread.size(), 9u);
    const std::vector<std::uint64_t> counts = {1, 2, 2, 1, 0, 0, 0, 0, 1};
    for (std::size_t r = 0; r < 9; ++r) EXPECT_EQ(spread[r].value, counts[r]) << r;
    EXPECT_EQ(spread[8].key, "10000000");
    EXPECT_EQ(spread[2].label, "10–99");
    const std::vector<reports::Bar> largest = DiffReport::Largest(rows);
    ASSERT_EQ(largest.size(), 7u);
    EXPECT_EQ(largest[0].key, "n99999999");
    EXPECT_EQ(largest[6].key, "n0");
}

// Gives the 16 bytes of one entry: seven digits, 0xEA, eight digits.
std::string Entry(const std::string& text) {  // "NNNNNNN|CCCCCCCC"
    std::string bytes;
    for (const char c : text)
        bytes.push_back(c == '|' ? '\xEA' : static_cast<char>(0xF0 + (c - '0')));
    return bytes;
}

TEST(DiffReport, NotedRowsFirstAndNumbersChosen) {
    RecordChoice choice;
    // Takes in 1000001 to 1000003 and leaves out 2000000, which stands in both readings and so
    // counts as two entries not chosen.
    choice.AddNumber("100000*");
    DiffReport report({"old.s12", "new.s12"}, choice);
    const std::vector<std::string> readings[2] = {
        {"1000001|00000100", "1000002|00000007", "2000000|00000001"},
        {"1000001|00000350", "1000003|00000042", "2000000|00000009"}};
    for (std::size_t s = 0; s < 2; ++s) {
        // Each reading is fed whole between its begin and end, the old one as source 0 and the new
        // one as source 1.
        report.BeginSource(s);
        std::string block;
        for (const std::string& entry : readings[s]) block += Entry(entry);
        // Three entries take 48 bytes; zeros fill the block up to its 100 entries of 16 bytes.
        // These blank entries show up in none of the summary's counts.
        block.resize(1600, '\0');
        report.AddBlock(reinterpret_cast<std::uint8_t*>(block.data()));
        report.EndSource(s, 0);
    }
    StringLineWriter out;
    report.WriteAnswer(out, OutputShape::kBoxedTable);
    const std::string& page = out.Text();
    const std::size_t noted = page.find("Строки с отметкой");
    const std::size_t all = page.find("Все строки");
    ASSERT_LT(noted, all);
    // The spaces around the number match it in the table rows but not in the chart's data-label,
    // where quotes enclose it.
    EXPECT_NE(page.find(" 1000002 ", noted), std::string::npos);
    EXPECT_LT(page.find(" 1000002 ", noted), all);
    EXPECT_GT(page.find(" 1000001 ", noted), all);  // no note: among every row only
    EXPECT_EQ(page.find("2000000"), std::string::npos);
    EXPECT_NE(page.find("<tr><th>Записей не выбрано<td>2</tr>"), std::string::npos);
    // Only 1000001 has both readings: 350 − 100 = 250. The new and the gone number add nothing.
    EXPECT_NE(page.find("<tr><th>Сумма разностей<td>250</tr>"), std::string::npos);
    EXPECT_NE(page.find("data-label=\"1000001\" data-value=\"250\""), std::string::npos);
    EXPECT_EQ(report.SummaryLine(),
              "3 numbers compared, differences 250 in all; 0 wrapped, 1 new, 1 gone, 0 not a "
              "number, 0 repeated; 2 meter entries not chosen");
}

}  // namespace
