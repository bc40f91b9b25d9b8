// The totals report: the same page whether a twin took some of the blocks or not, the
// A-numbers with the most pulses (ties by A-number), the records not chosen left out of every
// figure and counted, the sources' sizes.
#include "reports/totals_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "answers/call_totals.h"
#include "common/string_line_writer.h"
#include "reports/html_text.h"
#include "reports/text_table.h"
#include "support/test_support.h"

namespace {

// `text` and the digits of `n` (GCC 12 warns of the string operators here).
std::string Joined(const char* text, std::uint64_t n) {
    std::string joined = text;
    joined += std::to_string(n);
    return joined;
}

using reports::TotalsReport;
using testing_support::kExampleCall;

std::string Ebcdic(const std::string& text) {
    std::string bytes;
    for (const char c : text) bytes.push_back(static_cast<char>(0xF0 + (c - '0')));
    return bytes;
}

// Blocks of calls of A-numbers 10000000 + n % numbers, n the record's place, with n % 7 pulses
// and the day 03dd, dd = 1 + n % 28.
std::vector<std::vector<std::uint8_t>> Blocks(std::size_t blocks, std::size_t numbers) {
    std::vector<std::vector<std::uint8_t>> made;
    for (std::size_t b = 0; b < blocks; ++b) {
        std::vector<std::uint8_t> block(2048, 0);
        for (std::size_t r = 0; r < 34; ++r) {
            const std::size_t n = b * 34 + r;
            std::string record = kExampleCall;
            record.replace(4, 8, Ebcdic(std::to_string(10000000 + n % numbers)));
            const std::string day = std::to_string(1 + n % 28);
            record.replace(27, 4, Ebcdic("03" + std::string(day.size() == 1 ? "0" : "") + day));
            record.replace(43, 6, Ebcdic(Joined("00000", n % 7)));
            if (n % 10 == 9) record[0] = '\xC6';  // a filler record
            std::copy(record.begin(), record.end(), block.begin() + 8 + 60 * r);
        }
        made.push_back(block);
    }
    return made;
}

std::string Page(TotalsReport& report) {
    StringLineWriter out;
    report.WriteAnswer(out, OutputShape::kBoxedTable);
    return out.Text();
}

TEST(TotalsReport, SamePageWithATwin) {
    const auto blocks = Blocks(6, 40);
    TotalsReport alone({"a.s12"}, RecordChoice());
    TotalsReport split({"a.s12"}, RecordChoice());
    std::unique_ptr<BlockAnswer> twin = split.Twin();
    alone.BeginSource(0);
    split.BeginSource(0);
    twin->BeginSource(0);
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        std::vector<std::uint8_t> one = blocks[b], other = blocks[b];
        alone.AddBlock(one.data());
        (b % 2 == 0 ? static_cast<BlockAnswer&>(split) : *twin).AddBlock(other.data());
    }
    alone.EndSource(0, 5);
    split.EndSource(0, 5);
    alone.Finish();
    twin->Finish();
    split.Finish();
    split.AddTwin(std::move(twin));
    const std::string page = Page(alone);
    EXPECT_EQ(Page(split), page);
    EXPECT_EQ(split.SummaryLine(), alone.SummaryLine());
    // 6 blocks of 2048 bytes and 5 after them; 184 calls (every tenth record a filler).
    EXPECT_NE(page.find(" a.s12    12293      6     184\r\n"), std::string::npos);
    // Every A-number but those whose records are all fillers (n % 10 == 9).
    for (std::size_t n = 0; n < 40; ++n) {
        EXPECT_EQ(page.find(Joined(" ", 10000000 + n) + " ") != std::string::npos, n % 10 != 9)
            << n;
    }
}

