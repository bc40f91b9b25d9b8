// One reading's numbers: listed in any order, put in the order of the numbers with their
// first counters, the repeated ones marked, the counters that are no number as they stood.
#include "answers/meter_reading.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

#include "answers/digit_words.h"

namespace {

using answers::MeterReading;

TEST(MeterReading, CountersComeInTheOrderOfTheNumbers) {
    std::mt19937 random(1600);
    MeterReading reading;
    std::map<std::uint32_t, std::uint64_t> first;  // number: its first counter's characters
    std::map<std::uint32_t, bool> repeated;
    for (int n = 0; n < 300000; ++n) {
        // Numbers over the whole range, the highest and lowest among them, some again.
        std::uint32_t number = random() % MeterReading::kNumbers;
        if (n % 97 == 0) number = n % 2 == 0 ? 0 : MeterReading::kNumbers - 1;
        if (n % 5 == 0 && !first.empty()) number = first.rbegin()->first;
        char text[9];
        std::snprintf(text, sizeof text, "%08u", static_cast<unsigned>(random() % 100000000));
        if (n % 13 == 0) text[random() % 8] = 'A';
        const std::uint64_t counter = answers::Word(text);
        if (reading.ListFirst(number)) {
            ASSERT_TRUE(first.emplace(number, counter).second);
            reading.Arrive(number, reading.CounterOf(counter));
        } else {
            ASSERT_TRUE(first.count(number));
            repeated[number] = true;
        }
    }
    reading.PutInOrder();
    ASSERT_TRUE(reading.InOrder());
    EXPECT_EQ(reading.Count(), first.size());
    EXPECT_EQ(reading.RankAt(MeterReading::kWords), first.size());
    auto want = first.begin();
    std::uint32_t rank = 0;  // of `want`
    for (std::size_t w = 0; w < MeterReading::kWords; ++w) {
        ASSERT_EQ(reading.RankAt(w), rank);
        for (std::uint64_t bits = reading.ListedAt(w); bits != 0; bits &= bits - 1, ++want, ++rank) {
            ASSERT_NE(want, first.end());
            const auto number = static_cast<std::uint32_t>(w * 64 + std::countr_zero(bits));
            ASSERT_EQ(number, want->first);
            const std::uint32_t counter = reading.CounterAt(rank);
            const std::uint64_t text = (counter & MeterReading::kOdd) != 0
                                           ? reading.OddCounter(counter)
                                           : answers::EightDigits(counter);
            ASSERT_EQ(text, want->second) << number;
            EXPECT_EQ(reading.Repeated(number), repeated.count(number) != 0) << number;
        }
    }
    EXPECT_EQ(want, first.end());
    EXPECT_TRUE(reading.HasOddCounters());
}

TEST(MeterReading, AReadingOfNoNumber) {
    MeterReading reading;
    reading.PutInOrder();
    EXPECT_EQ(reading.Count(), 0u);
    EXPECT_EQ(reading.RankAt(MeterReading::kWords), 0u);
    EXPECT_EQ(reading.ListedAt(0), 0u);
    EXPECT_FALSE(reading.Repeated(5));
    EXPECT_FALSE(reading.HasOddCounters());
}

}  // namespace
