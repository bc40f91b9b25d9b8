// A converter as the conversion run drives it: opening lines, one block at a time, and the
// closing line. A converter never opens, closes or positions a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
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

    // Called before the blocks of each chunk that the run hands to this converter, with the
    // number of the chunk's first block in the file (counted from 0): the blocks of a chunk come
    // one after another, but a converter may be given every other chunk. A converter whose lines
    // number the blocks counts from here; the others need not care.
    virtual void BeginChunk(std::uint64_t first_block) { (void)first_block; }
    // The run wrote none of the lines of the blocks converted since the last BeginChunk (their
    // write failed or was stopped, or a chunk before them failed): what this converter counted
    // of them no longer counts, so that its counts are those of the blocks its destination
    // holds. A converter that counts nothing need not care.
    virtual void DropChunk() {}
    // For a run that converts chunks on several threads at once: a converter in the state that
    // WriteOpeningLines left, whose ConvertBlock writes what this one's would for the same
    // block after the same BeginChunk, with counts of its own. None (the default) when a
    // block's lines depend on the blocks before it; the run then converts every chunk itself.
    virtual std::unique_ptr<BlockConverter> Twin() const { return nullptr; }
    // Adds the counts of a twin that converted some of the run's blocks to this converter's.
    virtual void AddCounts(const BlockConverter& twin) { (void)twin; }
};
