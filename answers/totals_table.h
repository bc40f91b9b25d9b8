// The sums of every key of an answer over whole files, for millions of keys: each key a number
// below 2^34 - 1 (a code whose order is the order wanted). One table takes the calls of every
// thread: 16 parts, chosen by a hash of the key, each under a lock of its own. A part is an
// extendible hash table: a directory, indexed by more bits of the hash as the part grows, of
// buckets of 2048 entries of 16 bytes (open addressing within the bucket); a full bucket is split
// in two by the next bit of the hash, so that the memory grows with the keys, bucket by bucket,
// never with how often they come, and no part is ever copied into a larger one. An entry holds
// the key with its calls in 64 bits and the seconds and pulses in 32 bits each; what goes past
// 32 bits (or past 30 for the calls) is kept aside as a carry. Each thread keeps its calls back
// part by part (an Adder) and hands 2048 of them at once to one of two threads of the table's
// own, which adds them under the part's lock, their slots fetched ahead (or adds them itself
// when no thread of the table takes them). At the end a word of 8 bytes for each key (the key and where its entry lies)
// is put in order, first by the highest bits in which the keys differ and then each stretch of
// equal bits by the rest, on two threads; the entries stay where they are and are read through
// the words. The buckets come in blocks of 2 MiB from a memory resource that a program may back
// by large pages, and so do the words.
#pragma once

#include <array>
#include <bit>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <memory_resource>
#include <thread>
#include <vector>

#include "common/guarded_mutex.h"

namespace answers {

class TotalsTable {
public:
    static constexpr unsigned kKeyBits = 34;
    // Keys are below kKeyLimit, so that key + 1, as the entries hold it, fits in kKeyBits bits.
    static constexpr std::uint64_t kKeyLimit = (std::uint64_t{1} << kKeyBits) - 1;

    struct Sums {
        std::uint64_t calls;
        std::uint64_t seconds;
        std::uint64_t pulses;
    };

private:
    static constexpr unsigned kPartBits = 4;
    static constexpr std::size_t kParts = std::size_t{1} << kPartBits;
    static constexpr std::size_t kPending = 2048;
    // The hash of a key + 1 is key + 1 times an odd number, undone by its inverse.
    static constexpr std::uint64_t kMix = 0x9E3779B97F4A7C15ull;
    static constexpr std::uint64_t kUnmix = 0xF1DE83E19937733Dull;
    static_assert(kMix * kUnmix == 1);
    // A call kept back: the hash of its key + 1, and what it adds to the sums.
    struct Pending {
        std::uint64_t hash;
        std::uint32_t seconds;
        std::uint32_t pulses;
    };

public:
    // The buckets and the words come from `memory` (blocks of 2 MiB and more, which a program
    // may back by large pages), which two threads may call at once.
    explicit TotalsTable(std::pmr::memory_resource* memory = std::pmr::get_default_resource());
    ~TotalsTable();
    TotalsTable(const TotalsTable&) = delete;
    TotalsTable& operator=(const TotalsTable&) = delete;

    // What one thread adds to the table: its calls kept back with the others of their part and
    // added when the part has kPending of them. Adders on several threads may fill one table.
    class Adder {
    public:
        explicit Adder(TotalsTable& table);
        // A call of `key` (below kKeyLimit), its seconds and pulses in the sums only when
        // `summed`.
        void Add(std::uint64_t key, std::uint32_t seconds, std::uint32_t pulses, bool summed) {
            const std::uint64_t hash = (key + 1) * kMix;
            const std::size_t part = static_cast<std::size_t>(hash >> (64 - kPartBits));
            std::uint16_t& count = counts_[part];
            // A call out of the sums adds nothing to them.
            pending_[part][count] = {hash, summed ? seconds : 0, summed ? pulses : 0};
            if (++count == kPending) Flush(part);
        }
        // Adds whatever is kept back and waits until every call handed on is in the table; to
        // be called once the thread's last call is added. Throws what adding a call threw.
        void Flush();

    private:
        void Flush(std::size_t part);
        TotalsTable& table_;
        std::array<std::unique_ptr<Pending[]>, kParts> pending_;  // kPending for each part
        std::array<std::uint16_t, kParts> counts_{};
    };

    // Adds `sums` to the sums of `key` (below kKeyLimit), as calls already added up: what a
    // table filled apart brings in. Not while adders on other threads fill the table.
    void AddSums(std::uint64_t key, const Sums& sums);

