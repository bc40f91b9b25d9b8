// The writing thread of a destination: buffers written in order and handed back, the caller
// held back when every buffer is in use, and a failed write reported at the same hand-over
// however fast or slow the writes go, with nothing written after it.
#include "shell/files/write_behind.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "shell/run/io_error.h"

namespace {

constexpr std::size_t kBufferSize = 64;

// Records what it writes; write number `fail_at` (from 0) fails; with `slow` each write takes
// a while, so that the caller runs into a full set of buffers.
class TestSink : public ByteSink {
public:
    TestSink(int fail_at, bool slow, std::size_t buffers)
        : fail_at_(fail_at), slow_(slow), buffers_(buffers) {}

    std::vector<std::string> written;         // by the writing thread; read after Finish
    std::atomic<int> hand_overs_returned{0};  // by the caller
    std::atomic<bool> caller_ran_ahead{false};

    void WriteOut(const char* data, std::size_t size) override {
        const int n = writes_++;
        // Hand-over k returns only once write k - B + 1 (from 1) is finished.
        if (hand_overs_returned > n + static_cast<int>(buffers_) - 1) caller_ran_ahead = true;
        if (slow_) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (n == fail_at_) throw IoError(ErrnoCode(ENOSPC), "write", "dest.txt");
        written.emplace_back(data, size);
    }

private:
    int fail_at_;
    bool slow_;
    std::size_t buffers_;
    int writes_ = 0;
};

std::string PieceText(int n) {
    return "piece " + std::to_string(n);
}

TEST(WriteBehind, WritesInOrderAndReportsAFailureAtTheSameHandOver) {
    struct Case {
        std::size_t buffers;
        int hand_overs;
        int fail_at;  // -1: none
    };
    const Case cases[] = {
        {2, 6, -1}, {3, 6, -1}, {2, 1, -1}, {2, 6, 0}, {2, 6, 3},
        {3, 6, 0},  {3, 6, 2},  {2, 6, 5},  // the last write: known only when all is finished
        {3, 6, 4},                          // within the last B - 1 hand-overs: the same
        {2, 1, 0},
    };
    for (const Case& c : cases) {
        for (const bool slow : {false, true}) {
            const std::string where = std::to_string(c.buffers) + " buffers, " +
                                      std::to_string(c.hand_overs) + " hand-overs, failing " +
                                      std::to_string(c.fail_at) + (slow ? ", slow" : "");
            TestSink sink(c.fail_at, slow, c.buffers);
            WriteBehind behind(sink, kBufferSize, c.buffers);
            auto buffer = std::make_unique<char[]>(kBufferSize);
            std::set<const char*> buffers_seen{buffer.get()};
            int failed_at_hand_over = -1;  // from 1
            for (int n = 1; n <= c.hand_overs; ++n) {
                const std::string text = PieceText(n - 1);
                std::memcpy(buffer.get(), text.data(), text.size());
                try {
                    behind.HandOver(buffer, text.size());
                } catch (const IoError& error) {
                    EXPECT_EQ(error.code().value(), ENOSPC) << where;
                    failed_at_hand_over = n;
                    break;
                }
                ASSERT_NE(buffer, nullptr) << where;
                buffers_seen.insert(buffer.get());
                ++sink.hand_overs_returned;
            }
            bool finish_failed = false;
            try {
                behind.Finish();
            } catch (const IoError&) {
                finish_failed = true;
            }

            const int expected_hand_over = c.fail_at + static_cast<int>(c.buffers);
            EXPECT_EQ(failed_at_hand_over, c.fail_at >= 0 && expected_hand_over <= c.hand_overs
                                               ? expected_hand_over
                                               : -1)
                << where;
            EXPECT_EQ(finish_failed, c.fail_at >= 0) << where;
            EXPECT_LE(buffers_seen.size(), c.buffers) << where;
            EXPECT_FALSE(sink.caller_ran_ahead) << where;
            // Every write before the failed one, in order, and none after it.
            std::vector<std::string> expected;
            for (int n = 0; n < (c.fail_at >= 0 ? c.fail_at : c.hand_overs); ++n) {
                expected.push_back(PieceText(n));
            }
            EXPECT_EQ(sink.written, expected) << where;
        }
    }
}

TEST(WriteBehind, WritesOutWhatWasHandedOverWhenItEndsWithoutFinish) {
    TestSink sink(-1, true, 2);
    {
        WriteBehind behind(sink, kBufferSize, 2);
        auto buffer = std::make_unique<char[]>(kBufferSize);
        for (int n = 0; n < 3; ++n) {
            const std::string text = PieceText(n);
            std::memcpy(buffer.get(), text.data(), text.size());
            behind.HandOver(buffer, text.size());
        }
    }
    EXPECT_EQ(sink.written, (std::vector<std::string>{"piece 0", "piece 1", "piece 2"}));
}

}  // namespace
