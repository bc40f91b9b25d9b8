// Work beside the calling thread: the way the program runs a fixed number of parts side by side
// for a while (an answer's reading, finishing and pieces, a batch's workers), with one
// fall-back rule for a system that starts no more threads. The run's chunk pipeline, which adds
// threads one at a time as its measured times ask for them, starts and joins its own.
#pragma once

#include <cstddef>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

// Runs helper(0) ... helper(helpers - 1), each on a thread of its own, while here(started) runs
// on the calling thread, told how many of the helpers got a thread. The fall-back rule: a helper
// that gets no thread runs on the calling thread after `here`, one after another (a helper that
// takes its work from what `here` shares finds none left then). Returns once every part has
// ended, throwing then the first failure in the order of the helpers, then here's.
template <typename Helper, typename Here>
void RunBeside(std::size_t helpers, Helper helper, Here here) {
    std::vector<std::exception_ptr> failures(helpers + 1);
    const auto part = [&](std::size_t index) {
        try {
            helper(index);
        } catch (...) {
            failures[index] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    try {
        threads.reserve(helpers);
        while (threads.size() < helpers) {
            const std::size_t index = threads.size();
            threads.emplace_back([&part, index] { part(index); });
        }
    } catch (const std::system_error&) {
        // Fewer threads: the rest after `here`.
    }
    const std::size_t started = threads.size();
    try {
        here(started);
    } catch (...) {
        failures[helpers] = std::current_exception();
    }
    for (std::size_t index = started; index < helpers; ++index) part(index);
    for (std::thread& thread : threads) thread.join();
    for (const std::exception_ptr& failure : failures) {
        if (failure) std::rethrow_exception(failure);
    }
}

// Two pieces of work side by side: `beside` on a second thread, `here` on this one.
template <typename Beside, typename Here>
void RunBeside(Beside beside, Here here) {
    RunBeside(
        1, [&](std::size_t) { beside(); }, [&](std::size_t) { here(); });
}
