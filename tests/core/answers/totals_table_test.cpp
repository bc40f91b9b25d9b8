#include "answers/totals_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <vector>

namespace {

// Enough keys for the parts to grow many times, for two chunks of sums and for the radix sort
// (small tables are sorted otherwise): keys spread over the whole range and keys crowded into a
// narrow one, as an exchange's numbers are, each several times, against a map.
TEST(TotalsTable, ManyKeysComeOutInOrderWithTheirSums) {
    std::mt19937_64 random(2026);
    for (const std::uint64_t range : {answers::TotalsTable::kKeyLimit, std::uint64_t{30000}}) {
        answers::TotalsTable table;
        std::map<std::uint64_t, std::uint64_t> expected, calls;
        for (int n = 0; n < 150000; ++n) {  // more keys than one chunk of sums holds
            std::uint64_t key = random() % range;
            if (range != answers::TotalsTable::kKeyLimit) key += 37004815;
            if (n % 7 == 0) key = answers::TotalsTable::kKeyLimit - 1 - n % 3;  // the highest
            const std::uint32_t seconds = static_cast<std::uint32_t>(random() % 1000);
            const bool summed = n % 5 != 0;  // a call left out of the sums
            table.Add(key, seconds, 2 * seconds, summed);
            ++calls[key];
            if (summed) expected[key] += seconds;
        }
        ASSERT_EQ(table.Size(), calls.size());
        std::vector<std::uint64_t> keys;
        for (answers::TotalsTable::OrderedReader in_order(table); !in_order.Done();
             in_order.Next()) {
            const std::uint64_t key = in_order.Key();
            const answers::TotalsTable::Sums& sums = in_order.Value();
            keys.push_back(key);
            ASSERT_EQ(sums.calls, calls[key]) << key;
            ASSERT_EQ(sums.seconds, expected[key]) << key;
            ASSERT_EQ(sums.pulses, 2 * expected[key]) << key;
        }
        std::vector<std::uint64_t> expected_keys;
        for (const auto& [key, count] : calls) expected_keys.push_back(key);
        EXPECT_EQ(keys, expected_keys);
    }
}

// Two tables filled apart, with keys in one of them, in the other or in both: read together in
// order, in stretches cut at places of the first table, each key once with the sums of both.
TEST(TotalsTable, TwoTablesReadTogetherInOrder) {
    std::mt19937_64 random(2027);
    for (const std::uint64_t range : {std::uint64_t{1} << 30, std::uint64_t{40}}) {
        answers::TotalsTable tables[2];
        std::map<std::uint64_t, std::uint64_t> calls, seconds;
        for (int n = 0; n < 100000; ++n) {
            const std::uint64_t key = random() % range;
            const std::uint32_t s = static_cast<std::uint32_t>(random() % 1000);
            tables[random() % 2].Add(key, s, s, true);
            ++calls[key];
            seconds[key] += s;
        }
        answers::TotalsTable empty;
        EXPECT_EQ(answers::TotalsTable::DistinctKeys(tables[0], empty), tables[0].Size());
        EXPECT_EQ(answers::TotalsTable::DistinctKeys(tables[0], tables[1]), calls.size());
        std::vector<std::uint64_t> keys;
        const auto visit = [&](std::uint64_t key, const answers::TotalsTable::Sums& sums) {
            keys.push_back(key);
            EXPECT_EQ(sums.calls, calls[key]) << key;
            EXPECT_EQ(sums.seconds, seconds[key]) << key;
            EXPECT_EQ(sums.pulses, seconds[key]) << key;
        };
        // Stretches of 1000 keys of the first table, with the keys of the second among them.
        std::size_t second_first = 0;
        for (std::size_t first = 0; first < tables[0].Size(); first += 1000) {
            const std::size_t last = std::min(tables[0].Size(), first + 1000);
            const std::size_t second_last = last == tables[0].Size()
                                                ? tables[1].Size()
                                                : tables[1].PlaceOf(tables[0].KeyAt(last));
            answers::TotalsTable::Merge(
                answers::TotalsTable::OrderedReader(tables[0], first, last),
                answers::TotalsTable::OrderedReader(tables[1], second_first, second_last), visit);
            second_first = second_last;
        }
        std::vector<std::uint64_t> expected_keys;
        for (const auto& [key, count] : calls) expected_keys.push_back(key);
        EXPECT_EQ(keys, expected_keys);
    }
}

}  // namespace
