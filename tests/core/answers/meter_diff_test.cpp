// 803's --diff of two meter readings, against a hand-worked reading for every note and against
// a plain computation of its own on random readings.
#include "answers/meter_diff.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "common/string_line_writer.h"
#include "support/answer_rule.h"

namespace {

using answers::DiffRow;
using answers::MeterDiff;
using testing_support::Rule;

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

// Readings given the wrong way round: more rows of two readable counters wrapped than not.
// Rows without a difference (new, gone, not a number) count neither way; an unchanged counter
// and a repeated number with a difference count as what their difference is.
TEST(MeterDiff, MostCountersDownLookSwapped) {
    const struct {
        const char* what;
        std::vector<std::string> old_entries, new_entries;
        bool swapped;
    } cases[] = {
        {"every counter up",
         {"1000001|00000100", "1000002|00000200"},
         {"1000001|00000150", "1000002|00000250"},
         false},
        {"every counter down",
         {"1000001|00000150", "1000002|00000250"},
         {"1000001|00000100", "1000002|00000200"},
         true},
        {"as many down as up",
         {"1000001|00000150", "1000002|00000200"},
         {"1000001|00000100", "1000002|00000250"},
         false},
        {"one real wrap among unchanged",
         {"1000001|99999990", "1000002|00000200", "1000003|1"},
         {"1000001|00000005", "1000002|00000200", "1000003|00000001"},
         false},
        {"two down, one up, the rest without a difference",
         {"1000001|00000150", "1000002|00000250", "1000003|00000001", "1000004|0000A001",
          "1000005|00000001"},
         {"1000001|00000100", "1000002|00000200", "1000003|00000009", "1000004|00000001",
          "1000006|00000001"},
         true},
        {"a wrap that is repeated counts as down",
         {"1000001|00000150", "1000002|00000150", "1000003|00000001"},
         {"1000001|00000100", "1000001|00000900", "1000002|00000100", "1000003|00000002"},
         true},
        {"nothing to compare", {"1000001|00000100"}, {"1000002|00000100"}, false},
    };
    for (const auto& c : cases) {
        MeterDiff diff = Diff(c.old_entries, c.new_entries);
        const char* why = diff.WhySwapped();
        if (c.swapped) {
            ASSERT_NE(why, nullptr) << c.what;
            EXPECT_STREQ(why, "most counters went down") << c.what;
        } else {
            EXPECT_EQ(why, nullptr) << c.what;
        }
    }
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

}  // namespace
