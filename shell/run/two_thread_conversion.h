// The main phase of a run on two threads: the run's own and one more take turns at chunks of
// blocks, each reading its chunk at its position, converting it into memory of its own and
// writing it when every chunk before it is written, so that reading, converting and writing
// run on both processors with no data passed between them. The destination, the messages and
// the gauge's positions are those of a run on one thread; a stop request takes effect before
// the next chunk (the chunks already begun are written), and after a failure the destination
// holds the blocks before it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/block_converter.h"
#include "shell/run/file_layer.h"
#include "shell/run/run_host.h"

// Blocks in a chunk, and the fewest blocks for which a run takes a second thread.
inline constexpr std::size_t kChunkBlocks = 256;
inline constexpr std::uint64_t kTwoThreadMinBlocks = 2 * kChunkBlocks;

// Converts the `blocks` counted blocks of `source` (ReadsAtPositions) into `dest` with
// `converter` on the calling thread and its `twin` on a second one, and adds the twin's counts
// to the converter's. Only the calling thread calls the host: SetGaugePosition with 1, 2, ...
// as the blocks before each position are written, StopRequested before each chunk that it
// begins. `converted` is kept at the blocks written so far. Throws RunInterrupted after a stop
// request, and otherwise the first failure in the order of the blocks: the error of a read, of
// a file that became shorter (after writing its whole blocks before the cut), of a converter
// (after the blocks before the one it failed on), or of a write. What the host throws ends the
// run as a stop request does, and reaches the caller.
// Where no second thread can be started, the calling thread converts every chunk itself.
void ConvertOnTwoThreads(RunHost& host, BlockConverter& converter, BlockConverter& twin,
                         BlockFile& source, TextFile& dest, std::uint64_t blocks,
                         std::uint64_t& converted);