// Every row of the table of A-numbers is the line TextTable::AppendRow makes of its cells,
// padded to the widest figures: calls, seconds and times of one digit to many (calls of 99
// hours), and the A-numbers with the most pulses those of the answer's rows.
TEST(TotalsReport, RowsAsTheTableMakesThemOfTheAnswersRows) {
    std::vector<std::vector<std::uint8_t>> blocks = Blocks(40, 300);
    const char* const durations[] = {"000001", "000959", "013000", "995959", "100000"};
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        for (std::size_t r = 0; r < 34; ++r) {
            const std::size_t n = b * 34 + r;
            // Some numbers keep one short call; others add up many long ones.
            const std::string duration = n % 300 < 5 ? "000001" : durations[n % 5];
            const std::string bytes = Ebcdic(duration);
            std::copy(bytes.begin(), bytes.end(), blocks[b].begin() + 8 + 60 * r + 37);
        }
    }
    TotalsReport report({"a.s12"}, RecordChoice());
    answers::CallTotals totals;
    report.BeginSource(0);
    totals.BeginSource(0);
    for (const std::vector<std::uint8_t>& block : blocks) {
        std::vector<std::uint8_t> one = block, other = block;
        report.AddBlock(one.data());
        totals.AddBlock(other.data());
    }
    report.Finish();
    totals.Finish();
    const std::string page = Page(report);
    const std::vector<answers::TotalsRow> rows = totals.Rows();
    ASSERT_EQ(rows.size(), 270u);  // every tenth record a filler: 30 numbers have none
    std::uint64_t most[3] = {0, 0, 0};
    for (const answers::TotalsRow& row : rows) {
        most[0] = std::max(most[0], row.calls);
        most[1] = std::max(most[1], row.seconds);
        most[2] = std::max(most[2], row.pulses);
    }
    reports::TextTable table("totals", {{"Номер А", false},
                                        {"Звонков", true},
                                        {"Секунд", true},
                                        {"Время", true},
                                        {"Импульсов", true}});
    table.Widen(0, 8);
    table.Widen(1, std::to_string(most[0]).size());
    table.Widen(2, std::to_string(most[1]).size());
    table.Widen(3, reports::ClockText(most[1]).size());
    table.Widen(4, std::to_string(most[2]).size());
    EXPECT_GE(reports::ClockText(most[1]).size(), 9u);  // hours of three digits and more
    for (const answers::TotalsRow& row : rows) {
        const std::string calls = std::to_string(row.calls), seconds = std::to_string(row.seconds),
                          time = reports::ClockText(row.seconds),
                          pulses = std::to_string(row.pulses);
        const std::string_view cells[5] = {row.a_number, calls, seconds, time, pulses};
        std::string line;
        table.AppendRow(line, cells);
        EXPECT_NE(page.find(line), std::string::npos) << line;
    }
    const std::vector<reports::Bar> bars = TotalsReport::MostPulses(rows);
    ASSERT_EQ(bars.size(), 20u);
    for (const reports::Bar& bar : bars) {
        EXPECT_NE(page.find("data-label=\"" + bar.key + "\" data-value=\"" +
                            std::to_string(bar.value) + "\""),
                  std::string::npos)
            << bar.key;
    }
}

TEST(TotalsReport, MostPulsesTiesByANumber) {
    std::vector<answers::TotalsRow> rows;
    for (int i = 0; i < 25; ++i)
        rows.push_back({std::to_string(20000000 - i), 1, 1, static_cast<std::uint64_t>(i / 2)});
    const std::vector<reports::Bar> most = TotalsReport::MostPulses(rows);
    ASSERT_EQ(most.size(), 20u);
    EXPECT_EQ(most[0].key, "19999976");  // 12 pulses
    EXPECT_EQ(most[1].key, "19999977");  // 11, the lower of two
    EXPECT_EQ(most[2].key, "19999978");
    EXPECT_EQ(most[19].value, 2u);
    EXPECT_EQ(TotalsReport::MostPulses({}).size(), 0u);
}

TEST(TotalsReport, RecordsNotChosenLeftOutAndCounted) {
    RecordChoice choice;
    choice.AddNumber("1000000*");
    TotalsReport report({"a.s12"}, choice);
    report.BeginSource(0);
    for (std::vector<std::uint8_t> block : Blocks(2, 40)) report.AddBlock(block.data());
    report.Finish();
    const std::string page = Page(report);
    EXPECT_NE(page.find(" 10000008 "), std::string::npos);
    EXPECT_EQ(page.find(" 10000010 "), std::string::npos);
    EXPECT_NE(page.find("<tr><th>Выбраны номера А<td>1000000*</tr>"), std::string::npos);
    // 68 records, 6 of them fillers; of the 62 calls 18 are of the numbers chosen.
    EXPECT_NE(page.find("<tr><th>Звонков<td>18</tr>"), std::string::npos);
    EXPECT_NE(page.find("<tr><th>Записей не выбрано<td>44</tr>"), std::string::npos);
    // The source's calls are all of its calls, the ones not chosen too.
    EXPECT_NE(page.find(" a.s12    4096      2      62\r\n"), std::string::npos);
    EXPECT_NE(report.SummaryLine().find("18 calls"), std::string::npos);
    EXPECT_NE(report.SummaryLine().find("; 44 call records not chosen"), std::string::npos);
}

}  // namespace
