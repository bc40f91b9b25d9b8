// Work beside the calling thread: every helper once on a thread of its own while `here` runs on
// the calling thread, told how many got one; a failure of any part reaches the caller once every
// part has ended, the helpers' first (in their order), then here's.
#include "common/run_beside.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

TEST(RunBeside, EveryHelperOnAThreadOfItsOwnAndHereOnTheCallingThread) {
    for (std::size_t helpers = 0; helpers <= 4; ++helpers) {
        std::mutex mutex;
        std::vector<int> runs(helpers, 0);
        std::vector<std::thread::id> threads(helpers);
        std::size_t told = 99;
        std::thread::id here_thread;
        RunBeside(
            helpers,
            [&](std::size_t index) {
                const std::lock_guard<std::mutex> lock(mutex);
                ++runs[index];
                threads[index] = std::this_thread::get_id();
            },
            [&](std::size_t started) {
                told = started;
                here_thread = std::this_thread::get_id();
            });
        EXPECT_EQ(runs, std::vector<int>(helpers, 1));
        EXPECT_EQ(told, helpers);
        EXPECT_EQ(here_thread, std::this_thread::get_id());
        for (const std::thread::id& id : threads) EXPECT_NE(id, std::this_thread::get_id());
    }
}

TEST(RunBeside, AFailureOfAnyPartComesBackAfterEveryPart) {
    std::atomic<int> ended{0};
    std::thread::id beside_thread;
    RunBeside([&] { beside_thread = std::this_thread::get_id(), ++ended; }, [&] { ++ended; });
    EXPECT_EQ(ended, 2);
    EXPECT_NE(beside_thread, std::this_thread::get_id());

    ended = 0;
    EXPECT_THROW(RunBeside([&] { throw std::runtime_error("beside"); }, [&] { ++ended; }),
                 std::runtime_error);
    EXPECT_EQ(ended, 1);

    ended = 0;
    try {
        RunBeside([&] { ++ended; }, [] { throw std::logic_error("here"); });
        ADD_FAILURE() << "nothing thrown";
    } catch (const std::logic_error&) {
        EXPECT_EQ(ended, 1) << "the second thread's work ended before the failure came back";
    }

    // Several fail: the first helper's failure in their order, before here's.
    ended = 0;
    try {
        RunBeside(
            3,
            [&](std::size_t index) {
                ++ended;
                if (index == 2) throw std::logic_error("two");
                if (index == 1) throw std::runtime_error("one");
            },
            [&](std::size_t) {
                ++ended;
                throw std::logic_error("here");
            });
        ADD_FAILURE() << "nothing thrown";
    } catch (const std::runtime_error& failure) {
        EXPECT_STREQ(failure.what(), "one");
    }
    EXPECT_EQ(ended, 4);
}

}  // namespace
