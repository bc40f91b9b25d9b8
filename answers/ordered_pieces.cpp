#include "answers/ordered_pieces.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <map>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

#include "common/guarded_mutex.h"
#include "common/run_beside.h"

namespace answers {

namespace {

// The pieces handed out in order to whichever thread asks first: the helpers, and the writing
// thread when it comes to a piece that no helper has begun. A piece made waits in `made_` until
// it is written; the helpers begin none more than kAhead beyond the one being written.
class Pieces {
public:
    Pieces(std::size_t count, std::size_t helpers,
           const std::function<void(std::size_t, std::vector<char>&)>& make)
        : count_(count), ahead_(2 * (helpers + 1)), make_(make) {}

    // A helper's work: pieces until none is left or the writing has ended. What making one
    // throws waits in its place for the writing thread.
    void Help() EXCLUDES(mutex_) {
        for (;;) {
            std::size_t index = 0;
            Made made;
            {
                GuardedLock lock(mutex_);
                lock.Wait(changed_, [&]() NO_THREAD_SAFETY_ANALYSIS {
                    return ended_ || next_ == count_ || next_ < written_ + ahead_;
                });
                if (ended_ || next_ == count_) return;
                index = next_++;
                if (!spare_.empty()) {
                    made.text = std::move(spare_.back());
                    spare_.pop_back();
                }
            }
            made.text.clear();
            try {
                make_(index, made.text);
            } catch (...) {
                made.failure = std::current_exception();
            }
            GuardedLock lock(mutex_);
            made_.emplace(index, std::move(made));
            changed_.notify_all();
        }
    }

    // The writing thread's turn at piece `index`: the piece a helper made, or made here when
    // none has begun it; throws what making it threw.
    std::vector<char> Take(std::size_t index) EXCLUDES(mutex_) {
        GuardedLock lock(mutex_);
        if (next_ == index) {
            ++next_;
            lock.Unlock();
            std::vector<char> text;
            make_(index, text);
            lock.Lock();
            return text;
        }
        lock.Wait(changed_, [&]() NO_THREAD_SAFETY_ANALYSIS { return made_.count(index) != 0; });
        Made made = std::move(made_.at(index));
        made_.erase(index);
        if (made.failure) std::rethrow_exception(made.failure);
        return std::move(made.text);
    }
    // Piece `index` is written: its memory is handed back for a later one.
    void Written(std::size_t index, std::vector<char> text) EXCLUDES(mutex_) {
        GuardedLock lock(mutex_);
        written_ = index + 1;
        spare_.push_back(std::move(text));
        changed_.notify_all();
    }
    // The helpers begin no further piece.
    void End() EXCLUDES(mutex_) {
        GuardedLock lock(mutex_);
        ended_ = true;
        changed_.notify_all();
    }

private:
    struct Made {
        std::vector<char> text;
        std::exception_ptr failure;
    };
    const std::size_t count_;
    const std::size_t ahead_;
    const std::function<void(std::size_t, std::vector<char>&)>& make_;
    GuardedMutex mutex_;
    std::condition_variable changed_;
    std::size_t next_ GUARDED_BY(mutex_) = 0;     // the first piece no thread has begun
    std::size_t written_ GUARDED_BY(mutex_) = 0;  // the pieces written
    std::map<std::size_t, Made> made_ GUARDED_BY(mutex_);
    std::vector<std::vector<char>> spare_ GUARDED_BY(mutex_);
    bool ended_ GUARDED_BY(mutex_) = false;
};

}  // namespace

std::size_t PieceHelpers() {
    return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 2, 4) - 1;
}

void WriteOrderedPieces(LineWriter& out, std::size_t count,
                        const std::function<void(std::size_t, std::vector<char>&)>& make,
                        std::size_t helpers) {
    Pieces pieces(count, helpers, make);
    // Where a helper gets no thread, the writing thread makes what none has begun; a helper run
    // after it finds the writing ended.
    RunBeside(
        std::min(helpers, count > 0 ? count - 1 : 0), [&](std::size_t) { pieces.Help(); },
        [&](std::size_t) {
            try {
                for (std::size_t index = 0; index < count; ++index) {
                    std::vector<char> text = pieces.Take(index);
                    if (!text.empty()) out.WriteLines(std::string_view(text.data(), text.size()));
                    pieces.Written(index, std::move(text));
                }
            } catch (...) {
                pieces.End();
                throw;
            }
            pieces.End();
        });
}

}  // namespace answers
