// The decimal counter: its text after Set and after each count up, across every carry, and what
// Append writes.
#include "common/decimal_counter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// Counted up from each start, the text is that of std::to_string at every step: across the
// carries into a new digit (9, 99, 999 999) and inside the number (1099, 1999), and past the
// largest 64-bit number to its successor.
TEST(DecimalCounter, CountsUpAsTheNumbersTextGoes) {
    const std::uint64_t starts[] = {0, 95, 985, 1090, 1990, 999990, 18446744073709551610ull};
    for (const std::uint64_t start : starts) {
        DecimalCounter counter(start);
        for (std::uint64_t step = 0; step < 15; ++step) {
            const std::uint64_t value = start + step;
            const std::string expected =
                value < start ? "18446744073709551616" : std::to_string(value);
            ASSERT_EQ(counter.Text(), expected) << "from " << start << ", step " << step;
            ASSERT_EQ(counter.Length(), expected.size()) << "from " << start;
            char out[DecimalCounter::kCopied];
            ASSERT_EQ(counter.Append(out), out + expected.size() + 1);
            ASSERT_EQ(std::string(out, expected.size() + 1), expected + ",")
                << "from " << start << ", step " << step;
            if (value < start) break;  // past the successor of the largest number
            counter.Increment();
        }
    }
}

// Set starts again from any number, whatever was counted before.
TEST(DecimalCounter, SetStartsAgain) {
    DecimalCounter counter(99);
    counter.Increment();
    counter.Set(7);
    EXPECT_EQ(counter.Text(), "7");
    counter.Increment();
    counter.Increment();
    counter.Increment();
    EXPECT_EQ(counter.Text(), "10");
    counter.Set(0);
    EXPECT_EQ(counter.Text(), "0");
}

}  // namespace
