// One A-number's calls over several sources: the order of date and time (the sources' order
// for calls of one moment, the days after the year's end of a period last), the sums with the
// calls whose duration is no number left out, the table and the CSV.
#include "answers/call_statement.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/string_line_writer.h"
#include "support/test_support.h"

namespace {

using answers::CallStatement;
using testing_support::kExampleCall;

// Takes only digits and 'A': '7' becomes 0xF7, while 'A' becomes 0xC1, which is no digit and so
// spoils the duration it stands in.
std::string Ebcdic(const std::string& text) {
    std::string bytes;
    for (const char c : text)
        bytes.push_back(c == 'A' ? '\xC1' : static_cast<char>(0xF0 + (c - '0')));
    return bytes;
}

// The widths must be exactly 8, 4, 6, 4 and 6 characters. Block puts each field over as many bytes
// of the example record, and another length would shift everything behind it.
struct Call {
    std::string a_number, date, time, b_tail, duration;
};

std::vector<std::uint8_t> Block(const std::vector<Call>& calls) {
    std::vector<std::uint8_t> block(2048, 0xC6);  // filler records
    for (std::size_t n = 0; n < calls.size(); ++n) {
        std::string record = kExampleCall;
        record.replace(4, 8, Ebcdic(calls[n].a_number));
        record.replace(23, 4, Ebcdic(calls[n].b_tail));
        record.replace(27, 4, Ebcdic(calls[n].date));
        record.replace(31, 6, Ebcdic(calls[n].time));
        record.replace(37, 6, Ebcdic(calls[n].duration));
        // Records start behind 8 leading bytes and take 60 each, so call 1 lands at byte 68. With
        // 34 calls the 2048 bytes are full, the most a source here may hold.
        std::copy(record.begin(), record.end(), block.begin() + 8 + 60 * n);
    }
    return block;
}

// Each source is one block, announced by BeginSource. The block is gone after its pass of the
// loop, so what Calls() gives later cannot depend on its bytes.
CallStatement Statement(const std::vector<std::vector<Call>>& sources, const RecordChoice& dates) {
    CallStatement statement("37004815", dates);
    for (std::size_t s = 0; s < sources.size(); ++s) {
        statement.BeginSource(s);
        std::vector<std::uint8_t> block = Block(sources[s]);
        statement.AddBlock(block.data());
    }
    statement.Finish();
    return statement;
}

// The B-number has 15 digits, and the last four, from position 11, are the b_tail that names the
// call. They tell apart calls with the same date and time.
std::vector<std::string> Order(const CallStatement& statement) {
    std::vector<std::string> order;
    for (const answers::StatementCall& call : statement.Calls()) {
        order.push_back(call.date + " " + call.time + " " + call.b_number.substr(11));
    }
    return order;
}

// The calls 1111 and 5555 share one moment in different sources, 2222 belongs to another A-number,
// and 3333 and 6666 have durations that are no time. Several expected values below are worked out
// from these rows.
const std::vector<std::vector<Call>> kSources = {
    {{"37004815", "0315", "120000", "1111", "000100"},
     {"11111111", "0101", "000000", "2222", "000100"},
     {"37004815", "0102", "235959", "3333", "0000A0"},
     {"37004815", "1230", "080000", "4444", "010000"}},
    {{"37004815", "0315", "120000", "5555", "000005"},
     {"37004815", "0102", "000001", "6666", "000260"}},
};

TEST(CallStatement, CallsInOrderOfDateAndTimeWithTheirSums) {
    const CallStatement statement = Statement(kSources, RecordChoice());
    EXPECT_EQ(Order(statement),
              (std::vector<std::string>{"0102 000001 6666", "0102 235959 3333", "0315 120000 1111",
                                        "0315 120000 5555", "1230 080000 4444"}));
    // 100 s + 5 s + 2 min 60 s is no duration: left out with 0000A0.
    EXPECT_EQ(statement.Seconds(), 60u + 5u + 3600u);
    EXPECT_EQ(statement.LeftOut(), 2u);
    // Block leaves the example record's 12 pulses in every call. The two calls without a usable
    // duration lose their pulses too, so three calls give 36.
    EXPECT_EQ(statement.Pulses(), 3u * 12u);
    // The other A-number's record counts here, so 4 + 2 = 6; the fillers do not.
    EXPECT_EQ(statement.CallRecords(), 6u);
    EXPECT_EQ(statement.SummaryLine(),
              "37004815: 5 calls from 0102 000001 to 1230 080000, 3665 seconds (1:01:05), 36 "
              "pulses; 2 records left out of the sums; 2 sources, 6 call records");
}

TEST(CallStatement, APeriodThroughTheYearsEnd) {
    RecordChoice dates;
    // The first day is later in the year than the last, so the period runs over the year's end:
    // 1230 comes before 0102, and 0315 falls outside.
    dates.SetDates("1201", "0131");
    const CallStatement statement = Statement(kSources, dates);
    EXPECT_EQ(Order(statement), (std::vector<std::string>{"1230 080000 4444", "0102 000001 6666",
                                                          "0102 235959 3333"}));
}

TEST(CallStatement, TableAndCsv) {
    const CallStatement statement = Statement({{kSources[1][1]}}, RecordChoice());
    StringLineWriter csv, table;
    const_cast<CallStatement&>(statement).WriteAnswer(csv, OutputShape::kCsvRows);
    EXPECT_EQ(csv.Text(),
              "date,time,b-number,duration,pulses,tc\r\n"
              "0102,000001,810495123456666,000260,000012,03\r\n");
    const_cast<CallStatement&>(statement).WriteAnswer(table, OutputShape::kBoxedTable);
    // The search finds the end of the top border, and + 2 steps over its line break. The header
    // row is 48 characters long, its own line break included.
    EXPECT_EQ(table.Text().substr(table.Text().find("\r\n\xB3") + 2, 48),
              "\xB3"
              "DATE\xB3 TIME \xB3   B-NUMBER    \xB3"
              "DURAT.\xB3PULSES\xB3TC\xB3\r\n");
}

}  // namespace

namespace {

TEST(CallStatement, ATwinsCallsComeInOrder) {
    // Each source's block split: the twin takes the second source.
    CallStatement statement("37004815", RecordChoice());
    std::unique_ptr<BlockAnswer> twin = statement.Twin();
    for (std::size_t s = 0; s < kSources.size(); ++s) {
        statement.BeginSource(s);
        // Both halves hear of every source, even one whose block goes to the other, so that 5555
        // still ranks as a call of the second source, behind 1111.
        twin->BeginSource(s);
        std::vector<std::uint8_t> block = Block(kSources[s]);
        (s == 1 ? *twin : static_cast<BlockAnswer&>(statement)).AddBlock(block.data());
    }
    twin->Finish();
    statement.Finish();
    // Both halves are finished before they are joined. The equal summary lines below also show
    // that the two sources are not counted twice.
    statement.AddTwin(std::move(twin));
    const CallStatement alone = Statement(kSources, RecordChoice());
    EXPECT_EQ(Order(statement), Order(alone));
    EXPECT_EQ(statement.SummaryLine(), alone.SummaryLine());
}

}  // namespace
