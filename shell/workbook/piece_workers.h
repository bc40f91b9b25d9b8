// The threads that make the compressed pieces of every workbook of the process, one for each
// processor, started when first needed and shared by the workbooks of a batch. Each thread
// has a deflater and an XML buffer of its own, which the tasks it runs use.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "common/guarded_mutex.h"
#include "shell/workbook/deflate_pieces.h"
#include "shell/workbook/xml_buffer.h"

struct PieceScratch {
    PieceDeflater deflater;
    XmlBuffer xml;
    std::string deflated;  // room for the compressed piece, copied out at its size
};

class PieceWorkers {
public:
    // The thread's scratch, or null when it could not be had (no memory for zlib).
    using Task = std::function<void(PieceScratch*)>;

    // `threads` threads (at least one).
    explicit PieceWorkers(std::size_t threads);
    // Waits for the tasks posted and ends the threads.
    ~PieceWorkers();
    PieceWorkers(const PieceWorkers&) = delete;
    PieceWorkers& operator=(const PieceWorkers&) = delete;

    // The process's: a thread for each processor.
    static PieceWorkers& Shared();

    std::size_t Threads() const { return threads_.size(); }
    // Runs `task` on one of the threads, the tasks begun in the order posted. A task must not
    // throw: it keeps its own failure for the one that waits for it.
    void Post(Task task) EXCLUDES(mutex_);

private:
    void Work() EXCLUDES(mutex_);

    GuardedMutex mutex_;
    std::condition_variable changed_;
    std::deque<Task> tasks_ GUARDED_BY(mutex_);
    bool ending_ GUARDED_BY(mutex_) = false;
    std::vector<std::thread> threads_;
};
