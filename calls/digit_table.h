// The byte-to-text table of the call-record converter and the decoding of a call record.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace calls {

inline constexpr std::size_t kRecordSize = 60;
inline constexpr std::size_t kDecodedBytes = 55;  // offsets 0..54 hold EBCDIC characters

// One or two characters: the two-digit hexadecimal text of a byte, or the one character
// that an EBCDIC digit, "F", "*" or "#" stands for.
struct DigitText {
    char chars[2];
    std::uint8_t length;
    std::string_view View() const { return {chars, length}; }
};

extern std::array<DigitText, 256> DigitTable;

// Fills DigitTable; called once at start.
void InitDigitTable();

// Replaces offsets 0..54 of the record by the first character of their DigitTable entries.
void DecodeCallRecord(std::uint8_t* record);
// DecodeCallRecord of `count` records, one after the other from `first`.
void DecodeCallRecords(std::uint8_t* first, std::size_t count);

// True for a decoded record whose first character is "F".
inline bool IsFillerRecord(const std::uint8_t* record) {
    return record[0] == 'F';
}

// The text of two bytes: both DigitTable entries, or four blanks for 0x00 0x00.
struct PairTextBuffer {
    char chars[4];
    std::uint8_t length;
    std::string_view View() const { return {chars, length}; }
};
PairTextBuffer PairText(std::uint8_t first, std::uint8_t second);

}  // namespace calls
