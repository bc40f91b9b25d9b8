// Text made in pieces on two threads and written in order by the calling thread: the rows of a
// long answer.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "common/line_writer.h"

namespace answers {

// Writes pieces 0, 1, ... up to `count` (each whole lines with their line ends) into `out`, in
// that order and on the calling thread alone; `make(index, text)` makes piece `index` into
// `text` (found empty), on the calling thread and on a second one (the odd pieces), so that
// making and writing overlap. What `make` or a write throws reaches the caller once the second
// thread has stopped.
void WriteOrderedPieces(LineWriter& out, std::size_t count,
                        const std::function<void(std::size_t, std::vector<char>&)>& make);

}  // namespace answers
