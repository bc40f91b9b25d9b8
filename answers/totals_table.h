// The sums of every key of an answer over whole files, for millions of keys: each key a number
// below 2^34 (a code whose order is the order wanted), its sums in a dense array in the order
// the keys came. A hash table of open addressing finds a key's sums: 8 bytes a slot (the key
// and the place of its sums), split by the hash into 256 parts that grow one at a time, so
// that a part grows inside the cache and the memory grows with the keys, never with how often
// they come. Sorted once at the end by a radix sort of the slots.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace answers {

class TotalsTable {
public:
    static constexpr unsigned kKeyBits = 34;
    // Keys are below kKeyLimit, so that key + 1, as the slots hold it, fits in kKeyBits bits.
    static constexpr std::uint64_t kKeyLimit = (std::uint64_t{1} << kKeyBits) - 1;

    // Plain values: the chunks that hold them are not written before they are used.
    struct Sums {
        std::uint64_t calls;
        std::uint64_t seconds;
        std::uint64_t pulses;
    };

    TotalsTable();

    // Brings the slot where `key` is looked for into the cache, ahead of Find.
    void Prefetch(std::uint64_t key) const {
        if (closed_) return;
        const std::uint64_t hash = HashOf(key + 1);
        const Part& part = parts_[hash >> (64 - kPartBits)];
        PrefetchLine(&part.slots[SlotOf(hash, part.bits)]);
    }
    // The sums of `key` (below kKeyLimit), new ones at zero the first time; only before the
    // keys are visited in order.
    Sums& Find(std::uint64_t key) {
        if (closed_) Closed();
        const std::uint64_t hash = HashOf(key + 1);
        Part& part = parts_[hash >> (64 - kPartBits)];
        const std::uint64_t tag = (key + 1) << kPlaceBits;
        for (;;) {
            const std::size_t mask = (std::size_t{1} << part.bits) - 1;
            for (std::size_t i = SlotOf(hash, part.bits);; i = (i + 1) & mask) {
                const std::uint64_t slot = part.slots[i];
                if ((slot & ~kPlaceMask) == tag) return At(slot & kPlaceMask);
                if (slot != 0) continue;
                if (4 * (part.used + 1) > std::size_t{3} << part.bits) break;
                ++part.used;
                const std::uint64_t place = Append();
                part.slots[i] = tag | place;
                return At(place);
            }
            Grow(part);
        }
    }

    std::size_t Size() const { return count_; }

    // Every key in ascending order with its sums; the table takes no more keys once called.
    // `visit(key, sums)` for each.
    template <typename Visit>
    void ForEachInOrder(Visit visit) {
        Sort();
        constexpr std::size_t kAhead = 16;
        for (std::size_t i = 0; i < sorted_.size(); ++i) {
            if (i + kAhead < sorted_.size()) PrefetchLine(&At(sorted_[i + kAhead] & kPlaceMask));
            visit((sorted_[i] >> kPlaceBits) - 1, At(sorted_[i] & kPlaceMask));
        }
    }
    // Every key's sums, in no order.
    template <typename Visit>
    void ForEachSums(Visit visit) const {
        for (std::size_t i = 0; i < count_; ++i) visit(At(i));
    }

private:
    static constexpr unsigned kPlaceBits = 64 - kKeyBits;
    static constexpr std::uint64_t kPlaceMask = (std::uint64_t{1} << kPlaceBits) - 1;
    static constexpr unsigned kPartBits = 8;
    static constexpr unsigned kChunkBits = 16;  // sums are kept in chunks of 2^16

    // One part of the table: a power of two of slots, at most 3/4 of them used; a slot is
    // (key + 1) << kPlaceBits | the place of the key's sums, 0 when free.
    struct Part {
        std::unique_ptr<std::uint64_t[]> slots;
        unsigned bits = 0;
        std::size_t used = 0;
    };

    // The hash of a key + 1, as the slots hold it.
    static std::uint64_t HashOf(std::uint64_t key_1) { return key_1 * 0x9E3779B97F4A7C15ull; }
    static std::size_t SlotOf(std::uint64_t hash, unsigned bits) {
        return static_cast<std::size_t>(hash << kPartBits >> (64 - bits));
    }
    void Grow(Part& part);
    // A new place of sums at zero.
    std::uint64_t Append();
    [[noreturn]] static void Closed();
    Sums& At(std::uint64_t place) const {
        return chunks_[place >> kChunkBits][place & ((1u << kChunkBits) - 1)];
    }
    static void PrefetchLine(const void* address) {
#if defined(__GNUC__)
        __builtin_prefetch(address);
#else
        (void)address;
#endif
    }
    // The used slots in the order of their keys in sorted_; the parts are let go.
    void Sort();

    std::vector<Part> parts_;
    std::vector<std::unique_ptr<Sums[]>> chunks_;
    std::size_t count_ = 0;
    bool closed_ = false;
    std::vector<std::uint64_t> sorted_;
};

}  // namespace answers
