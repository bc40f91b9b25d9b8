// The answers over whole sources: 803 --diff of two meter readings and 800 --totals of call
// records, against hand-worked readings for every note and rule and against a plain
// computation of their own on random readings.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "answers/answer_table.h"
#include "answers/call_totals.h"
#include "answers/meter_diff.h"
#include "answers/totals_table.h"
#include "common/string_line_writer.h"

namespace {

using answers::CallTotals;
using answers::DiffRow;
using answers::MeterDiff;
using answers::TotalsRow;

// EBCDIC bytes of a text: digits and "ADEFORT" as the meter table reads them, "|" the vertical
// line, "?" a byte without a character (0x00), " " an EBCDIC blank (no character either).
std::uint8_t MeterByte(char c) {
    if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(0xF0 + (c - '0'));
    switch (c) {
        case 'A':
            return 0xC1;
        case 'D':
            return 0xC4;
        case 'E':
            return 0xC5;
        case 'F':
            return 0xC6;
        case 'O':
            return 0xD6;
        case 'R':
            return 0xD9;
        case 'T':
            return 0xE3;
        case '|':
            return 0xEA;
        case ' ':
            return 0x40;
        default:
            return 0x00;
    }
}

// Meter blocks of 100 entries each from "NNNNNNN|CCCCCCCC" texts; the last block filled up
// with empty slots.
std::vector<std::vector<std::uint8_t>> MeterBlocks(const std::vector<std::string>& entries) {
    std::vector<std::vector<std::uint8_t>> blocks;
    for (std::size_t e = 0; e < entries.size() || blocks.empty(); ++e) {
        if (e % 100 == 0) blocks.emplace_back(1600, std::uint8_t{0x40});
        if (e >= entries.size()) break;
        for (std::size_t j = 0; j < 16; ++j) {
            blocks.back()[e % 100 * 16 + j] =
                MeterByte(j < entries[e].size() ? entries[e][j] : ' ');
        }
    }
    return blocks;
}

MeterDiff Diff(const std::vector<std::string>& old_entries,
               const std::vector<std::string>& new_entries) {
    MeterDiff diff;
    const std::vector<std::string>* readings[] = {&old_entries, &new_entries};
    for (std::size_t r = 0; r < 2; ++r) {
        diff.BeginSource(r);
        for (std::vector<std::uint8_t>& block : MeterBlocks(*readings[r]))
            diff.AddBlock(block.data());
    }
    return diff;
}

std::string Csv(BlockAnswer& answer, bool csv = true) {
    StringLineWriter out;
    answer.WriteAnswer(out, csv);
    return out.Text();
}

TEST(MeterDiff, EveryNoteOnAHandWorkedReading) {
    MeterDiff diff = Diff(
        {
            "1000001|00000100",  // counted on: 250
            "1000002|99999990",  // went round: 99999990 -> 00000015 is 25
            "1000003|00000007",  // gone
            "1000005|0000A012",  // not a number in OLD
            "1000006|00000010",  // repeated in OLD: the first one counts
            "1000006|00000500",
            "1000007|00000001",  // unchanged
            "                ",  // an empty slot: no byte has a character
            "????????????????",  // another empty slot
            "10?0008|00000001",  // a number with a byte without a character
        },
        {
            "1000007|00000001", "1000001|00000350", "1000002|00000015",
            "1000004|00000042",  // new
            "1000005|00000012", "1000006|00000030",
            "10?0008|0000 003",  // not a number in NEW
        });
    EXPECT_EQ(Csv(diff),
              "number,old,new,difference,note\r\n"
              "1000001,00000100,00000350,250,\r\n"
              "1000002,99999990,00000015,25,wrapped\r\n"
              "1000003,00000007,,,gone\r\n"
              "1000004,,00000042,,new\r\n"
              "1000005,0000A012,00000012,,not a number\r\n"
              "1000006,00000010,00000030,20,repeated\r\n"
              "1000007,00000001,00000001,0,\r\n"
              "10?0008,00000001,0000?003,,not a number\r\n");
    EXPECT_EQ(diff.SummaryLine(),
              "8 numbers compared, differences 295 in all; 1 wrapped, 1 new, 1 gone, 2 not a "
              "number, 1 repeated");
}

TEST(MeterDiff, NotesOfOneRowAreJoinedAndTheVerticalLineIsShownInTheCsvInUtf8) {
    // Only the first 16 characters make an entry: number "1|00000", counter "01|99999".
    MeterDiff diff = Diff({"1|00000001|99999999", "1|00000001|00000000"}, {"1|00000001|00000003"});
    EXPECT_EQ(Csv(diff),
              "number,old,new,difference,note\r\n"
              "1\xE2\x94\x82"
              "00000,01\xE2\x94\x82"
              "99999,01\xE2\x94\x82"
              "00000,,not a number; repeated\r\n");
}

TEST(MeterDiff, WrapsAndRepeatsTogether) {
    MeterDiff diff = Diff({"2000000|99999999"}, {"2000000|00000000", "2000000|00000005"});
    EXPECT_EQ(Csv(diff),
              "number,old,new,difference,note\r\n"
              "2000000,99999999,00000000,1,wrapped; repeated\r\n");
}

// A frame line of the boxed table for columns of these widths.
std::string Rule(char left, char junction, char right, const std::vector<std::size_t>& widths) {
    std::string line(1, left);
    for (std::size_t c = 0; c < widths.size(); ++c) {
        line.append(widths[c], '\xC4');
        line.push_back(c + 1 < widths.size() ? junction : right);
    }
    return line + "\r\n";
}

TEST(MeterDiff, TableFormHasBoxBytesAndTheVerticalLineAsOneByte) {
    // "1234567" comes before "12|4567" as text: the line's UTF-8 bytes are above the digits.
    MeterDiff diff = Diff({"1234567|00012805", "12|4567|00000001"}, {"1234567|00012905"});
    const std::vector<std::size_t> widths{7, 8, 8, 10, 4};
    EXPECT_EQ(Csv(diff, false), Rule('\xDA', '\xC2', '\xBF', widths) +
                                    "\xB3NUMBER \xB3OLD     \xB3NEW     \xB3"
                                    "DIFFERENCE\xB3NOTE\xB3\r\n" +
                                    Rule('\xC3', '\xC5', '\xB4', widths) +
                                    "\xB3"
                                    "1234567\xB3"
                                    "00012805\xB3"
                                    "00012905\xB3       100\xB3    \xB3\r\n"
                                    "\xB3"
                                    "12\xB3"
                                    "4567\xB3"
                                    "00000001\xB3        \xB3          \xB3gone\xB3\r\n" +
                                    Rule('\xC0', '\xC1', '\xD9', widths));
}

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
    bool filler = false;
};

