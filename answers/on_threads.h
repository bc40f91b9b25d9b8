// Work in parts side by side: the answers' sorts, counts and readings put in order.
#pragma once

#include <cstddef>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace answers {

// work(0) to work(count - 1), each on a thread of its own but the last, which runs on the
// calling thread; where no thread starts, the rest run there one after the other. Returns once
// every part has ended, throwing then what the first part to fail (in the order of the parts)
// threw.
template <typename Work>
void OnThreads(std::size_t count, Work work) {
    std::vector<std::exception_ptr> failures(count);
    const auto part = [&](std::size_t index) {
        try {
            work(index);
        } catch (...) {
            failures[index] = std::current_exception();
        }
    };
    std::vector<std::thread> helpers;
    std::size_t started = 0;
    try {
        for (; started + 1 < count; ++started) {
            helpers.emplace_back([&part, started] { part(started); });
        }
    } catch (const std::system_error&) {
        // Fewer threads: the rest below.
    }
    for (std::size_t index = started; index < count; ++index) part(index);
    for (std::thread& helper : helpers) helper.join();
    for (const std::exception_ptr& failure : failures) {
        if (failure) std::rethrow_exception(failure);
    }
}

// The parts worth starting for work of `units` (keys, rows) that is not worth sharing below
// `least`: up to the processors, at most four.
inline std::size_t PartsFor(std::size_t units, std::size_t least) {
    if (units < least) return 1;
    const std::size_t processors = std::thread::hardware_concurrency();
    return processors < 1 ? 1 : processors > 4 ? 4 : processors;
}

}  // namespace answers
