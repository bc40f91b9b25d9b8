// Stopping runs before their next block: a request that a signal handler or another thread
// makes, and the error by which a file tells the run that a wait for input ended because of it.
#pragma once

#include <atomic>
#include <exception>

class StopRequest {
public:
    // Safe in a signal handler. `signal` is the number of the signal behind the request, or
    // any positive number.
    void Request(int signal) noexcept { signal_.store(signal, std::memory_order_relaxed); }
    bool Requested() const noexcept { return Signal() != 0; }
    // The number given to Request; 0 while nothing was requested.
    int Signal() const noexcept { return signal_.load(std::memory_order_relaxed); }

private:
    static_assert(std::atomic<int>::is_always_lock_free);
    std::atomic<int> signal_{0};
};

// Thrown by a file whose wait for input was cut short by a stop request.
class RunInterrupted : public std::exception {
public:
    const char* what() const noexcept override { return "interrupted"; }
};
