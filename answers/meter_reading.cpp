#include "answers/meter_reading.h"

#include <cstdlib>
#include <new>

#include "answers/digit_words.h"

namespace answers {

MeterReading::Bits::~Bits() {
    std::free(words_);
}

void MeterReading::Bits::Allocate() {
    words_ = static_cast<std::uint64_t*>(std::calloc(kWords, sizeof(std::uint64_t)));
    if (words_ == nullptr) throw std::bad_alloc();
}

std::uint32_t MeterReading::CounterOf(std::uint64_t text) {
    if (AllDigits(text)) return DigitsValue(text);
    odd_.push_back(text);
    return kOdd | static_cast<std::uint32_t>(odd_.size() - 1);
}

void MeterReading::PutInOrder() {
    if (in_order_) return;
    in_order_ = true;
    if (listed_.Empty()) return;
    ranks_.resize(kWords + 1);
    std::uint32_t count = 0;
    for (std::size_t w = 0; w < kWords; ++w) {
        ranks_[w] = count;
        count += Ones(listed_.At(w));
    }
    ranks_[kWords] = count;
    counters_.resize(count);
    // Each counter to its number's rank, the words of the rank fetched a few ahead. (The
    // builtin stands in the loop itself: GCC drops the calls of a function that holds nothing
    // else, finding it to have no effect.)
    constexpr std::size_t kAhead = 16;
    const std::uint64_t* const listed = ListedWords();
    for (std::size_t c = 0; c < arrivals_.size(); ++c) {
        const std::uint64_t* const chunk = arrivals_[c].get();
        const std::size_t size = c + 1 == arrivals_.size() ? last_ : kChunk;
        for (std::size_t i = 0; i < size; ++i) {
#if defined(__GNUC__)
            if (i + kAhead < size) {
                const auto ahead = static_cast<std::uint32_t>(chunk[i + kAhead] >> 32);
                __builtin_prefetch(&ranks_[ahead >> 6]);
                __builtin_prefetch(listed + (ahead >> 6));
            }
#endif
            const auto n = static_cast<std::uint32_t>(chunk[i] >> 32);
            const std::uint64_t below = listed[n >> 6] & ((std::uint64_t{1} << (n & 63)) - 1);
            counters_[ranks_[n >> 6] + Ones(below)] = static_cast<std::uint32_t>(chunk[i]);
        }
    }
    arrivals_.clear();
    arrivals_.shrink_to_fit();
}

}  // namespace answers