    // Puts the keys in order, on two threads where it can; every adder has flushed, and the
    // table takes no more calls. Done once: later calls return at once.
    void Sort();
    // The count of keys; every adder has flushed.
    std::size_t Size();

    // The keys from the `first`th to before the `last`th in ascending order with their sums,
    // once sorted. Readers may read a sorted table on several threads at once.
    class OrderedReader {
    public:
        OrderedReader(const TotalsTable& table, std::size_t first, std::size_t last);
        // Every key of the table.
        explicit OrderedReader(const TotalsTable& table);
        bool Done() const { return at_ == last_; }
        std::uint64_t Key() const { return table_.KeyAt(at_); }
        Sums Value() const;
        void Next() {
            ++at_;
#if defined(__GNUC__)
            if (at_ + kAhead < last_) __builtin_prefetch(table_.EntryAt(at_ + kAhead));
#endif
        }

    private:
        static constexpr std::size_t kAhead = 16;
        const TotalsTable& table_;
        std::size_t at_;
        std::size_t last_;
        mutable std::size_t carry_;  // the first carry whose key is not below Key()
    };

private:
    static constexpr unsigned kCallBits = 64 - kKeyBits;
    static constexpr std::uint64_t kCallMask = (std::uint64_t{1} << kCallBits) - 1;
    // An entry: (key + 1) << kCallBits | calls, 0 when the slot is free; the seconds and pulses
    // modulo 2^32.
    struct Entry {
        std::uint64_t head;
        std::uint32_t seconds;
        std::uint32_t pulses;
    };
    // What went past an entry's fields, for one key.
    struct Carry {
        std::uint64_t key;
        Sums sums;
    };
    struct Bucket {
        Entry* entries;  // kBucketSlots of them
        std::size_t used;
        unsigned depth;  // the bits of the hash below the part's that all its keys share
    };
    // A place of the directory: its bucket's entries and the bucket's number in the part.
    struct Place {
        Entry* entries;
        std::size_t bucket;
    };
    // Each on cache lines of its own: threads lock and fill different parts at once.
    struct alignas(64) Part {
        GuardedMutex mutex;
        std::vector<Place> directory GUARDED_BY(mutex);
        unsigned depth GUARDED_BY(mutex) = 0;  // directory.size() is 2^depth
        std::vector<Bucket> buckets GUARDED_BY(mutex);
        std::size_t used GUARDED_BY(mutex) = 0;
        std::uint64_t lowest GUARDED_BY(mutex) = ~std::uint64_t{0};  // of the keys + 1
        std::uint64_t highest GUARDED_BY(mutex) = 0;
        std::vector<Carry> carries GUARDED_BY(mutex);
    };
    static constexpr unsigned kBucketBits = 11;
    static constexpr std::size_t kBucketSlots = std::size_t{1} << kBucketBits;
    static constexpr std::size_t kBucketFull = kBucketSlots * 13 / 16;
    // A block of buckets: 2 MiB. A word of the sort holds where in the blocks an entry lies in
    // its kRefBits low bits.
    static constexpr unsigned kSlabBits = 17;
    static constexpr std::size_t kSlabEntries = std::size_t{1} << kSlabBits;
    static constexpr unsigned kRefBits = kCallBits;
    static constexpr std::size_t kMostSlabs = std::size_t{1} << (kRefBits - kSlabBits);
    // The directory's bits stay above the slot's.
    static constexpr unsigned kMostDepth = 64 - kPartBits - 32;

