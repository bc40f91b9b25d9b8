// The boxed call-record table: its six prebuilt frame lines and the row of one call record.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace calls {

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

}  // namespace calls
