// The standard error of a batch: without a bar a job's lines are printed at once; with one, a
// job that ends before the bar begins is printed after its first draw, the bar cleared before
// each job's lines and at the end; the bar's thread returns once every worker is done, also
// when they were all done before it began.
#include "shell/console/batch_output.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <sstream>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using s12conv::BatchOutput;

TEST(BatchOutput, WithoutABarLinesArePrintedAtOnce) {
    std::ostringstream err;
    BatchOutput output(err, 0, 100, [] { return std::uint64_t{0}; });
    // No bar begins: a job that waited for one would wait for ever.
    std::future<void> printed =
        std::async(std::launch::async, [&] { output.Print("s12conv: a.s12: done\n"); });
    ASSERT_EQ(printed.wait_for(10s), std::future_status::ready);
    output.WorkerDone();
    output.ShowProgressUntilDone(1);
    EXPECT_EQ(err.str(), "s12conv: a.s12: done\n");
}

TEST(BatchOutput, AJobThatEndsBeforeTheBarBeginsIsPrintedAfterItsFirstDraw) {
    std::ostringstream err;
    BatchOutput output(err, 80, 200, [] { return std::uint64_t{100}; });
    std::thread worker([&] {
        output.Print("s12conv: a.s12: done\n");
        output.WorkerDone();
    });
    // The worker may be done before the bar's thread begins: it returns all the same.
    std::this_thread::sleep_for(20ms);
    std::future<void> shown =
        std::async(std::launch::async, [&] { output.ShowProgressUntilDone(1); });
    ASSERT_EQ(shown.wait_for(10s), std::future_status::ready);
    worker.join();
    const std::string text = err.str();
    const std::size_t bar = text.find("s12conv: [");
    const std::size_t line = text.find("s12conv: a.s12: done\n");
    ASSERT_NE(bar, std::string::npos) << text;
    ASSERT_NE(line, std::string::npos) << text;
    EXPECT_LT(bar, line) << "the bar comes first";
    EXPECT_NE(text.find(" 50%"), std::string::npos) << text;
    // Cleared before the line; no bar is left after it.
    EXPECT_EQ(text[line - 1], '\r') << text;
    const std::string after = text.substr(line + 21);
    EXPECT_TRUE(after.empty() || after.back() == '\r') << text;
}

TEST(BatchOutput, TheBarsThreadReturnsWhenEveryWorkerWasDoneBeforeIt) {
    for (const int columns : {0, 80}) {
        std::ostringstream err;
        BatchOutput output(err, columns, 10, [] { return std::uint64_t{10}; });
        for (int worker = 0; worker < 3; ++worker) output.WorkerDone();
        std::future<void> shown =
            std::async(std::launch::async, [&] { output.ShowProgressUntilDone(3); });
        EXPECT_EQ(shown.wait_for(10s), std::future_status::ready) << columns << " columns";
    }
}

}  // namespace
