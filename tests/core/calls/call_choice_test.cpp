// The call records that a choice keeps, decided on the bytes as read: the A-number and the
// DATE cell as the table decodes them, filler records blank whatever they hold.
#include "calls/call_choice.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "calls/call_converter.h"
#include "calls/digit_table.h"
#include "support/test_support.h"

namespace {

using testing_support::kExampleCall;  // A-number 37004815, DATE 0315

std::vector<std::uint8_t> Block(const std::vector<std::string>& records) {
    std::vector<std::uint8_t> block(calls::kBlockSize, 0xFF);  // filler records
    for (std::size_t n = 0; n < records.size(); ++n) {
        std::copy(records[n].begin(), records[n].end(), block.begin() + 8 + 60 * n);
    }
    return block;
}

TEST(CallChoice, MarksByANumberAndDayAndBlanksAsFiller) {
    std::string other_day = kExampleCall;
    other_day[30] = '\xF6';  // 0316
    std::string odd_number = kExampleCall;
    odd_number[11] = '\xC1';  // 3700481C: the cell as the table shows it
    std::string filler = kExampleCall;
    filler[0] = '\xC6';
    std::vector<std::uint8_t> block = Block({kExampleCall, other_day, odd_number, filler});
    RecordChoice choice;
    choice.AddNumber("3700481*");
    choice.SetDates("0301", "0315");
    const calls::CallChoice calls_choice(choice);
    RecordMark marks[calls::kRecordsPerBlock];
    calls_choice.Mark(block.data(), marks);
    EXPECT_EQ(marks[0], RecordMark::kChosen);
    EXPECT_EQ(marks[1], RecordMark::kNotChosen);
    EXPECT_EQ(marks[2], RecordMark::kChosen);
    EXPECT_EQ(marks[3], RecordMark::kBlank);
    EXPECT_EQ(marks[33], RecordMark::kBlank);
    RecordChoice whole;
    whole.AddNumber("3700481C");
    calls::CallChoice(whole).Mark(block.data(), marks);
    EXPECT_EQ(marks[0], RecordMark::kNotChosen);
    EXPECT_EQ(marks[2], RecordMark::kChosen);
    calls_choice.Blank(block.data(), 1);
    calls_choice.Mark(block.data(), marks);
    EXPECT_EQ(marks[1], RecordMark::kBlank);
    EXPECT_EQ(block[8 + 60], 0xC6);
    EXPECT_EQ(block[8 + 61], 0xF0);  // nothing else changed
}

// The marks of random records against a plain decoding of their cells: A-numbers whose bytes
// decode to the characters of the numbers chosen, at the place of each and elsewhere, for
// whole numbers, prefixes, several numbers and a period; none chosen that should not be, none
// left out that should be.
TEST(CallChoice, MarksAgreeWithThePlainDecodingOfTheCells) {
    calls::InitCallConverter();
    std::mt19937 random(803);
    // Bytes of each character a cell may hold, from the table itself.
    std::map<char, std::vector<std::uint8_t>> bytes_of;
    for (std::size_t b = 0; b < 256; ++b)
        bytes_of[calls::DigitTable[b].chars[0]].push_back(static_cast<std::uint8_t>(b));
    const auto byte_of = [&](char c) {
        const std::vector<std::uint8_t>& bytes = bytes_of.at(c);
        return bytes[random() % bytes.size()];
    };
    const std::vector<std::vector<std::string>> choices = {
        {"37004815"}, {"3700*"}, {"37004815", "37104816", "9*"}, {"*"}, {"3700481"}};
    for (const std::vector<std::string>& numbers : choices) {
        for (const bool dates : {false, true}) {
            RecordChoice choice;
            for (const std::string& number : numbers) choice.AddNumber(number);
            if (dates) choice.SetDates("0310", "0320");
            const calls::CallChoice calls_choice(choice);
            std::map<RecordMark, int> seen;
            for (int round = 0; round < 300; ++round) {
                std::vector<std::uint8_t> block(calls::kBlockSize);
                for (std::uint8_t& byte : block) byte = static_cast<std::uint8_t>(random());
                for (std::size_t n = 0; n < calls::kRecordsPerBlock; ++n) {
                    std::uint8_t* record = block.data() + 8 + 60 * n;
                    // Most A-numbers one of the numbers with a character or two changed.
                    std::string cell = numbers[random() % numbers.size()];
                    if (!cell.empty() && cell.back() == '*') cell.pop_back();
                    while (cell.size() < 8) cell.push_back(static_cast<char>('0' + random() % 10));
                    for (int change = static_cast<int>(random() % 3); change > 0; --change)
                        cell[random() % 8] = "0123456789#*"[random() % 12];
                    for (std::size_t i = 0; i < 8; ++i) record[4 + i] = byte_of(cell[i]);
                    const std::string day = "03" + std::to_string(10 + random() % 20);
                    for (std::size_t i = 0; i < 4; ++i) record[27 + i] = byte_of(day[i]);
                    if (random() % 5 == 0) record[0] = byte_of('F');
                }
                RecordMark marks[calls::kRecordsPerBlock];
                calls_choice.Mark(block.data(), marks);
                for (std::size_t n = 0; n < calls::kRecordsPerBlock; ++n) {
                    const std::uint8_t* record = block.data() + 8 + 60 * n;
                    std::string number, date;
                    for (std::size_t i = 0; i < 8; ++i)
                        number.push_back(calls::DigitTable[record[4 + i]].chars[0]);
                    for (std::size_t i = 0; i < 4; ++i)
                        date.push_back(calls::DigitTable[record[27 + i]].chars[0]);
                    const RecordMark expected =
                        calls::DigitTable[record[0]].chars[0] == 'F' ? RecordMark::kBlank
                        : choice.NumberChosen(number) && choice.DateChosen(date)
                            ? RecordMark::kChosen
                            : RecordMark::kNotChosen;
                    ASSERT_EQ(marks[n], expected) << numbers[0] << " " << number << " " << date;
                    ++seen[expected];
                }
            }
            // Records of each kind met, so that the comparison says something: none chosen of
            // a whole number shorter than the cell, every call of "*" without a period.
            if (numbers[0] == "3700481") {
                EXPECT_EQ(seen[RecordMark::kChosen], 0);
            } else {
                EXPECT_GT(seen[RecordMark::kChosen], 100) << numbers[0];
            }
            EXPECT_GT(seen[RecordMark::kBlank], 100) << numbers[0];
            if (numbers[0] != "*" || dates) {
                EXPECT_GT(seen[RecordMark::kNotChosen], 100) << numbers[0];
            }
        }
    }
}

}  // namespace
