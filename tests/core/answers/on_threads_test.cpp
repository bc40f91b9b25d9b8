#include "answers/on_threads.h"

#include <gtest/gtest.h>

#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// Each part once, the last on the calling thread, the others each on a thread of its own.
TEST(OnThreads, EveryPartRunsOnceTheLastHere) {
    for (std::size_t count = 1; count <= 5; ++count) {
        std::mutex mutex;
        std::vector<int> runs(count, 0);
        std::vector<std::thread::id> threads(count);
        answers::OnThreads(count, [&](std::size_t part) {
            std::lock_guard<std::mutex> lock(mutex);
            ++runs[part];
            threads[part] = std::this_thread::get_id();
        });
        EXPECT_EQ(runs, std::vector<int>(count, 1));
        EXPECT_EQ(threads.back(), std::this_thread::get_id());
        for (std::size_t part = 0; part + 1 < count; ++part) {
            EXPECT_NE(threads[part], std::this_thread::get_id()) << part;
        }
    }
}

// The failure of the first part to fail comes back once every part has ended.
TEST(OnThreads, AFailureComesBackAfterEveryPart) {
    std::mutex mutex;
    int ended = 0;
    try {
        answers::OnThreads(4, [&](std::size_t part) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                ++ended;
            }
            if (part == 3) throw std::logic_error("three");
            if (part == 1) throw std::runtime_error("one");
        });
        ADD_FAILURE() << "no failure came back";
    } catch (const std::runtime_error& failure) {
        EXPECT_STREQ(failure.what(), "one");
    }
    EXPECT_EQ(ended, 4);
}

TEST(OnThreads, PartsForWork) {
    EXPECT_EQ(answers::PartsFor(10, 100), 1u);
    const std::size_t parts = answers::PartsFor(100, 100);
    EXPECT_GE(parts, 1u);
    EXPECT_LE(parts, 4u);
}

}  // namespace
