// 800's --totals of call records, against hand-worked sources for every rule and against a
// plain computation of its own on random sources.
#include "answers/call_totals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "common/string_line_writer.h"
#include "support/answer_rule.h"

namespace {

using answers::CallTotals;
using testing_support::Rule;

// The bytes of a call record's first 55 characters: digits as EBCDIC digits, "F" as EBCDIC F,
// "A" as a byte whose text begins with A (0xA5).
std::uint8_t CallByte(char c) {
    if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(0xF0 + (c - '0'));
    if (c == 'F') return 0xC6;
    return 0xA5;
}

struct Call {
    std::string a_number;  // 8 characters
    std::string duration;  // hhmmss
    std::string pulses;    // 6 characters
    // When set, CallBlocks ignores the other fields, so they may be empty.
    bool filler = false;
};

// Call-record blocks of 34 records each; the last block filled up with filler records.
std::vector<std::vector<std::uint8_t>> CallBlocks(const std::vector<Call>& calls) {
    std::vector<std::vector<std::uint8_t>> blocks;
    // Runs on past the last call until the block is full: 35 calls give two blocks, the second
    // with 33 fillers. The test for no blocks makes an empty source one block of 34 fillers
    // instead of nothing.
    for (std::size_t n = 0; n < calls.size() || n % 34 != 0 || blocks.empty(); ++n) {
        if (n % 34 == 0) blocks.emplace_back(2048, std::uint8_t{0});
        // Each block has 8 leading bytes and 34 records of 60, together 2048. Call 35 is therefore
        // the second record of the second block, at byte 68.
        std::uint8_t* record = blocks.back().data() + 8 + n % 34 * 60;
        // The bound is tested first, since past the last call there is no element to ask for its
        // filler flag.
        if (n >= calls.size() || calls[n].filler) {
            record[0] = 0xC6;
            continue;
        }
        const Call& call = calls[n];
        // The fields lie end to end: the A-number at byte 4, the B-number at 12, date at 27, time
        // at 31, duration at 37 and pulses at 43. The last 5 bytes of the 60 stay zero.
        const std::string text = "2001" + call.a_number + "810495123456789" + "0315" + "140739" +
                                 call.duration + call.pulses + "03" + "11" + "0" + "1";
        // A field of the wrong width in a test's data would move all those behind it; this shows
        // it at once instead of as a puzzling sum.
        EXPECT_EQ(text.size(), 55u);
        for (std::size_t i = 0; i < text.size(); ++i) record[i] = CallByte(text[i]);
    }
    return blocks;
}

// BeginSource comes before each source's blocks, also for a source of fillers alone, so the
// summary line counts it. Finish is not called here; the callers read the totals straight after
// the last block.
CallTotals Totals(const std::vector<std::vector<Call>>& sources) {
    CallTotals totals;
    for (std::size_t s = 0; s < sources.size(); ++s) {
        totals.BeginSource(s);
        for (std::vector<std::uint8_t>& block : CallBlocks(sources[s]))
            totals.AddBlock(block.data());
    }
    return totals;
}

// A call with a bad duration or bad pulses still counts as a call but adds neither value: 37004815
// has four calls, yet only 137 + 3600 = 3737 seconds and 12 + 100 = 112 pulses. The rows come in
// ascending order of A-number, not in the order of the sources.
TEST(CallTotals, EveryRuleOnHandWorkedSources) {
    CallTotals totals = Totals({
        {
            {"37004815", "000217", "000012"},  // 137 s
            {"37004815", "010000", "000100"},  // 3600 s
            {"", "", "", true},                // a filler record: left out
            {"20000000", "000059", "000001"},
            {"37004815", "0000A0", "000005"},  // DURAT. no number: a call, not in the sums
        },
        {
            {"20000000", "000160", "000001"},  // 60 seconds: no time, out of the sums
            {"20000000", "006000", "000001"},  // 60 minutes: out of the sums
            {"37004815", "000001", "00A001"},  // PULSES no number: out of the sums
            {"10000000", "235959", "999999"},  // 86399 s
        },
    });
    StringLineWriter csv;
    totals.WriteAnswer(csv, OutputShape::kCsvRows);
    EXPECT_EQ(csv.Text(),
              "a-number,calls,seconds,pulses\r\n"
              "10000000,1,86399,999999\r\n"
              "20000000,3,59,1\r\n"
              "37004815,4,3737,112\r\n");
    // One record for each reason: 0000A0, 000160, 006000 and the pulses 00A001. The filler record
    // is not among them.
    EXPECT_EQ(totals.RecordsLeftOut(), 4u);
    EXPECT_EQ(totals.SummaryLine(),
              "2 sources, 8 call records, 3 A-numbers: 8 calls, 90195 seconds (25:03:15), "
              "1000112 pulses; 4 records left out of the sums");
}

TEST(CallTotals, TableShowsTheTimeAsHoursMinutesSeconds) {
    // Hours are not held to 23: 250000 is 90000 seconds, and with the 137 of the first call gives
    // 90137, or 25:02:17.
    CallTotals totals = Totals({{{"37004815", "000217", "000012"},
                                 {"37004815", "250000",
                                  "0"
                                  "00001"}}});
    StringLineWriter table;
    totals.WriteAnswer(table, OutputShape::kBoxedTable);
    // Each column is as wide as its title, except TIME, which the eight characters of 25:02:17
    // widen from 4.
    const std::vector<std::size_t> widths{8, 5, 7, 8, 6};
    EXPECT_EQ(table.Text(), Rule('\xDA', '\xC2', '\xBF', widths) +
                                "\xB3"
                                "A-NUMBER\xB3"
                                "CALLS\xB3SECONDS\xB3    TIME\xB3PULSES\xB3\r\n" +
                                Rule('\xC3', '\xC5', '\xB4', widths) +
                                "\xB3"
                                "37004815\xB3    2\xB3  90137\xB3"
                                "25:02:17\xB3    13\xB3\r\n" +
                                Rule('\xC0', '\xC1', '\xD9', widths));
}

// Hours are neither padded nor carried into days, while minutes and seconds always take two
// digits: 3661 is 1:01:01 and 360000 is 100:00:00.
TEST(CallTotals, ClockTime) {
    const std::pair<std::uint64_t, const char*> cases[] = {{0, "0:00:00"},
                                                           {59, "0:00:59"},
                                                           {3600, "1:00:00"},
                                                           {3661, "1:01:01"},
                                                           {360000, "100:00:00"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(answers::ClockTime(seconds), text);
}

TEST(CallTotals, RandomSourcesAgreeWithAPlainComputation) {
    // A fixed seed gives the same numbers on each run, so a failing round can be repeated.
    std::mt19937 random(1215);
    for (int round = 0; round < 20; ++round) {
        std::vector<std::vector<Call>> sources(1 + random() % 3);
        struct Sum {
            std::uint64_t calls = 0, seconds = 0, pulses = 0;
        };
        // The map keeps its keys in text order, which for A-numbers of equal length is the order
        // expected of the rows.
        std::map<std::string, Sum> expected;
        std::uint64_t left_out = 0;
        // Gives two digits from 00 to below - 1. With 70 for minutes and seconds, the values 60 to
        // 69 turn up as well, and those calls have to be left out of the sums.
        const auto two = [&](unsigned below) {
            const unsigned n = random() % below;
            return std::string(1, static_cast<char>('0' + n / 10)) +
                   static_cast<char>('0' + n % 10);
        };
        for (std::vector<Call>& calls : sources) {
            // Zero is possible and tests a source that holds nothing but fillers.
            const int count = static_cast<int>(random() % 200);
            for (int n = 0; n < count; ++n) {
                // Only 40 A-numbers, 50001000 to 50001039, so that the same one comes back within
                // a source and across sources.
                Call call{"5000" + std::to_string(1000 + random() % 40),
                          two(100) + two(70) + two(70), two(100) + two(100) + two(100),
                          random() % 10 == 0};
                if (random() % 25 == 0) call.pulses[random() % 6] = 'A';
                calls.push_back(call);
                if (call.filler) continue;
                Sum& sum = expected[call.a_number];
                // Counted before the duration and pulses are checked, so an A-number with nothing
                // but unusable calls still gets its row, with sums of zero.
                ++sum.calls;
                const int h = std::stoi(call.duration.substr(0, 2));
                const int m = std::stoi(call.duration.substr(2, 2));
                const int s = std::stoi(call.duration.substr(4, 2));
                // Hours need no check, as all of 00 to 99 are accepted. The duration holds digits
                // only, so a letter can stand in the pulses alone.
                if (m > 59 || s > 59 || call.pulses.find('A') != std::string::npos) {
                    ++left_out;
                    continue;
                }
                sum.seconds += static_cast<std::uint64_t>(h * 3600 + m * 60 + s);
                sum.pulses += std::stoull(call.pulses);
            }
        }
        std::string text = "a-number,calls,seconds,pulses\r\n";
        for (const auto& [a, sum] : expected) {
            text += a + "," + std::to_string(sum.calls) + "," + std::to_string(sum.seconds) + "," +
                    std::to_string(sum.pulses) + "\r\n";
        }
        CallTotals totals = Totals(sources);
        StringLineWriter csv;
        totals.WriteAnswer(csv, OutputShape::kCsvRows);
        ASSERT_EQ(csv.Text(), text) << "round " << round;
        EXPECT_EQ(totals.RecordsLeftOut(), left_out);
    }
}

// The rows read a stretch at a time, and their sums alone, are the stretches of Rows(): at
// either end, one row, none, and into a vector that held more rows before.
TEST(CallTotals, RowsAtAndVisitSumsAreStretchesOfTheRows) {
    std::mt19937 random(37);
    std::vector<Call> calls;
    for (int n = 0; n < 5000; ++n) {
        // Durations run from 000100 to 000159 and pulses from 000100 to 000999, all valid, so no
        // call is left out and the sums differ from row to row.
        calls.push_back({std::to_string(20000000 + random() % 3000),
                         "000" + std::to_string(100 + random() % 60),
                         "000" + std::to_string(100 + random() % 900), random() % 15 == 0});
    }
    CallTotals totals = Totals({calls});
    const std::vector<answers::TotalsRow> rows = totals.Rows();
    ASSERT_EQ(totals.RowCount(), rows.size());
    // Makes sure that the fixed ranges below, which reach up to row 1234, lie within the rows.
    ASSERT_GT(rows.size(), 2000u);
    const std::size_t n = rows.size();
    std::vector<answers::TotalsRow> stretch(n);  // more rows than any stretch: cut down
    // The second number is one past the last row wanted: {n - 1, n} is the last row alone, and {n
    // / 2, n / 2} is empty in the middle of the rows.
    const std::pair<std::size_t, std::size_t> ranges[] = {
        {0, 0}, {0, 1}, {n - 1, n}, {0, n}, {17, 1234}, {n / 2, n / 2}, {999, 1000}};
    for (const auto& [first, last] : ranges) {
        totals.RowsAt(first, last, stretch);
        ASSERT_EQ(stretch.size(), last - first) << first << ".." << last;
        std::vector<std::size_t> places;
        // The place handed to the callback counts from the first of all rows, not from the start
        // of the stretch; the loop below expects the places in ascending order without a gap.
        totals.VisitSums(first, last,
                         [&](std::size_t place, const answers::TotalsTable::Sums& sums) {
                             places.push_back(place);
                             const answers::TotalsRow& row = rows[place];
                             EXPECT_EQ(sums.calls, row.calls) << place;
                             EXPECT_EQ(sums.seconds, row.seconds) << place;
                             EXPECT_EQ(sums.pulses, row.pulses) << place;
                         });
        // Must stop the test when it fails, because the loop below reads places by the index of
        // the stretch.
        ASSERT_EQ(places.size(), last - first) << first << ".." << last;
        for (std::size_t i = 0; i < stretch.size(); ++i) {
            EXPECT_EQ(places[i], first + i);
            const answers::TotalsRow& row = rows[first + i];
            EXPECT_EQ(stretch[i].a_number, row.a_number) << first + i;
            EXPECT_EQ(stretch[i].calls, row.calls) << first + i;
            EXPECT_EQ(stretch[i].seconds, row.seconds) << first + i;
            EXPECT_EQ(stretch[i].pulses, row.pulses) << first + i;
        }
    }
}

// Blocks shared out between the answer and its twin, in runs of random length, give the answer
// of one that took them all: the CSV (with so many A-numbers that it is made in several
// pieces), the table, the rows and the summary line, with A-numbers in both halves and in one
// only; for a twin of Twin(), which shares the table, and for a CallTotals made apart, whose
// sums are added in; the records left out of the sums by either counted.
TEST(CallTotals, ATwinsBlocksCountAsTheAnswersOwn) {
    std::mt19937 random(2027);
    for (const bool apart : {false, true}) {
        // Up to 300000 A-numbers for 180000 records leave many in one half only, while with 30
        // both halves meet all of them and their sums must be added together.
        for (const unsigned numbers : {300000u, 30u}) {
            std::vector<std::vector<Call>> sources(2);
            for (std::vector<Call>& calls : sources) {
                for (int n = 0; n < 90000; ++n) {
                    // Some durations no number: those calls are left out of the sums.
                    calls.push_back({std::to_string(10000000 + random() % numbers),
                                     random() % 25 == 0 ? "0000A0" : "000130",
                                     "000" + std::to_string(100 + random() % 900),
                                     random() % 20 == 0});
                }
            }
            CallTotals whole = Totals(sources);
            CallTotals totals;
            std::unique_ptr<BlockAnswer> twin =
                apart ? std::make_unique<CallTotals>() : totals.Twin();
            ASSERT_NE(twin, nullptr);
            for (std::size_t s = 0; s < sources.size(); ++s) {
                // Both halves are told of each source, as either may get blocks of it. The summary
                // lines compared below must still say two sources, not four.
                totals.BeginSource(s);
                twin->BeginSource(s);
                bool to_twin = false;
                for (std::vector<std::uint8_t>& block : CallBlocks(sources[s])) {
                    // The receiver changes on about one block in three, so runs are some three
                    // blocks long. Each source starts with the answer itself until the first
                    // change.
                    if (random() % 3 == 0) to_twin = !to_twin;
                    (to_twin ? *twin : static_cast<BlockAnswer&>(totals)).AddBlock(block.data());
                }
            }
            // Both halves finish before the join, and the join takes the twin over: the pointer is
            // empty afterwards.
            twin->Finish();
            totals.Finish();
            totals.AddTwin(std::move(twin));
            const std::string label = std::to_string(numbers) + (apart ? " apart" : " twin");
            for (const bool csv : {true, false}) {
                StringLineWriter expected, text;
                whole.WriteAnswer(expected, csv ? OutputShape::kCsvRows : OutputShape::kBoxedTable);
                totals.WriteAnswer(text, csv ? OutputShape::kCsvRows : OutputShape::kBoxedTable);
                ASSERT_EQ(text.Text(), expected.Text()) << label << (csv ? " CSV" : " table");
            }
            // Rows() is written out here in the CSV's form, so that it is held against the answer
            // that took all blocks and not against the joined answer's own CSV.
            std::string rows = "a-number,calls,seconds,pulses\r\n";
            for (const answers::TotalsRow& row : totals.Rows()) {
                rows += row.a_number + "," + std::to_string(row.calls) + "," +
                        std::to_string(row.seconds) + "," + std::to_string(row.pulses) + "\r\n";
            }
            StringLineWriter csv;
            whole.WriteAnswer(csv, OutputShape::kCsvRows);
            ASSERT_EQ(rows, csv.Text()) << label;
            EXPECT_EQ(totals.SummaryLine(), whole.SummaryLine()) << label;
            EXPECT_EQ(totals.RecordsLeftOut(), whole.RecordsLeftOut()) << label;
            // Keeps the comparison above from passing as zero against zero.
            EXPECT_GT(whole.RecordsLeftOut(), 0u) << label;
        }
    }
}

// A byte whose decoded character is `c`: every one of the characters of a cell, by the first
// character of DigitTable ("F" and the high hexadecimal digit of other bytes, "*", "#").
std::uint8_t CellByte(char c) {
    if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(0xF0 + (c - '0'));
    switch (c) {
        case '*':
            return 0x5C;
        case '#':
            return 0x7B;
        case 'F':
            return 0xFA;
        default:  // A to E: the high digit of a byte that is nothing else
            // The high half is the letter's value and the low half is 1: 'C' gives 12 << 4 | 1,
            // which is 0xC1.
            return static_cast<std::uint8_t>((c - 'A' + 10) << 4 | 1);
    }
}

// Tens of thousands of A-numbers of every character, one with sums past 32 bits, against a
// plain computation of both forms and of the summary line: the rows come in many stretches,
// made on several threads.
TEST(CallTotals, ManyANumbersAgreeWithAPlainComputationInBothForms) {
    // In ascending ASCII order, as the map sorts its keys. The first eight, "#*012345", make the
    // A-number of the heavy calls.
    const std::string characters = "#*0123456789ABCDEF";
    std::mt19937 random(4096);
    struct Sum {
        std::uint64_t calls = 0, seconds = 0, pulses = 0;
    };
    std::map<std::string, Sum> expected;
    std::vector<std::vector<std::uint8_t>> blocks;
    std::uint64_t records = 0, left_out = 0, all_seconds = 0, all_pulses = 0;
    // A whole number of blocks, 3000 of 34 records, so the last one needs no filling up.
    for (int n = 0; n < 34 * 3000; ++n) {
        if (n % 34 == 0) blocks.emplace_back(2048, std::uint8_t{0xF0});
        std::uint8_t* record = blocks.back().data() + 8 + n % 34 * 60;
        if (random() % 40 == 0) {
            record[0] = 0xC6;  // a filler record
            continue;
        }
        std::string a_number;
        const bool heavy = n % 8 == 0;  // one number with long calls again and again
        for (int i = 0; i < 8; ++i) {
            a_number += heavy ? characters[static_cast<std::size_t>(i)]
                              : characters[random() % characters.size()];
        }
        // Seconds go up to 61, so about 2 calls in 62 have no valid time. Minutes stay below 60
        // and pulses are always digits, which makes seconds the only reason to leave a call out.
        const unsigned hours = heavy ? 99 : random() % 3, minutes = random() % 60,
                       seconds = random() % 62, pulses = heavy ? 999999 : random() % 1000;
        const std::string duration = std::string(1, static_cast<char>('0' + hours / 10)) +
                                     static_cast<char>('0' + hours % 10) +
                                     static_cast<char>('0' + minutes / 10) +
                                     static_cast<char>('0' + minutes % 10) +
                                     static_cast<char>('0' + seconds / 10) +
                                     static_cast<char>('0' + seconds % 10);
        std::string pulse_digits = std::to_string(pulses);
        // Pads to six digits, 12 to 000012. Pulses never pass 999999, so the count of zeros cannot
        // go below none.
        pulse_digits.insert(0, 6 - pulse_digits.size(), '0');
        for (int i = 0; i < 8; ++i) record[4 + i] = CellByte(a_number[static_cast<std::size_t>(i)]);
        for (int i = 0; i < 6; ++i) {
            record[37 + i] = CellByte(duration[static_cast<std::size_t>(i)]);
            record[43 + i] = CellByte(pulse_digits[static_cast<std::size_t>(i)]);
        }
        ++records;
        Sum& sum = expected[a_number];
        ++sum.calls;
        if (seconds > 59) {
            ++left_out;
            continue;
        }
        const std::uint64_t s = hours * 3600 + minutes * 60 + seconds;
        sum.seconds += s;
        sum.pulses += pulses;
        all_seconds += s;
        all_pulses += pulses;
    }
    CallTotals totals;
    totals.BeginSource(0);
    for (std::vector<std::uint8_t>& block : blocks) totals.AddBlock(block.data());

    std::string csv = "a-number,calls,seconds,pulses\r\n";
    // Starts from the lengths of the titles; a column then grows to its widest cell.
    std::vector<std::size_t> widths{8, 5, 7, 4, 6};
    std::uint64_t most_seconds = 0;
    for (const auto& [a_number, sum] : expected) {
        csv += a_number + "," + std::to_string(sum.calls) + "," + std::to_string(sum.seconds) +
               "," + std::to_string(sum.pulses) + "\r\n";
        widths[1] = std::max(widths[1], std::to_string(sum.calls).size());
        widths[2] = std::max(widths[2], std::to_string(sum.seconds).size());
        widths[4] = std::max(widths[4], std::to_string(sum.pulses).size());
        most_seconds = std::max(most_seconds, sum.seconds);
    }
    // About 12000 valid heavy calls of some 358000 seconds give roughly 4.31 billion, just above
    // the 4.29 billion of 32 bits. Fewer records or shorter heavy calls would soon fail here.
    EXPECT_GT(most_seconds, std::uint64_t{1} << 32);
    // More seconds never give a shorter text, so the largest sum alone decides the width of the
    // TIME column.
    widths[3] = std::max(widths[3], answers::ClockTime(most_seconds).size());
    const auto row = [&](const std::vector<std::string>& cells) {
        std::string text = "\xB3";
        for (std::size_t c = 0; c < cells.size(); ++c) {
            // The widths are already the largest of all cells, so the difference cannot go below
            // zero. Only the A-number stands at the left; numbers are pushed to the right.
            const std::string pad(widths[c] - cells[c].size(), ' ');
            text += (c == 0 ? cells[c] + pad : pad + cells[c]) + "\xB3";
        }
        return text + "\r\n";
    };
    std::string table = Rule('\xDA', '\xC2', '\xBF', widths) +
                        row({"A-NUMBER", "CALLS", "SECONDS", "TIME", "PULSES"}) +
                        Rule('\xC3', '\xC5', '\xB4', widths);
    for (const auto& [a_number, sum] : expected) {
        table += row({a_number, std::to_string(sum.calls), std::to_string(sum.seconds),
                      answers::ClockTime(sum.seconds), std::to_string(sum.pulses)});
    }
    table += Rule('\xC0', '\xC1', '\xD9', widths);

    StringLineWriter csv_out, table_out;
    totals.WriteAnswer(csv_out, OutputShape::kCsvRows);
    totals.WriteAnswer(table_out, OutputShape::kBoxedTable);
    ASSERT_EQ(csv_out.Text(), csv);
    ASSERT_EQ(table_out.Text(), table);
    // The number of records appears twice, as call records and as calls, because each record that
    // is no filler is a call even when left out of the sums.
    EXPECT_EQ(totals.SummaryLine(),
              "1 source, " + std::to_string(records) + " call records, " +
                  std::to_string(expected.size()) + " A-numbers: " + std::to_string(records) +
                  " calls, " + std::to_string(all_seconds) + " seconds (" +
                  answers::ClockTime(all_seconds) + "), " + std::to_string(all_pulses) +
                  " pulses; " + std::to_string(left_out) + " records left out of the sums");
}

}  // namespace
