// The byte-to-character table of the meter converter and the text of one meter entry.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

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

}  // namespace meters
