// Text made in pieces on several threads and written in order by the calling thread: the rows of
// a long answer.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "common/line_writer.h"

namespace answers {

// The helpers that make pieces beside the writing thread: one fewer than the processors, one
// to three.
std::size_t PieceHelpers();

// Writes pieces 0, 1, ... up to `count` (each whole lines with their line ends) into `out`, in
// that order and on the calling thread alone; `make(index, text)` makes piece `index` into
// `text` (found empty), on `helpers` threads beside the calling one, which takes its turn at a
// piece that no helper has begun, so that making and writing overlap. What `make` or a write
// throws reaches the caller, after the pieces before it are written, once the helpers have
// stopped.
void WriteOrderedPieces(LineWriter& out, std::size_t count,
                        const std::function<void(std::size_t, std::vector<char>&)>& make,
                        std::size_t helpers = PieceHelpers());

}  // namespace answers
