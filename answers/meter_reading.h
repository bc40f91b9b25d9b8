// What one reading of the meters lists of its numbers of seven digits, for --diff: a bitmap of
// the 10^7 numbers, another of those listed again, and each number's first counter in 32 bits,
// kept in the order the numbers came and put in the order of the numbers, by their ranks in
// the bitmap, once the reading has ended.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace answers {

class MeterReading {
public:
    static constexpr std::uint32_t kNumbers = 10000000;
    static constexpr std::size_t kWords = (kNumbers + 63) / 64;
    // A counter in 32 bits: its value when its 8 characters are digits, or kOdd with its place
    // among the reading's other counters, kept as they stand.
    static constexpr std::uint32_t kOdd = 0x80000000u;

    MeterReading() = default;
    MeterReading(const MeterReading&) = delete;
    MeterReading& operator=(const MeterReading&) = delete;

    // Marks number `n` (below kNumbers) listed: true the first time, after which its counter
    // is to be given to Arrive; false when it was listed before, and it is marked repeated.
    bool ListFirst(std::uint32_t n) {
        std::uint64_t& word = listed_.Word(n);
        const std::uint64_t bit = std::uint64_t{1} << (n & 63);
        if ((word & bit) == 0) {
            word |= bit;
            return true;
        }
        repeated_.Word(n) |= bit;
        return false;
    }
    // The first counter of number `n`, as CounterOf makes it.
    void Arrive(std::uint32_t n, std::uint32_t counter) {
        if (last_ == kChunk) {
            arrivals_.push_back(std::make_unique_for_overwrite<std::uint64_t[]>(kChunk));
            last_ = 0;
        }
        arrivals_.back()[last_++] = std::uint64_t{n} << 32 | counter;
    }
    // A counter's 32 bits from its 8 characters (a word, digit_words.h).
    std::uint32_t CounterOf(std::uint64_t text);
    // The characters of a counter that is no number.
    std::uint64_t OddCounter(std::uint32_t counter) const { return odd_[counter & ~kOdd]; }
    bool HasOddCounters() const { return !odd_.empty(); }
    // The words of the bitmap of the listed numbers (for fetching them ahead).
    const std::uint64_t* ListedWords() { return &listed_.Word(0); }

    // Puts the counters in the order of the numbers; no number is listed afterwards. Once only.
    void PutInOrder();
    bool InOrder() const { return in_order_; }

    // Once in order: the listed numbers' bits of word `w` (numbers 64w to 64w + 63), the count
    // of the numbers listed below word `w` (up to kWords), the counter of the number of rank
    // `rank`, whether `n` was listed again, and the count of numbers listed.
    std::uint64_t ListedAt(std::size_t w) const { return listed_.At(w); }
    std::uint32_t RankAt(std::size_t w) const { return ranks_.empty() ? 0 : ranks_[w]; }
    std::uint32_t CounterAt(std::uint32_t rank) const { return counters_[rank]; }
    bool Repeated(std::uint32_t n) const { return (repeated_.At(n >> 6) >> (n & 63) & 1) != 0; }
    std::size_t Count() const { return counters_.size(); }

private:
    // kWords words of bits, all clear; the memory is asked for at the first word used, and the
    // system maps its pages as they are first written.
    class Bits {
    public:
        Bits() = default;
        ~Bits();
        Bits(const Bits&) = delete;
        Bits& operator=(const Bits&) = delete;
        // The word that holds the bit of `n`.
        std::uint64_t& Word(std::uint32_t n) {
            if (words_ == nullptr) Allocate();
            return words_[n >> 6];
        }
        std::uint64_t At(std::size_t w) const { return words_ == nullptr ? 0 : words_[w]; }
        bool Empty() const { return words_ == nullptr; }

    private:
        void Allocate();
        std::uint64_t* words_ = nullptr;
    };

    static constexpr std::size_t kChunk = std::size_t{1} << 16;
    Bits listed_;
    Bits repeated_;
    // Until in order: number << 32 | counter in the order they came, in chunks of kChunk (none
    // copied as they grow).
    std::vector<std::unique_ptr<std::uint64_t[]>> arrivals_;
    std::size_t last_ = kChunk;  // used in the last chunk
    // Once in order: the counters in the order of the numbers, and each word's rank.
    std::vector<std::uint32_t> counters_;
    std::vector<std::uint32_t> ranks_;
    std::vector<std::uint64_t> odd_;  // the counters that are no number, as they stand
    bool in_order_ = false;
};

}  // namespace answers
