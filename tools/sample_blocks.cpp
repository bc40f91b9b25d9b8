#include "tools/sample_blocks.h"

#include <cstring>

namespace samples {

namespace {

std::uint8_t Digit(unsigned d) {
    return static_cast<std::uint8_t>(0xF0 + d % 10);
}

void Digits(std::uint8_t* out, std::size_t count, Random& random) {
    for (std::size_t i = 0; i < count; ++i) out[i] = Digit(random.Below(10));
}

void Number(std::uint8_t* out, std::size_t count, unsigned value) {
    for (std::size_t i = count; i > 0; --i, value /= 10) out[i - 1] = Digit(value % 10);
}

// The example call: 2, 001, 37004815, 810495123456789, 0315 140739, 000217, 000012, 03 11 0 1.
constexpr std::uint8_t kExampleCall[60] = {
    0xF2, 0xF0, 0xF0, 0xF1, 0xF3, 0xF7, 0xF0, 0xF0, 0xF4, 0xF8, 0xF1, 0xF5, 0xF8, 0xF1, 0xF0,
    0xF4, 0xF9, 0xF5, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0xF0, 0xF3, 0xF1,
    0xF5, 0xF1, 0xF4, 0xF0, 0xF7, 0xF3, 0xF9, 0xF0, 0xF0, 0xF0, 0xF2, 0xF1, 0xF7, 0xF0, 0xF0,
    0xF0, 0xF0, 0xF1, 0xF2, 0xF0, 0xF3, 0xF1, 0xF1, 0xF0, 0xF1, 0x01, 0x23, 0x00, 0x00, 0x02};

// The n-th of the numbers below `limit` (n below limit), scattered: n times a step that has no
// factor in common with limit.
std::uint64_t Scattered(std::uint64_t n, std::uint64_t step, std::uint64_t limit) {
    return n * step % limit;
}

void NumberOf(std::uint8_t* out, std::size_t count, std::uint64_t value) {
    for (std::size_t i = count; i > 0; --i, value /= 10) out[i - 1] = Digit(value % 10);
}

// splitmix64's mixing of one value: a subscriber's own figures, whatever the seed.
std::uint64_t Mixed(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// A call record (`numbers` 0: the A-number of 8 random digits, or of random bytes in a damaged
// record).
void CallRecord(std::uint8_t* r, Random& random, std::uint64_t numbers = 0) {
    const unsigned kind = random.Below(100);
    if (kind < 6) {  // filler record
        std::memset(r, 0xFF, 60);
        if (kind < 3) r[0] = 0xC6;
        return;
    }
    if (kind < 9) {  // damaged record: random bytes
        for (int i = 0; i < 60; ++i) r[i] = static_cast<std::uint8_t>(random.Next());
        if (r[0] == 0xC6 || r[0] >= 0xFA) r[0] = 0xF1;
        if (numbers != 0) NumberOf(r + 4, 8, Scattered(random.Next() % numbers, 48271, 100000000));
        return;
    }
    r[0] = Digit(1 + random.Below(4));   // T
    Number(r + 1, 3, random.Below(20));  // CAT
    if (numbers == 0) {
        Digits(r + 4, 8, random);  // A-NUMBER
    } else {
        NumberOf(r + 4, 8, Scattered(random.Next() % numbers, 48271, 100000000));
    }
    Digits(r + 12, 15, random);                              // B-NUMBER
    if (random.Below(4) == 0) std::memset(r + 19, 0x40, 8);  // a short B-number, blank-padded
    if (random.Below(50) == 0) r[12] = 0x5C;                 // "*" or "#" in a service code
    if (random.Below(50) == 0) r[13] = 0x7B;
    Number(r + 27, 2, 1 + random.Below(12));  // DATE mm
    Number(r + 29, 2, 1 + random.Below(28));  //      dd
    Number(r + 31, 2, random.Below(24));      // TIME hh
    Number(r + 33, 2, random.Below(60));      //      mm
    Number(r + 35, 2, random.Below(60));      //      ss
    Number(r + 37, 6, random.Below(3000));    // DURAT.
    Number(r + 43, 6, random.Below(500));     // PULSES
    Number(r + 49, 2, random.Below(16));      // TC
    Number(r + 51, 2, random.Below(16));      // RC
    r[53] = Digit(random.Below(2));           // R
    r[54] = Digit(random.Below(2));           // M
    for (int i = 55; i < 59; ++i) {           // INC, OUTG: binary trunk groups
        r[i] = random.Below(3) == 0 ? 0x00 : static_cast<std::uint8_t>(random.Below(0x40));
    }
    r[59] = random.Below(2) ? static_cast<std::uint8_t>(random.Below(4)) : Digit(random.Below(4));
}

void MeterEntry(std::uint8_t* e, Random& random) {
    const unsigned kind = random.Below(100);
    if (kind < 4) {  // unused entry
        std::memset(e, kind < 2 ? 0x40 : 0x00, 16);
        return;
    }
    if (kind < 6) {  // damaged entry
        for (int i = 0; i < 16; ++i) e[i] = static_cast<std::uint8_t>(random.Next());
        return;
    }
    Digits(e, 7, random);
    e[7] = 0xEA;
    Number(e + 8, 8, static_cast<unsigned>(random.Below(100000000)));
}

}  // namespace

void CallBlock(std::uint8_t* block, bool first, Random& random) {
    for (int i = 0; i < 8; ++i) block[i] = static_cast<std::uint8_t>(random.Next());
    for (int n = 0; n < 34; ++n) CallRecord(block + 8 + 60 * n, random);
    if (first) std::memcpy(block + 8, kExampleCall, 60);
}

void CallBlockOfNumbers(std::uint8_t* block, bool first, Random& random, std::uint64_t numbers) {
    for (int i = 0; i < 8; ++i) block[i] = static_cast<std::uint8_t>(random.Next());
    for (int n = 0; n < 34; ++n) CallRecord(block + 8 + 60 * n, random, numbers);
    if (first) std::memcpy(block + 8, kExampleCall, 60);
}

void MeterReadingBlock(std::uint8_t* block, std::uint64_t first_entry, unsigned month,
                       Random& random) {
    for (std::uint64_t k = 0; k < 100; ++k) {
        std::uint8_t* e = block + 16 * k;
        const std::uint64_t subscriber = first_entry + k;
        const unsigned kind = random.Below(1000);
        if (kind < 10) {  // no entry this month
            std::memset(e, 0x40, 16);
            continue;
        }
        NumberOf(e, 7, 1000000 + Scattered(subscriber % 9000000, 7919, 9000000));
        e[7] = 0xEA;
        const std::uint64_t start = Mixed(2 * subscriber) % 100000000;
        const std::uint64_t use = Mixed(2 * subscriber + 1) % 20000;
        NumberOf(e + 8, 8, (start + month * use) % 100000000);
        if (kind == 10) e[8 + random.Below(8)] = 0xC1;  // a damaged counter: "A"
    }
}

void MeterBlock(std::uint8_t* block, bool first, Random& random) {
    for (int k = 0; k < 100; ++k) MeterEntry(block + 16 * k, random);
    if (first) {  // the example entry 1234567, 00012805
        static constexpr std::uint8_t kExample[16] = {0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6,
                                                      0xF7, 0xEA, 0xF0, 0xF0, 0xF0, 0xF1,
                                                      0xF2, 0xF8, 0xF0, 0xF5};
        std::memcpy(block, kExample, 16);
    }
}

}  // namespace samples
