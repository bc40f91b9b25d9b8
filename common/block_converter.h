// A converter as the conversion run drives it: opening lines, one block at a time, and the
// closing line. A converter never opens, closes or positions a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/layout_choice.h"
#include "common/line_writer.h"

class BlockConverter {
public:
    virtual ~BlockConverter() = default;

    // Bytes in one block of the source; constant for the life of the program.
    virtual std::size_t BlockSize() const = 0;
    // True when the opening lines follow the block count and the gauge maximum; false when
    // they come first in the main phase.
    virtual bool OpeningLinesAfterBlockCount() const = 0;
    virtual void WriteOpeningLines(LineWriter& out, LayoutChoice& layout) = 0;
    // Writes the lines of the block in `block` (BlockSize bytes; the converter may change them).
    virtual void ConvertBlock(std::uint8_t* block, LineWriter& out) = 0;
    // The line that ends the output; the run writes it with no line end.
    virtual std::string_view ClosingLine() const = 0;
};
