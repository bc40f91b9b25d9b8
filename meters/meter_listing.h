// The meter listing: its four frame lines, rebuilt for the width of every run, and the data
// lines of one meter block in the column layout (one entry a line) or the table layout (one
// block a line).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/line_writer.h"

namespace meters {

enum class MeterLayout { kColumn, kTable };

inline constexpr std::size_t kPairWidth = 17;                          // entry text and │
inline constexpr std::size_t kColumnLineLength = 1 + kPairWidth;       // 18
inline constexpr std::size_t kTableLineLength = 1 + 100 * kPairWidth;  // 1701

// The four frame lines of one width.
struct FrameLines {
    std::string top_border;
    std::string heading_line;
    std::string separator_line;
    std::string bottom_border;
};

// Empty until the first BuildFrameLines.
extern std::string TopBorder;
extern std::string HeadingLine;
extern std::string SeparatorLine;
extern std::string BottomBorder;

// Rebuilds the four frame lines of `lines` from scratch with count + 1 column pairs
// (17·count + 18 characters each): 0 for the column layout, 99 for the table layout.
void BuildFrameLines(std::uint8_t count, FrameLines& lines);
// The same for the module-level lines TopBorder, HeadingLine, SeparatorLine and BottomBorder.
void BuildFrameLines(std::uint8_t count);

// Writes the data lines of one 1600-byte meter block: 100 lines of 18 characters in the
// column layout, one line of 1701 characters in the table layout.
void WriteMeterBlock(const std::uint8_t* block, MeterLayout layout, LineWriter& out);

}  // namespace meters
