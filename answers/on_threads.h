// Work in parts side by side: the answers' sorts, counts and readings put in order.
#pragma once

#include <cstddef>
#include <thread>

#include "common/run_beside.h"

namespace answers {

// work(0) to work(count - 1), each on a thread of its own but the last, which runs on the
// calling thread (RunBeside: where no thread starts, the parts without one run there after the
// last). Returns once every part has ended, throwing then what the first part to fail (in the
// order of the parts) threw.
template <typename Work>
void OnThreads(std::size_t count, Work work) {
    if (count == 0) return;
    RunBeside(count - 1, work, [&](std::size_t) { work(count - 1); });
}

// The parts worth starting for work of `units` (keys, rows) that is not worth sharing below
// `least`: up to the processors, at most four.
inline std::size_t PartsFor(std::size_t units, std::size_t least) {
    if (units < least) return 1;
    const std::size_t processors = std::thread::hardware_concurrency();
    return processors < 1 ? 1 : processors > 4 ? 4 : processors;
}

}  // namespace answers
