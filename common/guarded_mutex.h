// A mutex that Clang's thread-safety analysis knows (-Wthread-safety), and the attributes that
// state which data it guards and which functions must hold it. Other compilers see plain
// std::mutex code: the attributes expand to nothing.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

#if defined(__clang__)
#define ORVANE_THREAD_ATTRIBUTE(x) __attribute__((x))
#else
#define ORVANE_THREAD_ATTRIBUTE(x)
#endif

#define CAPABILITY(x) ORVANE_THREAD_ATTRIBUTE(capability(x))
#define SCOPED_CAPABILITY ORVANE_THREAD_ATTRIBUTE(scoped_lockable)
#define GUARDED_BY(x) ORVANE_THREAD_ATTRIBUTE(guarded_by(x))
#define PT_GUARDED_BY(x) ORVANE_THREAD_ATTRIBUTE(pt_guarded_by(x))
#define REQUIRES(...) ORVANE_THREAD_ATTRIBUTE(requires_capability(__VA_ARGS__))
#define EXCLUDES(...) ORVANE_THREAD_ATTRIBUTE(locks_excluded(__VA_ARGS__))
#define ACQUIRE(...) ORVANE_THREAD_ATTRIBUTE(acquire_capability(__VA_ARGS__))
#define RELEASE(...) ORVANE_THREAD_ATTRIBUTE(release_capability(__VA_ARGS__))
#define NO_THREAD_SAFETY_ANALYSIS ORVANE_THREAD_ATTRIBUTE(no_thread_safety_analysis)

class CAPABILITY("mutex") GuardedMutex {
public:
    void lock() ACQUIRE() { mutex_.lock(); }
    void unlock() RELEASE() { mutex_.unlock(); }

private:
    friend class GuardedLock;
    std::mutex mutex_;
};

// Holds a GuardedMutex from construction to destruction, and waits on a condition variable
// with it held around the check of the condition.
class SCOPED_CAPABILITY GuardedLock {
public:
    explicit GuardedLock(GuardedMutex& mutex) ACQUIRE(mutex) : lock_(mutex.mutex_) {}
    ~GuardedLock() RELEASE() {}
    GuardedLock(const GuardedLock&) = delete;
    GuardedLock& operator=(const GuardedLock&) = delete;

    // Waits until `ready()` is true; `ready` runs with the mutex held (annotate a lambda that
    // reads guarded data with NO_THREAD_SAFETY_ANALYSIS or a REQUIRES of the mutex).
    template <class Ready>
    void Wait(std::condition_variable& changed, Ready ready) {
        changed.wait(lock_, ready);
    }
    // Waits until `changed` is notified or `most` has passed (or spuriously), the mutex let
    // go meanwhile and held again on return.
    template <class Rep, class Period>
    void WaitFor(std::condition_variable& changed, std::chrono::duration<Rep, Period> most) {
        changed.wait_for(lock_, most);
    }
    // Lets the mutex go for a stretch of work and takes it again.
    void Unlock() RELEASE() { lock_.unlock(); }
    void Lock() ACQUIRE() { lock_.lock(); }

private:
    std::unique_lock<std::mutex> lock_;
};
