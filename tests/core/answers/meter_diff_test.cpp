// 803's --diff of two meter readings, against a hand-worked reading for every note and against
// plain computations of its own on random readings: the CSV, the table, the summary and the
// counts.
#include "answers/meter_diff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "common/string_line_writer.h"
#include "support/answer_rule.h"

namespace {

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
    answer.WriteAnswer(out, csv ? OutputShape::kCsvRows : OutputShape::kBoxedTable);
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

// The rows of numbers that hold other characters among numbers of seven digits: a letter, a
// byte without a character ("?") and the vertical line sort above every digit, in the order of
// their CSV texts; the rows lie in the order of the texts wherever they fall.
TEST(MeterDiff, NumbersWithOtherCharactersSortAmongTheDigits) {
    const std::vector<std::string> numbers = {"?000000", "9999999", "10000|0", "1000010",
                                              "100000A", "1000009", "0000000", "00000?0",
                                              "0000009", "T999999", "A000000"};
    std::vector<std::string> entries;
    for (const std::string& number : numbers) entries.push_back(number + "|00000001");
    MeterDiff diff = Diff(entries, entries);
    // The line in UTF-8, then "0" (0x30).
    const char* const in_order[] = {"0000000", "0000009", "00000?0",
                                    "1000009", "100000A", "1000010",
                                    "10000\xE2\x94\x82\x30", "9999999", "?000000",
                                    "A000000", "T999999"};
    std::string text = "number,old,new,difference,note\r\n";
    for (const char* number : in_order) {
        text += std::string(number) + ",00000001,00000001,0,\r\n";
    }
    EXPECT_EQ(Csv(diff), text);
}

// A plain computation of the rules on entries written as texts: the CSV or the table, the
// summary line and the counts of plain and wrapped rows.
struct Plain {
    std::string csv, table, summary;
    std::uint64_t plain = 0, wrapped = 0;
};

Plain PlainDiff(const std::vector<std::string>& old_entries,
                const std::vector<std::string>& new_entries) {
    // A character of the texts: no character for "?" and " ", the line for "|".
    const auto csv_text = [](char c) -> std::string {
        if (c == '|') return "\xE2\x94\x82";
        if (c == ' ' || c == '?') return "?";
        return std::string(1, c);
    };
    const auto table_text = [](char c) -> char {
        if (c == '|') return '\xB3';
        return c == ' ' ? '?' : c;
    };
    struct Listing {
        std::string csv, table;  // the counter's texts
        bool repeated = false;
    };
    struct Number {
        std::string table;  // the number's text in the table
        std::map<int, Listing> readings;
    };
    std::map<std::string, Number> numbers;  // by the number's CSV text
    const std::vector<std::string>* readings[] = {&old_entries, &new_entries};
    for (int r = 0; r < 2; ++r) {
        for (const std::string& entry : *readings[r]) {
            if (std::all_of(entry.begin(), entry.end(),
                            [](char c) { return c == ' ' || c == '?'; })) {
                continue;
            }
            std::string csv, table, counter_csv, counter_table;
            for (std::size_t i = 0; i < 7; ++i) {
                csv += csv_text(entry[i]);
                table += table_text(entry[i]);
            }
            for (std::size_t i = 8; i < 16; ++i) {
                counter_csv += csv_text(entry[i]);
                counter_table += table_text(entry[i]);
            }
            Number& number = numbers[csv];
            number.table = table;
            const auto [at, made] = number.readings.emplace(r, Listing{counter_csv, counter_table});
            if (!made) at->second.repeated = true;
        }
    }
    struct Line {
        std::string cells[5];  // the table's
        std::string csv;
    };
    std::vector<Line> lines;
    std::uint64_t sum = 0, counts[5] = {0, 0, 0, 0, 0};
    Plain plain;
    const auto readable = [](const std::string& counter) {
        return counter.size() == 8 && std::all_of(counter.begin(), counter.end(),
                                                  [](char c) { return c >= '0' && c <= '9'; });
    };
    for (const auto& [csv, number] : numbers) {
        const auto o = number.readings.find(0);
        const auto w = number.readings.find(1);
        const bool has_old = o != number.readings.end(), has_new = w != number.readings.end();
        std::string note, difference;
        if (!has_old) {
            note = "new";
            ++counts[1];
        } else if (!has_new) {
            note = "gone";
            ++counts[2];
        } else if (!readable(o->second.csv) || !readable(w->second.csv)) {
            note = "not a number";
            ++counts[3];
        } else {
            long long value = std::stoll(w->second.csv) - std::stoll(o->second.csv);
            if (value < 0) {
                value += 100000000;
                note = "wrapped";
                ++counts[0];
                ++plain.wrapped;
            } else {
                ++plain.plain;
            }
            sum += static_cast<std::uint64_t>(value);
            difference = std::to_string(value);
        }
        if ((has_old && o->second.repeated) || (has_new && w->second.repeated)) {
            note += note.empty() ? "repeated" : "; repeated";
            ++counts[4];
        }
        Line line;
        line.csv = csv + "," + (has_old ? o->second.csv : "") + "," +
                   (has_new ? w->second.csv : "") + "," + difference + "," + note + "\r\n";
        line.cells[0] = number.table;
        line.cells[1] = has_old ? o->second.table : "";
        line.cells[2] = has_new ? w->second.table : "";
        line.cells[3] = difference;
        line.cells[4] = note;
        lines.push_back(line);
    }
    const char* headings[] = {"NUMBER", "OLD", "NEW", "DIFFERENCE", "NOTE"};
    std::vector<std::size_t> widths;
    for (std::size_t c = 0; c < 5; ++c) {
        std::size_t width = std::string(headings[c]).size();
        for (const Line& line : lines) width = std::max(width, line.cells[c].size());
        widths.push_back(width);
    }
    const auto row = [&](const std::string* cells) {
        std::string text = "\xB3";
        for (std::size_t c = 0; c < 5; ++c) {
            const std::string pad(widths[c] - cells[c].size(), ' ');
            text += (c == 3 ? pad + cells[c] : cells[c] + pad) + "\xB3";
        }
        return text + "\r\n";
    };
    const std::string heading_cells[5] = {headings[0], headings[1], headings[2], headings[3],
                                          headings[4]};
    plain.csv = "number,old,new,difference,note\r\n";
    plain.table = Rule('\xDA', '\xC2', '\xBF', widths) + row(heading_cells) +
                  Rule('\xC3', '\xC5', '\xB4', widths);
    for (const Line& line : lines) {
        plain.csv += line.csv;
        plain.table += row(line.cells);
    }
    plain.table += Rule('\xC0', '\xC1', '\xD9', widths);
    plain.summary = std::to_string(lines.size()) + (lines.size() == 1 ? " number" : " numbers") +
                    " compared, differences " + std::to_string(sum) + " in all; " +
                    std::to_string(counts[0]) + " wrapped, " + std::to_string(counts[1]) +
                    " new, " + std::to_string(counts[2]) + " gone, " +
                    std::to_string(counts[3]) + " not a number, " + std::to_string(counts[4]) +
                    " repeated";
    return plain;
}

// Random readings of every kind of entry against the plain computation: numbers spread over all
// seven digits and crowded into a few, numbers that hold letters, bytes without a character or
// the vertical line anywhere, counters that are no number, numbers listed again in one reading,
// empty slots; numbers in one reading only. Each reading is tens of thousands of entries, so
// that the rows are made in many pieces on two threads.
TEST(MeterDiff, RandomReadingsOfEveryKindAgreeWithAPlainComputation) {
    std::mt19937 random(20260104);
    const std::string others = "ADEFORT|? ";
    for (int round = 0; round < 4; ++round) {
        const auto digits = [&](std::size_t count) {
            std::string text;
            for (std::size_t i = 0; i < count; ++i) text += static_cast<char>('0' + random() % 10);
            return text;
        };
        const auto number = [&]() {
            std::string text = random() % 4 == 0 ? "30000" + digits(2) : digits(7);
            if (random() % 10 == 0) {
                for (unsigned n = 1 + random() % 2; n-- > 0;) {
                    text[random() % 7] = others[random() % others.size()];
                }
            }
            return text;
        };
        const auto counter = [&]() {
            std::string text = digits(8);
            if (random() % 12 == 0) text[random() % 8] = others[random() % others.size()];
            return text;
        };
        std::vector<std::string> readings[2];
        const int entries = round == 0 ? 300 : 30000;
        for (int e = 0; e < entries; ++e) {
            const unsigned kind = random() % 20;
            std::string entry;
            if (kind == 0) {
                entry = std::string(16, random() % 2 == 0 ? ' ' : '?');  // an empty slot
            } else if (kind == 1 && !readings[0].empty()) {
                entry = readings[0][random() % readings[0].size()].substr(0, 8) + counter();
            } else {
                entry = number() + "|" + counter();
            }
            readings[0].push_back(entry);
        }
        // NEW: most of OLD's numbers with counters moved on, some new ones, some gone.
        for (const std::string& old_entry : readings[0]) {
            if (random() % 15 == 0) continue;
            readings[1].push_back(random() % 12 == 0 ? number() + "|" + counter()
                                                      : old_entry.substr(0, 8) + counter());
        }
        std::shuffle(readings[1].begin(), readings[1].end(), random);
        const Plain plain = PlainDiff(readings[0], readings[1]);
        MeterDiff diff = Diff(readings[0], readings[1]);
        ASSERT_EQ(Csv(diff), plain.csv) << "round " << round;
        ASSERT_EQ(Csv(diff, false), plain.table) << "round " << round;
        // The rows as the answer hands them out, joined as the CSV's lines.
        std::string rows = "number,old,new,difference,note\r\n";
        for (const answers::DiffRow& row : diff.Rows()) {
            rows += row.number + "," + row.old_counter + "," + row.new_counter + "," +
                    (row.difference ? std::to_string(*row.difference) : "") + "," + row.Note() +
                    "\r\n";
        }
        ASSERT_EQ(rows, plain.csv) << "round " << round;
        EXPECT_EQ(diff.SummaryLine(), plain.summary);
        EXPECT_EQ(diff.Counts().plain, plain.plain);
        EXPECT_EQ(diff.Counts().wrapped, plain.wrapped);
    }
}

// Readings where one is empty or every number has another character: every row new or gone,
// and a table with no OLD or no NEW cell keeps those columns at their headings' width.
TEST(MeterDiff, OneSidedReadingsAgreeWithThePlainComputation) {
    const std::vector<std::vector<std::string>> cases[] = {
        {{}, {}},
        {{"1234567|00000001", "1234567|00000002"}, {}},
        {{}, {"A234567|00000001", "?      |        "}},
        {{"        |       "}, {"AAAAAAA|A       "}},
    };
    for (const auto& readings : cases) {
        const Plain plain = PlainDiff(readings[0], readings[1]);
        MeterDiff diff = Diff(readings[0], readings[1]);
        EXPECT_EQ(Csv(diff), plain.csv);
        EXPECT_EQ(Csv(diff, false), plain.table);
        EXPECT_EQ(diff.SummaryLine(), plain.summary);
    }
}

}  // namespace
