#include "answers/totals_table.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace answers {

namespace {

constexpr unsigned kFirstPartBits = 4;

// The words in the ascending order of their bits from `low` up (the bits below differ in no
// two words with the same bits above): a radix sort of three passes, each skipped when all the
// words have the same digit in it.
void SortByHighBits(std::pmr::vector<std::uint64_t>& words, unsigned low,
                    std::pmr::memory_resource& memory) {
    const std::size_t n = words.size();
    if (n < 4096) {
        std::sort(words.begin(), words.end());
        return;
    }
    const unsigned width = 64 - low;
    const unsigned first = width / 3, second = width / 3, third = width - 2 * (width / 3);
    const struct Pass {
        unsigned shift, bits;
    } passes[3] = {{low, first}, {low + first, second}, {low + first + second, third}};
    std::vector<std::size_t> counts[3];
    for (int p = 0; p < 3; ++p) counts[p].assign(std::size_t{1} << passes[p].bits, 0);
    for (const std::uint64_t word : words) {
        for (int p = 0; p < 3; ++p) {
            ++counts[p][word >> passes[p].shift & ((std::uint64_t{1} << passes[p].bits) - 1)];
        }
    }
    const std::size_t bytes = n * sizeof(std::uint64_t);
    std::uint64_t* const other = static_cast<std::uint64_t*>(memory.allocate(bytes, 64));
    std::uint64_t* from = words.data();
    std::uint64_t* to = other;
    for (int p = 0; p < 3; ++p) {
        std::vector<std::size_t>& offsets = counts[p];
        if (std::find(offsets.begin(), offsets.end(), n) != offsets.end()) continue;
        std::size_t at = 0;
        for (std::size_t& offset : offsets) at += std::exchange(offset, at);
        const unsigned shift = passes[p].shift;
        const std::uint64_t mask = (std::uint64_t{1} << passes[p].bits) - 1;
        for (std::size_t i = 0; i < n; ++i) to[offsets[from[i] >> shift & mask]++] = from[i];
        std::swap(from, to);
    }
    if (from != words.data()) std::copy(from, from + n, words.data());
    memory.deallocate(other, bytes, 64);
}

}  // namespace

TotalsTable::TotalsTable(std::pmr::memory_resource* memory)
    : parts_(std::size_t{1} << kPartBits),
      pending_(parts_.size() * kPending),
      pending_counts_(parts_.size(), 0),
      memory_(memory),
      sorted_(memory) {
    for (Part& part : parts_) {
        part.bits = kFirstPartBits;
        part.slots = NewSlots(kFirstPartBits);
    }
}

std::uint64_t* TotalsTable::NewSlots(unsigned bits) {
    const std::size_t count = std::size_t{1} << bits;
    auto* const slots =
        static_cast<std::uint64_t*>(memory_->allocate(count * sizeof(std::uint64_t), 64));
    std::fill(slots, slots + count, std::uint64_t{0});
    return slots;
}

void TotalsTable::FreeSlots(std::uint64_t* slots, unsigned bits) {
    memory_->deallocate(slots, (std::size_t{1} << bits) * sizeof(std::uint64_t), 64);
}

TotalsTable::~TotalsTable() {
    for (Part& part : parts_) {
        if (part.slots != nullptr) FreeSlots(part.slots, part.bits);
    }
    for (Sums* chunk : chunks_) {
        memory_->deallocate(chunk, (std::size_t{1} << kChunkBits) * sizeof(Sums), 64);
    }
}

