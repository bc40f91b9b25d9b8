#include "calls/call_table.h"

#include <array>
#include <cstring>

#include "calls/digit_table.h"
#include "common/box_chars.h"

namespace calls {

std::string TopBorder;
std::string HeadingLine1;
std::string HeadingLine2;
std::string SeparatorLine;
std::string BottomBorder;
std::string FillerRow;

namespace {

struct Column {
    int width;
    const char* heading1;
    const char* heading2;
    const char* filler;
};

// The fifteen columns, left to right; every text has the column's width.
constexpr std::array<Column, 15> kColumns{{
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

enum class Content { kRule, kHeading1, kHeading2, kFiller };

std::string FrameLine(char left, char junction, char right, Content content) {
    std::string line(1, left);
    for (std::size_t c = 0; c < kColumns.size(); ++c) {
        const Column& column = kColumns[c];
        switch (content) {
            case Content::kRule:
                line.append(column.width, box::kHorizontal);
                break;
            case Content::kHeading1:
                line.append(column.heading1);
                break;
            case Content::kHeading2:
                line.append(column.heading2);
                break;
            case Content::kFiller:
                line.append(column.filler);
                break;
        }
        line.push_back(c + 1 < kColumns.size() ? junction : right);
    }
    return line;
}

}  // namespace

void BuildCallFrameLines() {
    TopBorder = FrameLine(box::kTopLeft, box::kTopTee, box::kTopRight, Content::kRule);
    HeadingLine1 = FrameLine(box::kVertical, box::kVertical, box::kVertical, Content::kHeading1);
    HeadingLine2 = FrameLine(box::kVertical, box::kVertical, box::kVertical, Content::kHeading2);
    SeparatorLine = FrameLine(box::kLeftTee, box::kCross, box::kRightTee, Content::kRule);
    BottomBorder = FrameLine(box::kBottomLeft, box::kBottomTee, box::kBottomRight, Content::kRule);
    FillerRow = FrameLine(box::kVertical, box::kVertical, box::kVertical, Content::kFiller);
}

CallRow CallRowText(const std::uint8_t* record) {
    CallRow row;
    char* out = row.chars;
    *out++ = box::kVertical;
    // Cells 1 to 12: the 55 decoded characters, column by column.
    const std::uint8_t* decoded = record;
    for (std::size_t c = 0; c < 12; ++c) {
        const std::size_t width = static_cast<std::size_t>(kColumns[c].width);
        std::memcpy(out, decoded, width);
        out += width;
        decoded += width;
        *out++ = box::kVertical;
    }
    for (const PairTextBuffer& pair :
         {PairText(record[55], record[56]), PairText(record[57], record[58])}) {
        std::memcpy(out, pair.chars, pair.length);
        out += pair.length;
        *out++ = box::kVertical;
    }
    const DigitText& last = DigitTable[record[59]];
    std::memcpy(out, last.chars, last.length);
    out += last.length;
    *out++ = box::kVertical;
    row.length = static_cast<std::uint8_t>(out - row.chars);
    return row;
}

}  // namespace calls
