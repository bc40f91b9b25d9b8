#include "answers/ordered_pieces.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

#include "common/guarded_mutex.h"

namespace answers {

namespace {

// The odd pieces, made on the second thread, at most kAhead of them waiting to be written.
class OddPieces {
public:
    static constexpr std::size_t kAhead = 2;

    OddPieces(std::size_t count, const std::function<void(std::size_t, std::vector<char>&)>& make)
        : count_(count), make_(make) {}

    // The second thread's work; what it throws goes to the piece that Take waits for.
    void Make() EXCLUDES(mutex_) {
        try {
            for (std::size_t index = 1; index < count_; index += 2) {
                std::vector<char> text;
                {
                    GuardedLock lock(mutex_);
                    lock.Wait(changed_, [&]() NO_THREAD_SAFETY_ANALYSIS {
                        return ready_.size() < kAhead || ended_;
                    });
                    if (ended_) return;
                    if (!spare_.empty()) {
                        text = std::move(spare_.back());
                        spare_.pop_back();
                    }
                }
                text.clear();
                make_(index, text);
                GuardedLock lock(mutex_);
                ready_.push_back(std::move(text));
                changed_.notify_all();
            }
        } catch (...) {
            GuardedLock lock(mutex_);
            failure_ = std::current_exception();
            changed_.notify_all();
        }
    }

    // The next odd piece, once it is made; throws what making it threw.
    std::vector<char> Take() EXCLUDES(mutex_) {
        GuardedLock lock(mutex_);
        lock.Wait(changed_, [&]() NO_THREAD_SAFETY_ANALYSIS {
            return !ready_.empty() || failure_ != nullptr;
        });
        if (ready_.empty()) std::rethrow_exception(failure_);
        std::vector<char> text = std::move(ready_.front());
        ready_.pop_front();
        changed_.notify_all();
        return text;
    }
    // Hands a written piece's memory back for a later one.
    void GiveBack(std::vector<char> text) EXCLUDES(mutex_) {
        GuardedLock lock(mutex_);
        spare_.push_back(std::move(text));
    }
    // The second thread makes no further piece.
    void End() EXCLUDES(mutex_) {
        GuardedLock lock(mutex_);
        ended_ = true;
        changed_.notify_all();
    }

private:
    const std::size_t count_;
    const std::function<void(std::size_t, std::vector<char>&)>& make_;
    GuardedMutex mutex_;
    std::condition_variable changed_;
    std::deque<std::vector<char>> ready_ GUARDED_BY(mutex_);
    std::vector<std::vector<char>> spare_ GUARDED_BY(mutex_);
    std::exception_ptr failure_ GUARDED_BY(mutex_);
    bool ended_ GUARDED_BY(mutex_) = false;
};

void Write(LineWriter& out, const std::vector<char>& text) {
    if (!text.empty()) out.WriteLines(std::string_view(text.data(), text.size()));
}

}  // namespace

void WriteOrderedPieces(LineWriter& out, std::size_t count,
                        const std::function<void(std::size_t, std::vector<char>&)>& make) {
    OddPieces odd(count, make);
    std::thread helper;
    if (count > 1) {
        try {
            helper = std::thread([&] { odd.Make(); });
        } catch (const std::system_error&) {
            // No second thread: this one makes every piece.
        }
    }
    const auto stop_helper = [&] {
        odd.End();
        if (helper.joinable()) helper.join();
    };
    try {
        std::vector<char> text;
        for (std::size_t index = 0; index < count; ++index) {
            if (index % 2 == 1 && helper.joinable()) {
                std::vector<char> made = odd.Take();
                Write(out, made);
                odd.GiveBack(std::move(made));
                continue;
            }
            text.clear();
            make(index, text);
            Write(out, text);
        }
    } catch (...) {
        stop_helper();
        throw;
    }
    stop_helper();
}

}  // namespace answers
