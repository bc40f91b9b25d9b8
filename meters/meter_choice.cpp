/*
 * Sorts the entries of a block into blank, chosen and not chosen by their text from CharTable,
 * which the constructor fills first.
 */
#include "meters/meter_choice.h"

#include <cstring>
#include <utility>

#include "meters/char_table.h"
#include "meters/meter_converter.h"

namespace meters {

MeterChoice::MeterChoice(RecordChoice choice) : choice_(std::move(choice)) {
    InitMeterConverter();
}

std::size_t MeterChoice::RecordsPerBlock() const {
    return kEntriesPerBlock;
}

void MeterChoice::Mark(const std::uint8_t* block, RecordMark* marks) const {
    for (int k = 0; k < kEntriesPerBlock; ++k) {
        const MeterEntry entry = MeterEntryText(block, k);
        // All 16 characters count: an entry holding nothing but 0xEA at byte 7 is not blank, and
        // its number goes to NumberChosen as seven 0x00.
        bool empty = true;
        for (const char c : entry.chars) empty = empty && c == '\0';
        marks[k] = empty                                                ? RecordMark::kBlank
                   : choice_.NumberChosen({entry.chars, kNumberLength}) ? RecordMark::kChosen
                                                                        : RecordMark::kNotChosen;
    }
}

void MeterChoice::Blank(std::uint8_t* block, std::size_t record) const {
    // 0x00 has no character in CharTable, so Mark finds the entry blank afterwards.
    std::memset(block + record * kEntrySize, 0, kEntrySize);
}

}  // namespace meters
