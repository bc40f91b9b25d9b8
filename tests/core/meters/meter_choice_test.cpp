// The meter entries that a choice keeps, by their number as the listing shows it; an entry
// without a character is an empty slot, and Blank makes one.
#include "meters/meter_choice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "meters/meter_converter.h"
#include "support/test_support.h"

namespace {

using testing_support::kExampleEntry;  // 1234567│00012805

TEST(MeterChoice, MarksByNumberAndBlanksAsEmptySlot) {
    std::vector<std::uint8_t> block(meters::kBlockSize, 0x40);  // no character: empty slots
    std::string other = kExampleEntry;
    other[6] = '\xF8';  // 1234568
    for (std::size_t k = 0; k < 3; ++k) {
        const std::string& entry = k == 1 ? other : kExampleEntry;
        std::copy(entry.begin(), entry.end(), block.begin() + 16 * k);
    }
    block[16 * 3 + 9] = 0xF1;  // one character in the counter: no empty slot
    RecordChoice choice;
    choice.AddNumber("1234567");
    const meters::MeterChoice meter_choice(choice);
    RecordMark marks[meters::kEntriesPerBlock];
    meter_choice.Mark(block.data(), marks);
    EXPECT_EQ(marks[0], RecordMark::kChosen);
    EXPECT_EQ(marks[1], RecordMark::kNotChosen);
    EXPECT_EQ(marks[2], RecordMark::kChosen);
    EXPECT_EQ(marks[3], RecordMark::kNotChosen);
    EXPECT_EQ(marks[4], RecordMark::kBlank);
    meter_choice.Blank(block.data(), 1);
    meter_choice.Mark(block.data(), marks);
    EXPECT_EQ(marks[1], RecordMark::kBlank);
    EXPECT_EQ(std::vector<std::uint8_t>(block.begin() + 16, block.begin() + 32),
              std::vector<std::uint8_t>(16, 0));
}

}  // namespace
