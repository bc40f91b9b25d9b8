// The content of the sample files: call-record and meter blocks that look like an exchange's,
// repeatable from a seed. Used by s12gen and by the benchmarks.
#pragma once

#include <cstddef>
#include <cstdint>

namespace samples {

inline constexpr std::size_t kCallBlockSize = 2048;
inline constexpr std::size_t kMeterBlockSize = 1600;

struct Random {
    std::uint64_t state;
    std::uint64_t Next() {  // splitmix64
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    unsigned Below(unsigned n) { return static_cast<unsigned>(Next() % n); }
};

// One call-record block: 8 random leading bytes and 34 records, most of them calls in EBCDIC
// digits, some filler records and a few of random bytes. The first block (`first`) begins
// with a fixed example call.
void CallBlock(std::uint8_t* block, bool first, Random& random);

// The same with the A-numbers of all calls, damaged records included, drawn from `numbers`
// 8-digit numbers (1 to 100000000), scattered over all of them.
void CallBlockOfNumbers(std::uint8_t* block, bool first, Random& random, std::uint64_t numbers);

// One meter block of 100 entries: 7 digits, 0xEA, 8 digits; some blank or random entries. The
// first block begins with the example entry 1234567, 00012805.
void MeterBlock(std::uint8_t* block, bool first, Random& random);

// One block of the meter reading of month `month` of the same subscribers: entry k of the
// file (from `first_entry` on) is subscriber k, with a 7-digit number of its own (scattered, for
// k below 9000000) and a counter that grows by the subscriber's own monthly use, going round
// after 99999999. `random` leaves about one entry in 100 blank and makes one counter in 1000
// damaged, so that two readings with two seeds differ in those.
void MeterReadingBlock(std::uint8_t* block, std::uint64_t first_entry, unsigned month,
                       Random& random);

}  // namespace samples
