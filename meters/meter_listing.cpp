#include "meters/meter_listing.h"

#include <cstring>
#include <string_view>
#include <utility>

#include "common/box_chars.h"
#include "common/byte_vectors.h"
#include "meters/char_table.h"

namespace meters {

std::string TopBorder;
std::string HeadingLine;
std::string SeparatorLine;
std::string BottomBorder;

namespace {

// One column pair of a rule: 7 × ─ over the number, the junction over the separator,
// 8 × ─ over the counter, and the pair's closing character.
void AppendRulePair(std::string& line, char junction, char closing) {
    line.append(7, box::kHorizontal);
    line.push_back(junction);
    line.append(8, box::kHorizontal);
    line.push_back(closing);
}

void AppendHeadingPair(std::string& line) {
    line.append("Number ");
    line.push_back(box::kVertical);
    line.append("Counter ");
    line.push_back(box::kVertical);
}

}  // namespace

void BuildFrameLines(std::uint8_t count, FrameLines& lines) {
    const std::size_t length = kPairWidth * count + kColumnLineLength;
    lines.top_border.assign(1, box::kTopLeft);
    lines.heading_line.assign(1, box::kVertical);
    lines.separator_line.assign(1, box::kLeftTee);
    lines.bottom_border.assign(1, box::kBottomLeft);
    for (std::string* line :
         {&lines.top_border, &lines.heading_line, &lines.separator_line, &lines.bottom_border}) {
        line->reserve(length);
    }
    for (unsigned n = 0; n < count; ++n) {
        AppendRulePair(lines.top_border, box::kTopTee, box::kTopTee);
        AppendRulePair(lines.bottom_border, box::kBottomTee, box::kBottomTee);
        AppendHeadingPair(lines.heading_line);
        AppendRulePair(lines.separator_line, box::kCross, box::kCross);
    }
    AppendRulePair(lines.top_border, box::kTopTee, box::kTopRight);
    AppendRulePair(lines.bottom_border, box::kBottomTee, box::kBottomRight);
    AppendHeadingPair(lines.heading_line);
    AppendRulePair(lines.separator_line, box::kCross, box::kRightTee);
}

void BuildFrameLines(std::uint8_t count) {
    FrameLines lines;
    BuildFrameLines(count, lines);
    TopBorder = std::move(lines.top_border);
    HeadingLine = std::move(lines.heading_line);
    SeparatorLine = std::move(lines.separator_line);
    BottomBorder = std::move(lines.bottom_border);
}

void WriteMeterBlock(const std::uint8_t* block, MeterLayout layout, LineWriter& out) {
#if defined(ORVANE_BYTE_VECTORS)
    byte_vectors::ClearUpperHalves();
#endif
    if (layout == MeterLayout::kTable) {
        char line[kTableLineLength];
        line[0] = box::kVertical;
        CopyEntryTexts(block, line + 1, kPairWidth);
        for (std::size_t bar = kPairWidth; bar < kTableLineLength; bar += kPairWidth) {
            line[bar] = box::kVertical;
        }
        out.WriteLine(std::string_view(line, kTableLineLength));
        return;
    }
    // The 100 lines gather here, each with its line end, and go to the writer together.
    constexpr std::size_t kStride = kColumnLineLength + 2;
    char lines[kEntriesPerBlock * kStride];
    CopyEntryTexts(block, lines + 1, kStride);
    for (char* line = lines; line != lines + sizeof lines; line += kStride) {
        line[0] = box::kVertical;
        line[kColumnLineLength - 1] = box::kVertical;
        line[kColumnLineLength] = '\r';
        line[kColumnLineLength + 1] = '\n';
    }
    out.WriteLines(std::string_view(lines, sizeof lines));
}

}  // namespace meters