// Call-record blocks of 34 records each; the last block filled up with filler records.
std::vector<std::vector<std::uint8_t>> CallBlocks(const std::vector<Call>& calls) {
    std::vector<std::vector<std::uint8_t>> blocks;
    for (std::size_t n = 0; n < calls.size() || n % 34 != 0 || blocks.empty(); ++n) {
        if (n % 34 == 0) blocks.emplace_back(2048, std::uint8_t{0});
        std::uint8_t* record = blocks.back().data() + 8 + n % 34 * 60;
        if (n >= calls.size() || calls[n].filler) {
            record[0] = 0xC6;
            continue;
        }
        const Call& call = calls[n];
        const std::string text = "2001" + call.a_number + "810495123456789" + "0315" + "140739" +
                                 call.duration + call.pulses + "03" + "11" + "0" + "1";
        EXPECT_EQ(text.size(), 55u);
        for (std::size_t i = 0; i < text.size(); ++i) record[i] = CallByte(text[i]);
    }
    return blocks;
}

CallTotals Totals(const std::vector<std::vector<Call>>& sources) {
    CallTotals totals;
    for (std::size_t s = 0; s < sources.size(); ++s) {
        totals.BeginSource(s);
        for (std::vector<std::uint8_t>& block : CallBlocks(sources[s]))
            totals.AddBlock(block.data());
    }
    return totals;
}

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
    totals.WriteAnswer(csv, true);
    EXPECT_EQ(csv.Text(),
              "a-number,calls,seconds,pulses\r\n"
              "10000000,1,86399,999999\r\n"
              "20000000,3,59,1\r\n"
              "37004815,4,3737,112\r\n");
    EXPECT_EQ(totals.RecordsLeftOut(), 4u);
    EXPECT_EQ(totals.SummaryLine(),
              "2 sources, 8 call records, 3 A-numbers: 8 calls, 90195 seconds (25:03:15), "
              "1000112 pulses; 4 records left out of the sums");
}

