// The call records that a choice keeps, decided on the bytes as read: the A-number and the
// DATE cell as the table decodes them, filler records blank whatever they hold.
#include "calls/call_choice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calls/call_converter.h"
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

}  // namespace
