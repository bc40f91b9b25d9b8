/*
 * Turns meter bytes into listing characters in two ways that must agree: by lookup in CharTable
 * and, where byte vectors are compiled in, by the masks of EntryTextOf, which do not read the
 * table. A character added in InitCharTable must be added there too.
 */
#include "meters/char_table.h"

#include "common/box_chars.h"
#include "common/byte_vectors.h"

namespace meters {

std::array<char, 256> CharTable{};

void InitCharTable() {
    CharTable.fill('\0');
    for (int digit = 0; digit <= 9; ++digit) {
        CharTable[0xF0 + digit] = static_cast<char>('0' + digit);
    }
    CharTable[0xC1] = 'A';
    CharTable[0xC4] = 'D';
    CharTable[0xC5] = 'E';
    CharTable[0xC6] = 'F';
    CharTable[0xD6] = 'O';
    CharTable[0xD9] = 'R';
    CharTable[0xE3] = 'T';
    CharTable[0xEA] = box::kVertical;
}

// Entry k starts at byte 16·k of the block: entry 99 is bytes 1584 to 1599.
MeterEntry MeterEntryText(const std::uint8_t* block, int k) {
    MeterEntry text;
    const std::uint8_t* entry = block + kEntrySize * static_cast<std::size_t>(k);
    for (std::size_t j = 0; j < kEntrySize; ++j) text.chars[j] = CharTable[entry[j]];
    return text;
}

#if defined(ORVANE_BYTE_VECTORS)

void CopyEntryTexts(const std::uint8_t* block, char* out, std::size_t stride) {
    // With a stride of 17, entry 2 goes to out + 34 and the byte after each text stays untouched.
    for (int k = 0; k < kEntriesPerBlock; ++k, block += kEntrySize, out += stride) {
        byte_vectors::Store(out, EntryTextOf(byte_vectors::Load(block)));
    }
}

#else

void CopyEntryTexts(const std::uint8_t* block, char* out, std::size_t stride) {
    for (int k = 0; k < kEntriesPerBlock; ++k, block += kEntrySize, out += stride) {
        for (std::size_t j = 0; j < kEntrySize; ++j) out[j] = CharTable[block[j]];
    }
}

#endif

}  // namespace meters
