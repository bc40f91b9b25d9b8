/*
 * Runs posted tasks on a fixed set of threads fed from one queue. Post adds a task under mutex_
 * and wakes a thread. Work takes the front task and runs it outside the lock, so that tasks can
 * run side by side.
 */
#include "shell/workbook/piece_workers.h"

#include <memory>
#include <new>

PieceWorkers::PieceWorkers(std::size_t threads) {
    // hardware_concurrency may return 0.
    if (threads == 0) threads = 1;
    for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
}

PieceWorkers::~PieceWorkers() {
    {
        const GuardedLock lock(mutex_);
        // Set under the lock, so that a thread about to wait cannot miss it.
        ending_ = true;
    }
    changed_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

PieceWorkers& PieceWorkers::Shared() {
    static PieceWorkers workers(std::thread::hardware_concurrency());
    return workers;
}

void PieceWorkers::Post(Task task) {
    {
        const GuardedLock lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    changed_.notify_one();
}

void PieceWorkers::Work() {
    // Made on the thread that uses it, when its first task comes.
    std::unique_ptr<PieceScratch> scratch;
    for (;;) {
        Task task;
        {
            GuardedLock lock(mutex_);
            lock.Wait(changed_, [this]() REQUIRES(mutex_) { return ending_ || !tasks_.empty(); });
            // Reached only when ending: tasks still queued are run first.
            if (tasks_.empty()) return;
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        if (!scratch) {
            // On failure this task gets null, and the next one tries again.
            try {
                scratch = std::make_unique<PieceScratch>();
            } catch (const std::bad_alloc&) {
            }
        }
        task(scratch.get());
    }
}
