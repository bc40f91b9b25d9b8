#include "answers/totals_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory_resource>
#include <mutex>
#include <new>
#include <random>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using answers::TotalsTable;

struct Expected {
    std::uint64_t calls = 0, seconds = 0, pulses = 0;
};

// Every key of the table in order, against a map of what was added.
void ExpectInOrder(TotalsTable& table, const std::map<std::uint64_t, Expected>& expected) {
    table.Sort();
    ASSERT_EQ(table.Size(), expected.size());
    auto want = expected.begin();
    for (TotalsTable::OrderedReader in_order(table); !in_order.Done(); in_order.Next(), ++want) {
        ASSERT_NE(want, expected.end());
        ASSERT_EQ(in_order.Key(), want->first);
        const TotalsTable::Sums sums = in_order.Value();
        ASSERT_EQ(sums.calls, want->second.calls) << want->first;
        ASSERT_EQ(sums.seconds, want->second.seconds) << want->first;
        ASSERT_EQ(sums.pulses, want->second.pulses) << want->first;
    }
    EXPECT_EQ(want, expected.end());
}

// Counts of calls for keys spread over the whole range and crowded into a narrow one (as an
// exchange's numbers are), each several times, against a map: few keys (sorted by
// comparison), enough for the radix sort on one thread, and enough for two threads and for the
// buckets to split many times; the highest keys and key 0 among them.
TEST(TotalsTable, KeysComeOutInOrderWithTheirSums) {
    std::mt19937_64 random(2026);
    for (const std::size_t calls : {3000u, 20000u, 400000u}) {
        for (const std::uint64_t range : {TotalsTable::kKeyLimit, std::uint64_t{60000}}) {
            TotalsTable table;
            std::map<std::uint64_t, Expected> expected;
            {
                TotalsTable::Adder adder(table);
                for (std::size_t n = 0; n < calls; ++n) {
                    std::uint64_t key = random() % range;
                    if (range != TotalsTable::kKeyLimit) key += 37004815;
                    if (n % 7 == 0) key = TotalsTable::kKeyLimit - 1 - n % 3;
                    if (n % 11 == 0) key = 0;
                    const auto seconds = static_cast<std::uint32_t>(random() % 360000);
                    const bool summed = n % 5 != 0;  // a call left out of the sums
                    adder.Add(key, seconds, 3 * seconds, summed);
                    Expected& sums = expected[key];
                    ++sums.calls;
                    if (summed) {
                        sums.seconds += seconds;
                        sums.pulses += 3 * seconds;
                    }
                }
                adder.Flush();
            }
            ExpectInOrder(table, expected);
        }
    }
}

// Two adders fill one table on two threads at once, a key in either or both, through the locks
// of the parts; the keys come out once each with the sums of both.
TEST(TotalsTable, TwoThreadsFillOneTable) {
    for (const std::uint64_t range : {std::uint64_t{1} << 30, std::uint64_t{5000}, std::uint64_t{3}}) {
        TotalsTable table;
        std::vector<std::uint64_t> keys[2];
        std::mt19937_64 random(range);
        std::map<std::uint64_t, Expected> expected;
        for (auto& half : keys) {
            for (int n = 0; n < 200000; ++n) {
                half.push_back(random() % range);
                Expected& sums = expected[half.back()];
                ++sums.calls;
                sums.seconds += half.back() % 1000;
                sums.pulses += 1;
            }
        }
        const auto fill = [&](const std::vector<std::uint64_t>& half) {
            TotalsTable::Adder adder(table);
            for (const std::uint64_t key : half) {
                adder.Add(key, static_cast<std::uint32_t>(key % 1000), 1, true);
            }
            adder.Flush();
        };
        std::thread second([&] { fill(keys[1]); });
        fill(keys[0]);
        second.join();
        ExpectInOrder(table, expected);
    }
}

// Sums past what an entry's 32 bits hold, for one key alone and for keys among many, come out
// whole; the readers of stretches find each key's carries from any place.
TEST(TotalsTable, SumsPastThirtyTwoBitsAreCarried) {
    TotalsTable table;
    std::map<std::uint64_t, Expected> expected;
    {
        TotalsTable::Adder adder(table);
        std::mt19937_64 random(7);
        for (int n = 0; n < 300000; ++n) {
            const std::uint64_t key = n % 3 == 0 ? 5 + n % 4 * 1000 : random() % 100000;
            const std::uint32_t seconds = n % 3 == 0 ? 4000000000u : 17;
            const std::uint32_t pulses = n % 3 == 0 ? 3999999999u : 1;
            adder.Add(key, seconds, pulses, true);
            Expected& sums = expected[key];
            ++sums.calls;
            sums.seconds += seconds;
            sums.pulses += pulses;
        }
        adder.Flush();
    }
    ExpectInOrder(table, expected);
    EXPECT_GT(expected[5].seconds, std::uint64_t{1} << 36);
    // A stretch that begins after a carried key and one that begins at one.
    for (const std::size_t first : {std::size_t{1}, std::size_t{0}}) {
        TotalsTable::OrderedReader in_order(table, first, first + 3);
        auto want = std::next(expected.begin(), static_cast<std::ptrdiff_t>(first));
        for (; !in_order.Done(); in_order.Next(), ++want) {
            EXPECT_EQ(in_order.Key(), want->first);
            EXPECT_EQ(in_order.Value().seconds, want->second.seconds) << want->first;
            EXPECT_EQ(in_order.Value().pulses, want->second.pulses) << want->first;
        }
    }
}

