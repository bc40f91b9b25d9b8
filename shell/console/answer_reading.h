// How the answers read their sources: in chunks of blocks, on two threads when the answer has a
// twin.
#pragma once

#include "common/block_answer.h"
#include "shell/run/file_layer.h"
#include "shell/run/stop_request.h"

namespace s12conv {

// Adds every block of `file` (the blocks it counted, or a stream's until it ends) to `answer`
// and, when `twin` is given, to the twin on a second thread: each thread takes the next chunk of
// kChunkBlocks blocks when it is free, so that each block goes to one of the two. The chunks
// are read one after the other. Throws RunInterrupted when `stop` was requested before a chunk,
// and otherwise the first failure of a read or of an answer; either ends both threads before
// the next chunk.
void ReadIntoAnswer(BlockFile& file, BlockAnswer& answer, BlockAnswer* twin,
                    const StopRequest& stop);

}  // namespace s12conv