TEST(CallTotals, TableShowsTheTimeAsHoursMinutesSeconds) {
    CallTotals totals = Totals({{{"37004815", "000217", "000012"},
                                 {"37004815", "250000",
                                  "0"
                                  "00001"}}});
    StringLineWriter table;
    totals.WriteAnswer(table, false);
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

TEST(CallTotals, ClockTime) {
    const std::pair<std::uint64_t, const char*> cases[] = {{0, "0:00:00"},
                                                           {59, "0:00:59"},
                                                           {3600, "1:00:00"},
                                                           {3661, "1:01:01"},
                                                           {360000, "100:00:00"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(answers::ClockTime(seconds), text);
}

TEST(AnswerTable, CsvQuotesAFieldOnlyWhenItMustBe) {
    EXPECT_EQ(answers::CsvField("1000001"), "1000001");
    EXPECT_EQ(answers::CsvField("a,b"), "\"a,b\"");
    EXPECT_EQ(answers::CsvField("say \"x\""), "\"say \"\"x\"\"\"");
}

// Random readings against a plain computation of the rules written out here.
TEST(MeterDiff, RandomReadingsAgreeWithAPlainComputation) {
    std::mt19937 random(20261215);
    for (int round = 0; round < 20; ++round) {
        std::vector<std::string> readings[2];
        const auto number = [&] { return "30000" + std::to_string(10 + random() % 60); };
        const auto counter = [&] {
            std::string text = std::to_string(random() % 100000000);
            text.insert(0, 8 - text.size(), '0');
            if (random() % 15 == 0) text[random() % 8] = 'A';
            return text;
        };
        for (auto& reading : readings) {
            const int entries = static_cast<int>(random() % 250);
            for (int e = 0; e < entries; ++e) {
                reading.push_back(random() % 20 == 0 ? std::string(16, ' ')
                                                     : number() + "|" + counter());
            }
        }
        // The plain computation: the first counter of each number in each reading.
        std::map<std::string, std::string> first[2];
        std::map<std::string, bool> repeated;
        for (int r = 0; r < 2; ++r) {
            for (const std::string& entry : readings[r]) {
                if (entry == std::string(16, ' ')) continue;
                const std::string n = entry.substr(0, 7);
                if (!first[r].emplace(n, entry.substr(8)).second) repeated[n] = true;
            }
        }
        std::map<std::string, std::string> expected;
        for (int r = 0; r < 2; ++r) {
            for (const auto& [n, c] : first[r]) {
                const auto o = first[0].find(n);
                const auto w = first[1].find(n);
                std::string line = n + "," + (o != first[0].end() ? o->second : "") + "," +
                                   (w != first[1].end() ? w->second : "") + ",";
                std::string note;
                if (o == first[0].end()) {
                    note = "new";
                } else if (w == first[1].end()) {
                    note = "gone";
                } else if (o->second.find('A') != std::string::npos ||
                           w->second.find('A') != std::string::npos) {
                    note = "not a number";
                } else {
                    const long long difference = std::stoll(w->second) - std::stoll(o->second);
                    line += std::to_string(difference < 0 ? difference + 100000000 : difference);
                    if (difference < 0) note = "wrapped";
                }
                if (repeated[n]) note += note.empty() ? "repeated" : "; repeated";
                expected[n] = line + "," + note + "\r\n";
            }
        }
        std::string text = "number,old,new,difference,note\r\n";
        for (const auto& [n, line] : expected) text += line;
        MeterDiff diff = Diff(readings[0], readings[1]);
        ASSERT_EQ(Csv(diff), text) << "round " << round;
    }
}

TEST(CallTotals, RandomSourcesAgreeWithAPlainComputation) {
    std::mt19937 random(1215);
    for (int round = 0; round < 20; ++round) {
        std::vector<std::vector<Call>> sources(1 + random() % 3);
        struct Sum {
            std::uint64_t calls = 0, seconds = 0, pulses = 0;
        };
        std::map<std::string, Sum> expected;
        std::uint64_t left_out = 0;
        const auto two = [&](unsigned below) {
            const unsigned n = random() % below;
            return std::string(1, static_cast<char>('0' + n / 10)) +
                   static_cast<char>('0' + n % 10);
        };
        for (std::vector<Call>& calls : sources) {
            const int count = static_cast<int>(random() % 200);
            for (int n = 0; n < count; ++n) {
                Call call{"5000" + std::to_string(1000 + random() % 40),
                          two(100) + two(70) + two(70), two(100) + two(100) + two(100),
                          random() % 10 == 0};
                if (random() % 25 == 0) call.pulses[random() % 6] = 'A';
                calls.push_back(call);
                if (call.filler) continue;
                Sum& sum = expected[call.a_number];
                ++sum.calls;
                const int h = std::stoi(call.duration.substr(0, 2));
                const int m = std::stoi(call.duration.substr(2, 2));
                const int s = std::stoi(call.duration.substr(4, 2));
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
        totals.WriteAnswer(csv, true);
        ASSERT_EQ(csv.Text(), text) << "round " << round;
        EXPECT_EQ(totals.RecordsLeftOut(), left_out);
    }
}

// Enough keys for the parts to grow many times, for two chunks of sums and for the radix sort
// (small tables are sorted otherwise): keys spread over the whole range and keys crowded into a
// narrow one, as an exchange's numbers are, each several times, against a map.
TEST(TotalsTable, ManyKeysComeOutInOrderWithTheirSums) {
    std::mt19937_64 random(2026);
    for (const std::uint64_t range : {answers::TotalsTable::kKeyLimit, std::uint64_t{30000}}) {
        answers::TotalsTable table;
        std::map<std::uint64_t, std::uint64_t> expected, calls;
        for (int n = 0; n < 150000; ++n) {  // more keys than one chunk of sums holds
            std::uint64_t key = random() % range;
            if (range != answers::TotalsTable::kKeyLimit) key += 37004815;
            if (n % 7 == 0) key = answers::TotalsTable::kKeyLimit - 1 - n % 3;  // the highest
            const std::uint32_t seconds = static_cast<std::uint32_t>(random() % 1000);
            const bool summed = n % 5 != 0;  // a call left out of the sums
            table.Add(key, seconds, 2 * seconds, summed);
            ++calls[key];
            if (summed) expected[key] += seconds;
        }
        ASSERT_EQ(table.Size(), calls.size());
        std::vector<std::uint64_t> keys;
        table.ForEachInOrder([&](std::uint64_t key, const answers::TotalsTable::Sums& sums) {
            keys.push_back(key);
            ASSERT_EQ(sums.calls, calls[key]) << key;
            ASSERT_EQ(sums.seconds, expected[key]) << key;
            ASSERT_EQ(sums.pulses, 2 * expected[key]) << key;
        });
        std::vector<std::uint64_t> expected_keys;
        for (const auto& [key, count] : calls) expected_keys.push_back(key);
        EXPECT_EQ(keys, expected_keys);
    }
}

}  // namespace
