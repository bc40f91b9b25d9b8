// The main phase of every single run: an ordered pipeline of chunks. Threads take chunks of
// blocks in turn; each reads its chunk with the ordinary sequential read (the chunks are read
// one after the other, in order), converts it into memory of its own and writes it when every
// chunk before it is written. Reading, converting and writing so run on several processors,
// and no data passes from one thread to another. The destination, the messages and the gauge's
// positions are those of a run that converts one block after another; a stop request takes
// effect before the next chunk (the chunks already begun are written), and after a failure the
// destination holds the blocks before it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/block_converter.h"
#include "shell/run/file_layer.h"
#include "shell/run/run_host.h"

// Blocks in a chunk.
inline constexpr std::size_t kChunkBlocks = 256;

// Converts the blocks of `source` into `dest`: the `blocks` it counted, or with
// BlockFile::kUnknownBlockCount (a stream) every block until it ends. `converter` converts on
// the calling thread and twins of it (Twin) on the other threads: the run starts with the
// threads of host.ConvertingThreads() (no more than the chunks of a file) and adds one at a
// time, up to the most it allows, while the times it measures show that reading or writing,
// whichever is slower, would be kept busier (without a twin, or where no thread can be started,
// the calling thread converts every chunk itself). Each converter is told the first block of
// its chunk (BeginChunk), and the twins' counts are added to the converter's at the end. Only
// the calling thread calls the host: SetGaugePosition with 1, 2, ... as the blocks before each
// position are written, StopRequested before each chunk that it begins (and once more after the
// last chunk, whichever thread took it); another thread takes a chunk only after the host was
// asked since its last one. `converted` is kept at the blocks written so far. Throws
// RunInterrupted after a stop request, and otherwise the first failure in the order of the
// blocks: the error of a read (after the whole blocks before it), of a file that became
// shorter, of a converter (after the blocks before the one it failed on), or of a write. What
// the host throws ends the run as a stop request does, and reaches the caller.
void ConvertInChunks(RunHost& host, BlockConverter& converter, BlockFile& source, TextFile& dest,
                     std::uint64_t blocks, std::uint64_t& converted);
