// An answer computed over whole sources block by block, written once every source is read:
// what s12conv's --diff and --totals compute. Its memory grows with what it counts, not with
// the blocks it is given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/line_writer.h"
#include "common/output_shape.h"
#include "common/summary_item.h"

class BlockAnswer {
public:
    virtual ~BlockAnswer() = default;
    virtual std::size_t BlockSize() const = 0;
    // The blocks that follow belong to source `index` (0, 1, ... in the order given).
    virtual void BeginSource(std::size_t index) = 0;
    // Takes one whole block of the current source; the block may be changed.
    virtual void AddBlock(std::uint8_t* block) = 0;
    // The blocks of source `index` have all been added: what followed its last whole block,
    // which is never read, for an answer that tells its sources' sizes.
    virtual void EndSource(std::size_t index, std::uint64_t bytes_after_last_block) {
        (void)index;
        (void)bytes_after_last_block;
    }
    // An answer that does not hang on the order of its blocks may have a twin: an empty
    // answer of its kind that takes some of the blocks of each source on a second thread (each
    // source begun on both), Finish on that thread, and then goes back to it with AddTwin.
    // None by default.
    virtual std::unique_ptr<BlockAnswer> Twin() const { return nullptr; }
    // Once every block was added, on the thread that added them: work that need not wait for
    // the answer to be written.
    virtual void Finish() {}
    // The twin's blocks count as this answer's own from now on.
    virtual void AddTwin(std::unique_ptr<BlockAnswer> twin) { (void)twin; }
    // Writes the answer over every block given in `shape`: the boxed table or the CSV's rows,
    // each line ending in CR LF (an answer that is a report writes its page whatever the shape).
    virtual void WriteAnswer(LineWriter& out, OutputShape shape) = 0;
    // The summary line for standard error, without "s12conv: " and without a line end.
    virtual std::string SummaryLine() const = 0;
    // What the summary line says, each count with its label, as a workbook lists it.
    virtual std::vector<SummaryItem> SummaryItems() const { return {}; }
    // Once finished, for an answer whose sources have an order: why they seem to have been
    // given the wrong way round ("most counters went down"); nullptr when nothing says so.
    virtual const char* WhySwapped() const { return nullptr; }
};