// Sums added up elsewhere, past what every field of an entry holds, come in beside calls
// added one by one: for keys the table holds and for new ones.
TEST(TotalsTable, SumsAddedUpElsewhereComeIn) {
    TotalsTable table;
    std::map<std::uint64_t, Expected> expected;
    {
        TotalsTable::Adder adder(table);
        for (std::uint64_t key = 0; key < 5000; ++key) {
            adder.Add(key * 31, 7, 9, true);
            expected[key * 31] = {1, 7, 9};
        }
        adder.Flush();
    }
    std::mt19937_64 random(11);
    for (int n = 0; n < 3000; ++n) {
        const std::uint64_t key = (random() % 10000) * 31;
        const TotalsTable::Sums sums{random() % (std::uint64_t{1} << 34),
                                     random() % (std::uint64_t{1} << 44), random() % 1000};
        table.AddSums(key, sums);
        Expected& want = expected[key];
        want.calls += sums.calls;
        want.seconds += sums.seconds;
        want.pulses += sums.pulses;
    }
    ExpectInOrder(table, expected);
}

TEST(TotalsTable, AnEmptyTableAndOneTakingCallsAfterItsSort) {
    TotalsTable empty;
    empty.Sort();
    EXPECT_EQ(empty.Size(), 0u);
    EXPECT_TRUE(TotalsTable::OrderedReader(empty).Done());

    TotalsTable table;
    TotalsTable::Adder adder(table);
    adder.Add(1, 1, 1, true);
    adder.Flush();
    table.Sort();
    adder.Add(2, 1, 1, true);
    EXPECT_THROW(adder.Flush(), std::logic_error);
}

// A memory resource that counts what it holds, for threads at once; from `fail_after`
// blocks on, it has none.
class CountingMemory final : public std::pmr::memory_resource {
public:
    explicit CountingMemory(std::size_t fail_after = SIZE_MAX) : fail_after_(fail_after) {}
    std::size_t held = 0, most = 0, smallest = SIZE_MAX;

private:
    void* do_allocate(std::size_t bytes, std::size_t alignment) override {
        std::lock_guard<std::mutex> lock(mutex_);
        if (blocks_++ >= fail_after_) throw std::bad_alloc();
        held += bytes;
        most = std::max(most, held);
        smallest = std::min(smallest, bytes);
        return std::pmr::new_delete_resource()->allocate(bytes, alignment);
    }
    void do_deallocate(void* p, std::size_t bytes, std::size_t alignment) override {
        std::lock_guard<std::mutex> lock(mutex_);
        held -= bytes;
        std::pmr::new_delete_resource()->deallocate(p, bytes, alignment);
    }
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
        return this == &other;
    }
    std::mutex mutex_;
    std::size_t fail_after_;
    std::size_t blocks_ = 0;
};

// The table takes its buckets and words from the resource it is given, in blocks of 2 MiB
// and more, and gives back all of it.
TEST(TotalsTable, MemoryComesFromItsResourceAndGoesBack) {
    CountingMemory counting;
    {
        TotalsTable table(&counting);
        TotalsTable::Adder adder(table);
        for (std::uint64_t key = 0; key < 300000; ++key) adder.Add(key * 7919, 1, 1, true);
        adder.Flush();
        table.Sort();
        EXPECT_GE(counting.smallest, std::size_t{2} << 20);
        // The keys' entries and their words, with the buckets' room to spare.
        EXPECT_LT(counting.most, std::size_t{300000} * 48);
    }
    EXPECT_EQ(counting.held, 0u);
}

// Memory that runs out while the calls are added, on whichever thread adds them: the failure
// reaches the adders, and a table left with calls handed on and not added is let go whole.
TEST(TotalsTable, MemoryThatRunsOutFailsTheAdders) {
    CountingMemory memory(3);
    {
        TotalsTable table(&memory);
        const auto fill = [&](std::uint64_t first) {
            TotalsTable::Adder adder(table);
            for (std::uint64_t key = first; key < first + 2000000; ++key) {
                adder.Add(key * 7919, 1, 1, true);
            }
            adder.Flush();
        };
        bool failed[2] = {false, false};
        std::thread second([&] {
            try {
                fill(1);
            } catch (const std::bad_alloc&) {
                failed[1] = true;
            }
        });
        try {
            fill(1u << 30);
        } catch (const std::bad_alloc&) {
            failed[0] = true;
        }
        second.join();
        EXPECT_TRUE(failed[0] && failed[1]);
    }
    EXPECT_EQ(memory.held, 0u);
}

}  // namespace