void TotalsTable::Gather(std::size_t first, std::size_t count, std::vector<Sums>& sums) const {
    sums.resize(count);
    const std::uint64_t* const words = sorted_.data() + first;
    if (chunks_.size() <= 1) {
        for (std::size_t i = 0; i < count; ++i) sums[i] = At(words[i] & kPlaceMask);
        return;
    }
    // The rows in the order of their chunks (a counting sort), then read in that order.
    std::vector<std::size_t> at(chunks_.size() + 1, 0);
    for (std::size_t i = 0; i < count; ++i) ++at[((words[i] & kPlaceMask) >> kChunkBits) + 1];
    for (std::size_t c = 1; c < at.size(); ++c) at[c] += at[c - 1];
    std::vector<std::uint32_t> rows(count);
    for (std::size_t i = 0; i < count; ++i) {
        rows[at[(words[i] & kPlaceMask) >> kChunkBits]++] = static_cast<std::uint32_t>(i);
    }
    for (const std::uint32_t i : rows) sums[i] = At(words[i] & kPlaceMask);
}

void TotalsTable::AddPending(std::size_t part) {
    const Pending* const first = &pending_[part * kPending];
    const std::size_t count = pending_counts_[part];
    for (std::size_t n = 0; n < count; ++n) Prefetch(first[n].key);
    for (std::size_t n = 0; n < count; ++n) {
        Sums& sums = Find(first[n].key);
        ++sums.calls;
        if (first[n].pulses == kLeftOut) continue;
        sums.seconds += first[n].seconds;
        sums.pulses += first[n].pulses;
    }
    pending_counts_[part] = 0;
}

void TotalsTable::AddAllPending() {
    if (closed_) return;
    for (std::size_t part = 0; part < parts_.size(); ++part) AddPending(part);
}

void TotalsTable::Grow(Part& part) {
    const unsigned bits = part.bits + 1;
    const std::size_t mask = (std::size_t{1} << bits) - 1;
    std::uint64_t* const slots = NewSlots(bits);
    for (std::size_t i = 0; i < std::size_t{1} << part.bits; ++i) {
        const std::uint64_t slot = part.slots[i];
        if (slot == 0) continue;
        std::size_t j = SlotOf(HashOf(slot >> kPlaceBits), bits);
        while (slots[j] != 0) j = (j + 1) & mask;
        slots[j] = slot;
    }
    FreeSlots(part.slots, part.bits);
    part.slots = slots;
    part.bits = bits;
}

std::uint64_t TotalsTable::Append() {
    constexpr std::size_t kChunk = std::size_t{1} << kChunkBits;
    if (count_ > kPlaceMask) throw std::length_error("more keys than a table holds");
    if (count_ % kChunk == 0) {
        chunks_.push_back(static_cast<Sums*>(memory_->allocate(kChunk * sizeof(Sums), 64)));
    }
    At(count_) = Sums{0, 0, 0};
    return count_++;
}

std::size_t TotalsTable::DistinctKeys(TotalsTable& first, TotalsTable& second) {
    first.SortKeys();
    second.SortKeys();
    const std::pmr::vector<std::uint64_t>& a = first.sorted_;
    const std::pmr::vector<std::uint64_t>& b = second.sorted_;
    std::size_t i = 0, j = 0, both = 0;
    while (i < a.size() && j < b.size()) {
        const std::uint64_t key_a = a[i] >> kPlaceBits, key_b = b[j] >> kPlaceBits;
        if (key_a == key_b) ++both;
        i += key_a <= key_b;
        j += key_b <= key_a;
    }
    return a.size() + b.size() - both;
}

std::size_t TotalsTable::PlaceOf(std::uint64_t key) const {
    const std::uint64_t word = (key + 1) << kPlaceBits;
    return static_cast<std::size_t>(std::lower_bound(sorted_.begin(), sorted_.end(), word) -
                                    sorted_.begin());
}

void TotalsTable::Closed() {
    throw std::logic_error("a key added to a table whose keys were visited in order");
}

void TotalsTable::Sort() {
    if (closed_) return;
    closed_ = true;
    sorted_.reserve(count_);
    for (Part& part : parts_) {
        for (std::size_t i = 0; i < std::size_t{1} << part.bits; ++i) {
            if (part.slots[i] != 0) sorted_.push_back(part.slots[i]);
        }
        FreeSlots(part.slots, part.bits);
        part.slots = nullptr;
    }
    parts_.clear();
    SortByHighBits(sorted_, kPlaceBits, *memory_);
}

}  // namespace answers
