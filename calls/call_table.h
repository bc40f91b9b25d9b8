// The boxed call-record table: its six prebuilt frame lines and the row of one call record.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "calls/digit_table.h"
#include "common/box_chars.h"

namespace calls {

// One column of the table: its width, its texts in the two heading lines and its cell in
// FillerRow; every text has the column's width.
struct Column {
    int width;
    const char* heading1;
    const char* heading2;
    const char* filler;
};

// The fifteen columns, left to right.
inline constexpr std::array<Column, 15> kColumns{{
    {1, "T", " ", "F"},
    {3, "CAT", "   ", "FFF"},
    {8, "A-NUMBER", "        ", "FFFFFFFF"},
    {15, "   B-NUMBER    ", "               ", "FFFFFFFFFFFFFFF"},
    {4, "DATE", "mmdd", "FFFF"},
    {6, " TIME ", "hhmmss", "FFFFFF"},
    {6, "DURAT.", "hhmmss", "FFFFFF"},
    {6, "PULSES", "      ", "FFFFFF"},
    {2, "TC", "  ", "FF"},
    {2, "RC", "  ", "FF"},
    {1, "R", "I", "F"},
    {1, "M", "I", "F"},
    {4, "INC ", "TKG ", "    "},
    {4, "OUTG", "TKG ", "    "},
    {1, "B", "S", "F"},
}};
// Columns 1 to 12 show the decoded characters of offsets 0 to 54 in order.
inline constexpr std::size_t kDecodedColumns = 12;

inline constexpr std::size_t kMaxRowLength = 81;
inline constexpr std::size_t kFrameLength = 80;  // every frame line and FillerRow

extern std::string TopBorder;
extern std::string HeadingLine1;
extern std::string HeadingLine2;
extern std::string SeparatorLine;
extern std::string BottomBorder;
extern std::string FillerRow;

// Builds the six frame lines, 80 characters each; called once at start.
void BuildCallFrameLines();

// Holds the data row of one decoded, non-filler call record: 76 to 81 characters.
struct CallRow {
    char chars[kMaxRowLength];
    std::uint8_t length;
    std::string_view View() const { return {chars, length}; }
};
CallRow CallRowText(const std::uint8_t* record);

// Writes the data row of CallRowText at `out`, which has room for kMaxRowLength characters,
// and returns the end of the row.
char* AppendCallRow(const std::uint8_t* record, char* out);

// Writes at `out` the rows of the `count` records from `first`, each followed by CR LF, a
// filler record as FillerRow; decodes the records in place (DecodeCallRecords), adds the filler
// records to `fillers` and returns the end.
char* AppendCallRows(std::uint8_t* first, std::size_t count, char* out, std::uint64_t& fillers);

// The first 68 characters of a data row: │ and the twelve cells of the decoded characters at
// offsets 0..54, each followed by │.
inline constexpr std::size_t kDecodedCellsLength = 68;

// Appends a DigitTable entry: both of its characters are copied and the second is kept only
// when the entry has two; whatever follows overwrites it.
inline char* AppendEntry(std::uint8_t byte, char* out) {
    const DigitText& entry = DigitTable[byte];
    std::memcpy(out, entry.chars, 2);
    return out + entry.length;
}

// Appends the pair text of two bytes (PairText).
inline char* AppendPair(std::uint8_t first, std::uint8_t second, char* out) {
    if (first == 0 && second == 0) {
        std::memcpy(out, "    ", 4);
        return out + 4;
    }
    return AppendEntry(second, AppendEntry(first, out));
}

// Appends the rest of a data row after its decoded cells: the texts of the bytes at offsets
// 55..59 in their three cells, each followed by │.
inline char* AppendRowTail(const std::uint8_t* record, char* out) {
    out = AppendPair(record[55], record[56], out);
    *out++ = box::kVertical;
    out = AppendPair(record[57], record[58], out);
    *out++ = box::kVertical;
    out = AppendEntry(record[59], out);
    *out++ = box::kVertical;
    return out;
}

}  // namespace calls
