// Two pieces of work side by side: one on a second thread, one on the calling thread.
#pragma once

#include <exception>
#include <system_error>
#include <thread>

namespace s12conv {

// Runs `beside` on a second thread while `here` runs on this one, and returns once both have
// ended; where no thread can be started, `beside` runs here after `here`. What `beside` throws
// is thrown here once both have ended (after what `here` throws, which comes first).
template <typename Beside, typename Here>
void RunBeside(Beside beside, Here here) {
    std::exception_ptr failure;
    std::thread helper;
    try {
        helper = std::thread([&] {
            try {
                beside();
            } catch (...) {
                failure = std::current_exception();
            }
        });
    } catch (const std::system_error&) {
        // No second thread: `beside` runs below.
    }
    try {
        here();
    } catch (...) {
        if (helper.joinable()) helper.join();
        throw;
    }
    if (helper.joinable()) {
        helper.join();
    } else {
        beside();
    }
    if (failure) std::rethrow_exception(failure);
}

}  // namespace s12conv