    // A bucket's slots in lines of four entries (64 bytes): a key is looked for from the line
    // of its hash on, line after line until the line that holds it or has a free slot; a line
    // fills from its first slot, so that its free slots follow its used ones.
    static constexpr std::size_t kLineSlots = 4;
    static constexpr std::size_t kLines = kBucketSlots / kLineSlots;
    static std::size_t LineOf(std::uint64_t hash) {
        return static_cast<std::size_t>(hash >> 20) & (kLines - 1);
    }
    // The slot of `line` that holds `tag` (a key + 1 in place) or is the first free one, or
    // kLineSlots when neither.
    static std::size_t SlotInLine(const Entry* line, std::uint64_t tag) {
        unsigned found = 0;
        for (std::size_t i = 0; i < kLineSlots; ++i) {
            const std::uint64_t head = line[i].head;
            found |= static_cast<unsigned>((head & ~kCallMask) == tag || head == 0) << i;
        }
        return found == 0 ? kLineSlots : static_cast<std::size_t>(std::countr_zero(found));
    }
    // The slot of `tag` in a bucket, or the free slot where it goes.
    static Entry* SlotOf(Entry* entries, std::uint64_t hash, std::uint64_t tag) {
        for (std::size_t line = LineOf(hash);; line = (line + 1) & (kLines - 1)) {
            Entry* const first = entries + line * kLineSlots;
            const std::size_t slot = SlotInLine(first, tag);
            if (slot < kLineSlots) return first + slot;
        }
    }
    static std::size_t PlaceInDirectory(std::uint64_t hash, unsigned depth) {
        return depth == 0 ? 0 : static_cast<std::size_t>(hash << kPartBits >> (64 - depth));
    }
    void AddPending(std::size_t part, const Pending* calls, std::size_t count);
    // The entry of a key that the part does not hold yet, at the free slot `at` of the bucket
    // at directory place `place`, or after the bucket is split.
    Entry& Insert(Part& part, std::uint64_t hash, std::size_t place, Entry* at)
        REQUIRES(part.mutex);
    // Splits the bucket at directory place `place` of `part` by the next bit of the hash.
    void Split(Part& part, std::size_t place) REQUIRES(part.mutex);
    // A bucket of free slots, from the blocks of buckets.
    Entry* NewBucket() EXCLUDES(slabs_mutex_);
    // Hands `count` calls of `part` to the table's threads and gives `calls` a spare buffer in
    // their place; false when no thread takes them (none could start, or every buffer is out),
    // and the caller adds them itself. Throws what a thread threw adding calls.
    bool Hand(std::size_t part, std::unique_ptr<Pending[]>& calls, std::size_t count)
        EXCLUDES(work_mutex_);
    // Waits until the calls handed on are added; throws what a thread threw adding calls.
    void WaitForWork() EXCLUDES(work_mutex_);
    // The work of one of the table's threads: the calls handed on, until it is stopped.
    void Work() EXCLUDES(work_mutex_);
    void StopWork() EXCLUDES(work_mutex_);
    // The words of the keys in order into sorted_.
    void SortWords() NO_THREAD_SAFETY_ANALYSIS;
    // Once sorted: the key at a place in order, and its entry.
    std::uint64_t KeyAt(std::size_t place) const { return (sorted_[place] >> kRefBits) - 1; }
    const Entry* EntryAt(std::size_t place) const {
        const std::uint64_t ref = sorted_[place] & ((std::uint64_t{1} << kRefBits) - 1);
        return slab_list_[ref >> kSlabBits] + (ref & (kSlabEntries - 1));
    }

    std::pmr::memory_resource* memory_;
    std::array<Part, kParts> parts_;
    GuardedMutex slabs_mutex_;
    std::vector<Entry*> slabs_ GUARDED_BY(slabs_mutex_);
    std::size_t slab_buckets_ GUARDED_BY(slabs_mutex_) = 0;  // taken from the last
    // The calls handed on to the table's threads.
    struct Batch {
        std::size_t part;
        std::unique_ptr<Pending[]> calls;
        std::size_t count;
    };
    static constexpr std::size_t kWorkers = 2;
    static constexpr std::size_t kMostBatches = 64;  // buffers handed on at once, or spare
    GuardedMutex work_mutex_;
    std::condition_variable work_changed_;
    std::deque<Batch> batches_ GUARDED_BY(work_mutex_);
    std::vector<std::unique_ptr<Pending[]>> spare_ GUARDED_BY(work_mutex_);
    std::size_t buffers_ GUARDED_BY(work_mutex_) = 0;  // made for batches, handed on or spare
    std::size_t busy_ GUARDED_BY(work_mutex_) = 0;     // batches a thread is adding
    bool started_ GUARDED_BY(work_mutex_) = false;
    bool stopping_ GUARDED_BY(work_mutex_) = false;
    std::exception_ptr failure_ GUARDED_BY(work_mutex_);
    std::vector<std::thread> workers_ GUARDED_BY(work_mutex_);

    bool sorted_done_ = false;
    std::vector<Entry*> slab_list_;  // the blocks, once sorted
    std::size_t last_slab_entries_ = 0;  // the slots handed out of the last block
    std::uint64_t* sorted_ = nullptr;    // (key + 1) << kRefBits | where its entry lies
    std::size_t size_ = 0;               // their count
    std::vector<Carry> carries_;         // every key's carries once, in order, once sorted
};

}  // namespace answers
