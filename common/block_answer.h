// An answer computed over whole sources block by block, written once every source is read:
// what s12conv's --diff and --totals compute. Its memory grows with what it counts, not with
// the blocks it is given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/line_writer.h"

class BlockAnswer {
public:
    virtual ~BlockAnswer() = default;
    virtual std::size_t BlockSize() const = 0;
    // The blocks that follow belong to source `index` (0, 1, ... in the order given).
    virtual void BeginSource(std::size_t index) = 0;
    // Takes one whole block of the current source; the block may be changed.
    virtual void AddBlock(std::uint8_t* block) = 0;
    // Writes the answer over every block given: the boxed table, or with `csv` the CSV (RFC
    // 4180, UTF-8), each line ending in CR LF.
    virtual void WriteAnswer(LineWriter& out, bool csv) = 0;
    // The summary line for standard error, without "s12conv: " and without a line end.
    virtual std::string SummaryLine() const = 0;
};
