// The sums of every key of an answer over whole files, for millions of keys: each key a number
// below 2^34 - 1 (a code whose order is the order wanted), its sums in chunks in the order the
// keys came. A hash table of open addressing finds a key's sums: 8 bytes a slot (the key and the
// place of its sums), split by the hash into 16 parts that grow one at a time, so that the
// memory grows with the keys, never with how often they come. The calls are added part by part
// (each part's calls kept back until it has 2048), so that the slots looked at one after the
// other lie in one part; at the end the slots are sorted by a radix sort and the sums read chunk
// by chunk. The chunks, the sort's arrays and the parts come from a memory resource that a
// program may back by large pages: on a machine whose page faults and missed address
// translations cost more than the work on the data, that and touching few pages at a time are
// what make the table fast.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <memory_resource>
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

    // The sums' chunks, the sort's arrays and the parts' slots come from `memory` (large
    // blocks, which a program may back by large pages).
    explicit TotalsTable(std::pmr::memory_resource* memory = std::pmr::get_default_resource());
    ~TotalsTable();
    TotalsTable(TotalsTable&&) = default;  // the table moved from holds no chunk
    TotalsTable(const TotalsTable&) = delete;
    TotalsTable& operator=(const TotalsTable&) = delete;

    // Adds a call of `key` (below kKeyLimit) to its sums, its seconds and pulses (below
    // 2^32 - 1) only when `summed`. The call is kept back with the others of its part of the table
    // and added when the part has kPending of them, one after the other while the part's slots are
    // at hand; whatever is kept back is added before the sums are counted or visited. Only before
    // the keys are visited in order.
    void Add(std::uint64_t key, std::uint32_t seconds, std::uint32_t pulses, bool summed) {
        if (closed_) Closed();
        const std::size_t part = HashOf(key + 1) >> (64 - kPartBits);
        std::uint16_t& count = pending_counts_[part];
        pending_[part * kPending + count] = {key, seconds, summed ? pulses : kLeftOut};
        if (++count == kPending) AddPending(part);
    }

    // The count of keys.
    std::size_t Size() {
        AddAllPending();
        return count_;
    }

    // Sorts the keys for the readers in order; the table takes no more keys from then on. A
    // reader sorts them when it was not done before.
    void SortKeys() {
        AddAllPending();
        Sort();
    }
    // The keys from the `first`th to before the `last`th in ascending order with their sums,
    // gathered a batch at a time; the table is sorted (SortKeys) first. Readers of a sorted
    // table may read it on several threads at once.
    class OrderedReader {
    public:
        OrderedReader(TotalsTable& table, std::size_t first, std::size_t last)
            : table_(table), first_(first), last_(last) {
            table.SortKeys();
            Fill();
        }
        // Every key of the table.
        explicit OrderedReader(TotalsTable& table) : OrderedReader(table, 0, table.Size()) {}
        bool Done() const { return count_ == 0; }
        std::uint64_t Key() const { return table_.KeyAt(first_ + at_); }
        const Sums& Value() const { return sums_[at_]; }
        void Next() {
            if (++at_ < count_) return;
            first_ += count_;
            Fill();
        }

    private:
        void Fill() {
            at_ = 0;
            count_ = std::min(kGathered, last_ - first_);
            if (count_ > 0) table_.Gather(first_, count_, sums_);
        }
        const TotalsTable& table_;
        std::vector<Sums> sums_;
        std::size_t first_;  // the place in order of sums_[0]
        std::size_t last_;
        std::size_t at_ = 0;
        std::size_t count_ = 0;
    };

    // Every key of `first` or `second` (readers of tables of the same kind of keys, filled
    // apart) in ascending order, once, with its sums over both: `visit(key, sums)` for each.
    template <typename Visit>
    static void Merge(OrderedReader first, OrderedReader second, Visit visit) {
        OrderedReader& a = first;
        OrderedReader& b = second;
        while (!a.Done() || !b.Done()) {
            if (b.Done() || (!a.Done() && a.Key() < b.Key())) {
                visit(a.Key(), a.Value());
                a.Next();
            } else if (a.Done() || b.Key() < a.Key()) {
                visit(b.Key(), b.Value());
                b.Next();
            } else {
                const Sums both{a.Value().calls + b.Value().calls,
                                a.Value().seconds + b.Value().seconds,
                                a.Value().pulses + b.Value().pulses};
                visit(a.Key(), both);
                a.Next();
                b.Next();
            }
        }
    }
    // Once sorted (SortKeys): the key at a place in order, and the place of the first key not
    // below `key`.
    std::uint64_t KeyAt(std::size_t place) const { return (sorted_[place] >> kPlaceBits) - 1; }
    std::size_t PlaceOf(std::uint64_t key) const;
    // The count of keys in `first` or `second`; neither takes more keys once called.
    static std::size_t DistinctKeys(TotalsTable& first, TotalsTable& second);

private:
    static constexpr std::size_t kPending = 2048;
    static constexpr std::uint32_t kLeftOut = 0xFFFFFFFF;  // pulses of a call out of the sums
    struct Pending {
        std::uint64_t key;
        std::uint32_t seconds;
        std::uint32_t pulses;
    };
    // The sums of the sorted keys from `first`, `count` of them, into `sums`: read chunk by
    // chunk, so that the reads of one chunk follow each other.
    static constexpr std::size_t kGathered = std::size_t{1} << 16;
    void Gather(std::size_t first, std::size_t count, std::vector<Sums>& sums) const;
    void AddPending(std::size_t part);
    void AddAllPending();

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

    static constexpr unsigned kPlaceBits = 64 - kKeyBits;
    static constexpr std::uint64_t kPlaceMask = (std::uint64_t{1} << kPlaceBits) - 1;
    static constexpr unsigned kPartBits = 4;
    static constexpr unsigned kChunkBits = 18;  // sums are kept in chunks of 2^18 (6 MiB)

    // One part of the table: a power of two of slots, at most 3/4 of them used; a slot is
    // (key + 1) << kPlaceBits | the place of the key's sums, 0 when free.
    struct Part {
        std::uint64_t* slots = nullptr;
        unsigned bits = 0;
        std::size_t used = 0;
    };

    // The hash of a key + 1, as the slots hold it.
    static std::uint64_t HashOf(std::uint64_t key_1) { return key_1 * 0x9E3779B97F4A7C15ull; }
    static std::size_t SlotOf(std::uint64_t hash, unsigned bits) {
        return static_cast<std::size_t>(hash << kPartBits >> (64 - bits));
    }
    void Grow(Part& part);
    // Slots of `bits` bits, all free, from the memory of large blocks.
    std::uint64_t* NewSlots(unsigned bits);
    void FreeSlots(std::uint64_t* slots, unsigned bits);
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
    std::vector<Pending> pending_;  // kPending for each part
    std::vector<std::uint16_t> pending_counts_;
    std::pmr::memory_resource* memory_;
    std::vector<Sums*> chunks_;
    std::size_t count_ = 0;
    bool closed_ = false;
    std::pmr::vector<std::uint64_t> sorted_;
};

}  // namespace answers
