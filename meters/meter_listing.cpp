/*
 * Builds the four frame lines of the meter listing and writes blocks of 100 entries to fit them,
 * as one line of 100 pairs or as 100 lines of one pair. The frame and the entry lines are made
 * separately, so a change of width in one must be made in the other. Entry texts are translated
 * straight into the writer's room, and the bars and line ends are then set around them.
 */
#include "meters/meter_listing.h"

#include <cstring>
#include <string_view>
#include <utility>

#include "common/box_chars.h"
#include "common/byte_vectors.h"
#include "meters/char_table.h"
#include "meters/wide_entries.h"

namespace meters {

std::string TopBorder;
std::string HeadingLine;
std::string SeparatorLine;
std::string BottomBorder;

namespace {

// One column pair of a rule: 7 × ─ over the number, the junction over the separator,
// 8 × ─ over the counter, and the pair's closing character.
void AppendRulePair(std::string& line, char junction, char closing) {
    // 7 + 1 + 8 + 1 = 17 characters: the 16 of an entry and the bar after it. The junction falls
    // on the entry's character 7, between number and counter.
    line.append(7, box::kHorizontal);
    line.push_back(junction);
    line.append(8, box::kHorizontal);
    line.push_back(closing);
}

void AppendHeadingPair(std::string& line) {
    // Both captions are padded to their fields, 7 and 8 characters, so that the bars meet the
    // junctions of the rules.
    line.append("Number ");
    line.push_back(box::kVertical);
    line.append("Counter ");
    line.push_back(box::kVertical);
}

}  // namespace

void BuildFrameLines(std::uint8_t count, FrameLines& lines) {
    const std::size_t length = kPairWidth * count + kColumnLineLength;
    // Assigning rather than appending lets the same FrameLines be built again for a later run.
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
    // The last pair stands outside the loop because it closes with a corner or a right tee. With
    // count = 99 a line has 1 + 100 · 17 = 1701 characters.
    AppendRulePair(lines.top_border, box::kTopTee, box::kTopRight);
    AppendRulePair(lines.bottom_border, box::kBottomTee, box::kBottomRight);
    AppendHeadingPair(lines.heading_line);
    AppendRulePair(lines.separator_line, box::kCross, box::kRightTee);
}

// Replaces the four shared lines one by one without a lock, so no other thread may be using them
// meanwhile.
void BuildFrameLines(std::uint8_t count) {
    FrameLines lines;
    BuildFrameLines(count, lines);
    TopBorder = std::move(lines.top_border);
    HeadingLine = std::move(lines.heading_line);
    SeparatorLine = std::move(lines.separator_line);
    BottomBorder = std::move(lines.bottom_border);
}

namespace {

// CopyEntryTexts, with the wide vectors where the processor has them.
void CopyBlockEntryTexts(const std::uint8_t* block, char* out, std::size_t stride) {
#if defined(ORVANE_WIDE_VECTORS)
    if (wide_vectors::Available()) {
        CopyEntryTextsWide(block, out, stride);
        return;
    }
#endif
#if defined(ORVANE_BYTE_VECTORS)
    byte_vectors::ClearUpperHalves();
#endif
    CopyEntryTexts(block, out, stride);
}

}  // namespace

void WriteMeterBlock(const std::uint8_t* block, MeterLayout layout, LineWriter& out) {
    // The lines are written in place in the writer's room, each with its line end.
    if (layout == MeterLayout::kTable) {
        static_assert(kTableLineLength + 2 <= LineWriter::kMaxRoom);
        // The room is valid only until the next call of the writer, so nothing else may be called
        // on it before CommitLines.
        char* line = out.LinesRoom(kTableLineLength + 2);
        line[0] = box::kVertical;
        CopyBlockEntryTexts(block, line + 1, kPairWidth);
        // The bar at 0 is already set; these follow each entry, at 17, 34 and so on, the last one
        // closing the line.
        for (std::size_t bar = kPairWidth; bar < kTableLineLength; bar += kPairWidth) {
            line[bar] = box::kVertical;
        }
        line[kTableLineLength] = '\r';
        line[kTableLineLength + 1] = '\n';
        out.CommitLines(line + kTableLineLength + 2);
        return;
    }
    constexpr std::size_t kStride = kColumnLineLength + 2;
    constexpr std::size_t kBlockText = kEntriesPerBlock * kStride;
    static_assert(kBlockText <= LineWriter::kMaxRoom);
    char* const lines = out.LinesRoom(kBlockText);
    // Starting at 1 leaves room for the left bar. In each 20-byte line the entry fills 1 to 16,
    // and the loop sets the bars at 0 and 17, CR at 18 and LF at 19.
    CopyBlockEntryTexts(block, lines + 1, kStride);
    for (char* line = lines; line != lines + kBlockText; line += kStride) {
        line[0] = box::kVertical;
        line[kColumnLineLength - 1] = box::kVertical;
        line[kColumnLineLength] = '\r';
        line[kColumnLineLength + 1] = '\n';
    }
    out.CommitLines(lines + kBlockText);
}

}  // namespace meters
