// Two pieces of work side by side: both run to their end, and a failure of either reaches the
// caller after both have ended.
#include "shell/console/run_beside.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace {

TEST(RunBeside, BothRunAndAFailureOfEitherComesBackAfterBoth) {
    std::atomic<int> ended{0};
    std::thread::id beside_thread;
    s12conv::RunBeside([&] { beside_thread = std::this_thread::get_id(), ++ended; },
                       [&] { ++ended; });
    EXPECT_EQ(ended, 2);
    EXPECT_NE(beside_thread, std::this_thread::get_id());

    ended = 0;
    EXPECT_THROW(s12conv::RunBeside([&] { throw std::runtime_error("beside"); }, [&] { ++ended; }),
                 std::runtime_error);
    EXPECT_EQ(ended, 1);

    ended = 0;
    try {
        s12conv::RunBeside([&] { ++ended; }, [] { throw std::logic_error("here"); });
        ADD_FAILURE() << "nothing thrown";
    } catch (const std::logic_error&) {
        EXPECT_EQ(ended, 1) << "the second thread's work ended before the failure came back";
    }
}

}  // namespace
