// The byte-to-character table of the meter converter and the text of one meter entry.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "common/box_chars.h"
#include "common/byte_vectors.h"

namespace meters {

inline constexpr std::size_t kEntrySize = 16;
inline constexpr int kEntriesPerBlock = 100;

// One character for every byte value: EBCDIC digits, the letters A D E F O R T, 0xEA as the
// vertical line, and 0x00 (not a space) for every other value.
extern std::array<char, 256> CharTable;

// Fills CharTable; called once at start.
void InitCharTable();

// The 16 characters of one meter entry; a 0x00 is a character like any other.
struct MeterEntry {
    char chars[kEntrySize];
    std::string_view View() const { return {chars, kEntrySize}; }
};

// The text of entry k (0..99) of a 1600-byte meter block.
MeterEntry MeterEntryText(const std::uint8_t* block, int k);

// Writes MeterEntryText of all 100 entries of a meter block: entry k at out + stride·k.
void CopyEntryTexts(const std::uint8_t* block, char* out, std::size_t stride);

#if defined(ORVANE_BYTE_VECTORS)
// MeterEntryText of the 16 bytes of one entry, side by side.
inline byte_vectors::Bytes16 EntryTextOf(byte_vectors::Bytes16 bytes) {
    using byte_vectors::InRange;
    using byte_vectors::Mask;
    // EBCDIC A D E F lie 0x80 above ASCII, O and R 0x87, T 0x8F; the masks do not overlap and
    // a byte that none selects gives 0x00.
    return (InRange(bytes, 0xF0, 10) & (bytes - (0xF0 - '0'))) |
           ((Mask(bytes == 0xC1) | InRange(bytes, 0xC4, 3)) & (bytes - 0x80)) |
           ((Mask(bytes == 0xD6) | Mask(bytes == 0xD9)) & (bytes - 0x87)) |
           (Mask(bytes == 0xE3) & (bytes - 0x8F)) |
           (Mask(bytes == 0xEA) & static_cast<std::uint8_t>(box::kVertical));
}
#endif

}  // namespace meters
