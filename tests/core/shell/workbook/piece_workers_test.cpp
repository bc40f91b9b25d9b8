// The workers of the workbooks' pieces: every task posted runs once, from any number of
// posting threads, each with its thread's own scratch; the destructor waits for them.
#include "shell/workbook/piece_workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

namespace {

TEST(PieceWorkers, EveryTaskRunsOnceWithItsThreadsOwnScratch) {
    std::atomic<int> ran{0};
    std::vector<std::atomic<int>> runs(4000);
    std::mutex seen_mutex;
    std::set<PieceScratch*> scratches;
    {
        PieceWorkers workers(3);
        EXPECT_EQ(workers.Threads(), 3u);
        std::vector<std::thread> posters;
        for (int p = 0; p < 4; ++p) {
            posters.emplace_back([&, p] {
                for (int t = 0; t < 1000; ++t) {
                    workers.Post([&, n = p * 1000 + t](PieceScratch* scratch) {
                        ASSERT_NE(scratch, nullptr);
                        scratch->xml.Append("x");  // its own: no other thread touches it
                        ++runs[static_cast<std::size_t>(n)];
                        ++ran;
                        const std::lock_guard<std::mutex> lock(seen_mutex);
                        scratches.insert(scratch);
                    });
                }
            });
        }
        for (std::thread& poster : posters) poster.join();
    }  // waits for every task
    EXPECT_EQ(ran.load(), 4000);
    for (std::size_t n = 0; n < runs.size(); ++n) ASSERT_EQ(runs[n].load(), 1) << n;
    EXPECT_LE(scratches.size(), 3u);
    EXPECT_EQ(PieceWorkers(0).Threads(), 1u);
}

}  // namespace
