/*
 * Adds up calls, seconds and pulses per key and then gives the sums out in key order. A key's hash
 * picks a part, which has its own lock, a directory and buckets that split as they fill; adders
 * collect calls by part and pass the buffers to worker threads, or add them themselves. What
 * outgrows an entry's narrow fields is kept beside it as carries. Adders have to be flushed before
 * Sort, which stops the workers, merges the carries and sorts one word per key; adding afterwards
 * throws. OrderedReader then walks these words and joins entries and carries again.
 */
#include "answers/totals_table.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>

#include "answers/on_threads.h"

namespace answers {

namespace {

// Fewer keys are sorted on one thread by comparison.
constexpr std::size_t kRadixFrom = 4096;
constexpr std::size_t kThreadsFrom = std::size_t{1} << 16;
// A stretch of fewer words is sorted by comparison.
constexpr std::size_t kCompareBelow = 256;

// The words from `first` to `last` in the order of their bits from `low` to before `high` (the
// bits above are the same in all of them, the bits below tell nothing), with `spare` as room
// for as many words: a radix sort of 11 bits a pass.
void SortStretch(std::uint64_t* first, std::uint64_t* last, unsigned low, unsigned high,
                 std::uint64_t* spare) {
    const std::size_t n = static_cast<std::size_t>(last - first);
    if (n < 2 || high <= low) return;
    // Whole words can be compared because their bits from `high` up are equal. `spare` is not
    // touched here, so a caller with only short stretches needs no room for it.
    if (n < kCompareBelow) {
        std::sort(first, last);
        return;
    }
    constexpr unsigned kDigitBits = 11;
    std::size_t counts[std::size_t{1} << kDigitBits];
    std::uint64_t* from = first;
    std::uint64_t* to = spare;
    // The passes go from the lowest digit to the highest, and each keeps the order of equal
    // digits, so the order made by earlier passes survives. A range of 25 bits takes passes of 11,
    // 11 and 3.
    for (unsigned shift = low; shift < high; shift += kDigitBits) {
        const unsigned bits = std::min(kDigitBits, high - shift);
        const std::uint64_t mask = (std::uint64_t{1} << bits) - 1;
        const std::size_t buckets = std::size_t{1} << bits;
        std::fill(counts, counts + buckets, std::size_t{0});
        for (std::size_t i = 0; i < n; ++i) ++counts[from[i] >> shift & mask];
        std::size_t at = 0;
        // Turns the counts into the place where each bucket begins: counts 3, 0, 2 become 0, 3, 3.
        for (std::size_t b = 0; b < buckets; ++b) at += std::exchange(counts[b], at);
        for (std::size_t i = 0; i < n; ++i) to[counts[from[i] >> shift & mask]++] = from[i];
        std::swap(from, to);
    }
    // After an odd number of passes the sorted words lie in `spare`.
    if (from != first) std::copy(from, from + n, first);
}

}  // namespace

TotalsTable::Adder::Adder(TotalsTable& table) : table_(table) {
    for (std::unique_ptr<Pending[]>& calls : pending_) {
        calls = std::make_unique_for_overwrite<Pending[]>(kPending);
    }
}

// Hand swaps in an empty buffer when it accepts the calls; when it refuses, they are added here on
// the calling thread. Either way the buffer can be filled again from the start.
void TotalsTable::Adder::Flush(std::size_t part) {
    if (!table_.Hand(part, pending_[part], counts_[part])) {
        table_.AddPending(part, pending_[part].get(), counts_[part]);
    }
    counts_[part] = 0;
}

// On return the calls of this adder are in the table. The wait covers the batches of other adders
// too, and it is where a worker's failure reaches the caller.
void TotalsTable::Adder::Flush() {
    for (std::size_t part = 0; part < kParts; ++part) {
        if (counts_[part] != 0) Flush(part);
    }
    table_.WaitForWork();
}

TotalsTable::TotalsTable(std::pmr::memory_resource* memory) : memory_(memory) {}

TotalsTable::~TotalsTable() {
    // The workers write into the blocks, so they have to be joined before the memory goes back.
    StopWork();
    GuardedLock lock(slabs_mutex_);
    for (Entry* slab : slabs_) memory_->deallocate(slab, kSlabEntries * sizeof(Entry), 64);
    // The memory resource must be given the size it was asked for: SortWords sets size_ to that
    // count before it allocates.
    if (sorted_ != nullptr) memory_->deallocate(sorted_, size_ * sizeof(std::uint64_t), 64);
}

// True when a worker will add the batch, `calls` then being another buffer to fill; false leaves
// `calls` as it was, for the caller to add. An earlier failure of a worker is thrown here, so that
// adders stop soon after it.
bool TotalsTable::Hand(std::size_t part, std::unique_ptr<Pending[]>& calls, std::size_t count) {
    GuardedLock lock(work_mutex_);
    if (failure_) std::rethrow_exception(failure_);
    if (!started_) {
        // Set before the threads are tried, so a failed start is not repeated at later batches.
        started_ = true;
        if (std::thread::hardware_concurrency() > 2) {
            try {
                while (workers_.size() < kWorkers) workers_.emplace_back([this] { Work(); });
            } catch (const std::system_error&) {
                // Fewer threads: the adders add what none takes.
            }
        }
    }
    if (workers_.empty() || stopping_) return false;
    if (spare_.empty()) {
        // With all buffers queued or in work the caller adds its batch itself instead of waiting.
        // This bounds the memory and keeps the adding thread busy when the workers fall behind.
        if (buffers_ == kMostBatches) return false;
        spare_.push_back(std::make_unique_for_overwrite<Pending[]>(kPending));
        ++buffers_;
    }
    batches_.push_back({part, std::move(calls), count});
    calls = std::move(spare_.back());
    spare_.pop_back();
    work_changed_.notify_all();
    return true;
}

void TotalsTable::Work() {
    for (;;) {
        Batch batch;
        {
            GuardedLock lock(work_mutex_);
            lock.Wait(work_changed_, [&]() NO_THREAD_SAFETY_ANALYSIS {
                return stopping_ || !batches_.empty();
            });
            // Reached with an empty queue only when stopping: batches handed over before the stop
            // are still added.
            if (batches_.empty()) return;
            batch = std::move(batches_.front());
            batches_.pop_front();
            // Counted under the same lock that takes the batch from the queue; otherwise
            // WaitForWork could see an empty queue and no busy worker while this batch is still to
            // be added.
            ++busy_;
        }
        std::exception_ptr failure;
        try {
            AddPending(batch.part, batch.calls.get(), batch.count);
        } catch (...) {
            failure = std::current_exception();
        }
        GuardedLock lock(work_mutex_);
        // Only the first failure is kept. The worker goes on with further batches, so the queue
        // empties and WaitForWork can return.
        if (failure && !failure_) failure_ = failure;
        --busy_;
        spare_.push_back(std::move(batch.calls));
        work_changed_.notify_all();
    }
}

void TotalsTable::WaitForWork() {
    GuardedLock lock(work_mutex_);
    lock.Wait(work_changed_, [&]() NO_THREAD_SAFETY_ANALYSIS {
        return batches_.empty() && busy_ == 0;
    });
    if (failure_) std::rethrow_exception(failure_);
}

// The threads are taken out under the lock but joined without it, since a worker needs the lock to
// finish. A second call, as from the destructor after Sort, finds no threads. From here on Hand
// returns false.
void TotalsTable::StopWork() {
    std::vector<std::thread> workers;
    {
        GuardedLock lock(work_mutex_);
        stopping_ = true;
        work_changed_.notify_all();
        workers.swap(workers_);
    }
    for (std::thread& worker : workers) worker.join();
}

TotalsTable::Entry* TotalsTable::NewBucket() {
    Entry* bucket = nullptr;
    {
        GuardedLock lock(slabs_mutex_);
        if (slabs_.empty() || slab_buckets_ == kSlabEntries / kBucketSlots) {
            if (slabs_.size() == kMostSlabs) throw std::length_error("more keys than a table holds");
            // Room in the list comes first, so that push_back cannot throw and lose the block just
            // allocated.
            slabs_.reserve(slabs_.size() + 1);
            slabs_.push_back(
                static_cast<Entry*>(memory_->allocate(kSlabEntries * sizeof(Entry), 64)));
            slab_buckets_ = 0;
        }
        bucket = slabs_.back() + slab_buckets_++ * kBucketSlots;
    }
    // A head of 0 marks an empty slot, so a bucket has to start cleared. It belongs to the caller
    // alone by now, so other threads need not wait for the clearing.
    std::memset(static_cast<void*>(bucket), 0, kBucketSlots * sizeof(Entry));
    return bucket;
}

// Adds a batch of calls of one part, under that part's lock from start to end. Batches of
// different parts can therefore be added side by side, sharing only the lock for new buckets.
void TotalsTable::AddPending(std::size_t part_index, const Pending* calls, std::size_t count) {
    if (sorted_done_) throw std::logic_error("a call added to a table whose keys were sorted");
    Part& part = parts_[part_index];
    GuardedLock lock(part.mutex);
    // A part gets its first bucket with its first batch: depth 0 and a directory of one place.
    if (part.directory.empty()) {
        part.buckets.push_back({NewBucket(), 0, 0});
        part.directory.push_back({part.buckets.back().entries, 0});
    }
    // Each call's slot is fetched kAhead calls before the call is added. (The builtin stands in
    // this loop itself: GCC finds a function that holds nothing else to have no effect and drops
    // its calls.)
    constexpr std::size_t kAhead = 64;
    // The loop runs kAhead rounds longer than the batch: with 100 calls, rounds 0 to 99 fetch and
    // rounds 64 to 163 add calls 0 to 99. A split in between only wastes a fetch, because the
    // place is worked out again before adding.
    for (std::size_t n = 0; n < count + kAhead; ++n) {
#if defined(__GNUC__)
        if (n < count) {
            const std::uint64_t hash = calls[n].hash;
            const Entry* const entries =
                part.directory[PlaceInDirectory(hash, part.depth)].entries;
            // Its line and the next one, where a key of a full line is looked for.
            const std::size_t line = LineOf(hash);
            __builtin_prefetch(entries + line * kLineSlots, 1);
            __builtin_prefetch(entries + ((line + 1) & (kLines - 1)) * kLineSlots, 1);
        }
#endif
        if (n < kAhead) continue;
        const Pending& call = calls[n - kAhead];
        // Multiplying by kUnmix undoes the mixing and gives key + 1, so a call need not carry its
        // key beside the hash. The 1 added keeps key 0 apart from an empty slot.
        const std::uint64_t tag = call.hash * kUnmix << kCallBits;
        const std::size_t place = PlaceInDirectory(call.hash, part.depth);
        Entry* const at = SlotOf(part.directory[place].entries, call.hash, tag);
        Entry& entry = at->head == 0 ? Insert(part, call.hash, place, at) : *at;
        // A full call count would run over into the key bits above it. It goes back to 0 instead,
        // and the kCallMask + 1 calls, this one included, become a carry.
        if ((entry.head & kCallMask) == kCallMask) {
            entry.head &= ~kCallMask;
            part.carries.push_back({(entry.head >> kCallBits) - 1, {kCallMask + 1, 0, 0}});
        } else {
            ++entry.head;
        }
        const std::uint32_t seconds = entry.seconds + call.seconds;
        const std::uint32_t pulses = entry.pulses + call.pulses;
        // A 32-bit sum that wrapped is smaller than what was added: 4294967290 + 10 leaves 4,
        // which is below 10, so 2^32 is carried.
        if (seconds < call.seconds || pulses < call.pulses) [[unlikely]] {
            part.carries.push_back({(entry.head >> kCallBits) - 1,
                                    {0, seconds < call.seconds ? std::uint64_t{1} << 32 : 0,
                                     pulses < call.pulses ? std::uint64_t{1} << 32 : 0}});
        }
        entry.seconds = seconds;
        entry.pulses = pulses;
    }
}

// Does for ready sums what AddPending does for single calls: the hash is made from the key here,
// its top bits choose the part, and the sums may be larger than the entry's fields.
void TotalsTable::AddSums(std::uint64_t key, const Sums& sums) {
    if (sorted_done_) throw std::logic_error("a call added to a table whose keys were sorted");
    const std::uint64_t hash = (key + 1) * kMix;
    Part& part = parts_[static_cast<std::size_t>(hash >> (64 - kPartBits))];
    GuardedLock lock(part.mutex);
    if (part.directory.empty()) {
        part.buckets.push_back({NewBucket(), 0, 0});
        part.directory.push_back({part.buckets.back().entries, 0});
    }
    const std::uint64_t tag = (key + 1) << kCallBits;
    const std::size_t place = PlaceInDirectory(hash, part.depth);
    Entry* const at = SlotOf(part.directory[place].entries, hash, tag);
    Entry& entry = at->head == 0 ? Insert(part, hash, place, at) : *at;
    // The fields keep what fits; the rest is carried.
    const std::uint64_t calls = (entry.head & kCallMask) + sums.calls;
    const std::uint64_t seconds = entry.seconds + sums.seconds;
    const std::uint64_t pulses = entry.pulses + sums.pulses;
    entry.head = (entry.head & ~kCallMask) | (calls & kCallMask);
    entry.seconds = static_cast<std::uint32_t>(seconds);
    entry.pulses = static_cast<std::uint32_t>(pulses);
    // The carry is the part of each sum above its field. 5000000000 seconds added to an empty
    // entry leave 705032704 there and carry 4294967296.
    const Sums carried{calls & ~kCallMask, seconds & ~std::uint64_t{0xFFFFFFFF},
                       pulses & ~std::uint64_t{0xFFFFFFFF}};
    if (carried.calls != 0 || carried.seconds != 0 || carried.pulses != 0) {
        part.carries.push_back({key, carried});
    }
}

// Claims the empty slot `at` for a key that the table does not hold yet. The lowest and highest
// key + 1 are noted for SortWords, which picks its first digit from them.
TotalsTable::Entry& TotalsTable::Insert(Part& part, std::uint64_t hash, std::size_t place,
                                        Entry* at) {
    const std::uint64_t key_1 = hash * kUnmix;
    const std::uint64_t tag = key_1 << kCallBits;
    for (;;) {
        Bucket& bucket = part.buckets[part.directory[place].bucket];
        if (bucket.used < kBucketFull) {
            ++bucket.used;
            ++part.used;
            part.lowest = std::min(part.lowest, key_1);
            part.highest = std::max(part.highest, key_1);
            at->head = tag;
            return *at;
        }
        // The split moves entries and may double the directory, so place and slot are looked up
        // again. One split may not be enough: all the entries can fall into the half that this key
        // needs, hence the loop.
        Split(part, place);
        place = PlaceInDirectory(hash, part.depth);
        at = SlotOf(part.directory[place].entries, hash, tag);
    }
}

void TotalsTable::Split(Part& part, std::size_t place) {
    const std::size_t number = part.directory[place].bucket;
    const unsigned depth = part.buckets[number].depth;
    // The bucket has a single place in the directory, so there is nothing to divide until the
    // directory doubles. Old place i becomes places 2i and 2i + 1, both leading to the same bucket
    // as before.
    if (depth == part.depth) {
        if (part.depth == kMostDepth) throw std::length_error("more keys than a table holds");
        std::vector<Place> doubled(part.directory.size() * 2);
        for (std::size_t i = 0; i < doubled.size(); ++i) doubled[i] = part.directory[i >> 1];
        part.directory.swap(doubled);
        ++part.depth;
        place *= 2;
    }
    // The places that lead to the bucket: the upper half of them leads to the new one.
    const std::size_t span = std::size_t{1} << (part.depth - depth);
    // With a directory of depth 3 and a bucket of depth 1, four places lead to the bucket. From
    // place 6 the first is 4, and places 6 and 7 go to the new bucket.
    const std::size_t first = place & ~(span - 1);
    part.buckets.reserve(part.buckets.size() + 1);
    Entry* const added_entries = NewBucket();
    const std::size_t added = part.buckets.size();
    part.buckets.push_back({added_entries, 0, depth + 1});
    for (std::size_t i = first + span / 2; i < first + span; ++i) {
        part.directory[i] = {added_entries, added};
    }
    // Taken only after the push_back above, which may change where the buckets lie.
    Bucket& old = part.buckets[number];
    old.depth = depth + 1;
    // The entries are set aside because their slots depend on what else is in the bucket: both
    // halves are filled afresh from cleared memory.
    std::vector<Entry> entries(old.entries, old.entries + kBucketSlots);
    std::memset(static_cast<void*>(old.entries), 0, kBucketSlots * sizeof(Entry));
    old.used = 0;
    for (const Entry& entry : entries) {
        if (entry.head == 0) continue;
        const std::uint64_t hash = (entry.head >> kCallBits) * kMix;
        // The first `depth` bits after the part bits are shared by all entries of the old bucket;
        // the next one decides. At depth 0 that is the bit right below the part bits.
        Bucket& into = part.buckets[(hash << kPartBits >> (63 - depth) & 1) != 0 ? added : number];
        *SlotOf(into.entries, hash, entry.head & ~kCallMask) = entry;
        // Only the buckets' own counts change; part.used stays, as no key was added.
        ++into.used;
    }
}

// Before the sort this counts the keys already in the parts, locking one part after another; calls
// still waiting in an adder or in the queue are not seen.
std::size_t TotalsTable::Size() {
    if (sorted_done_) return size_;
    std::size_t count = 0;
    for (Part& part : parts_) {
        GuardedLock lock(part.mutex);
        count += part.used;
    }
    return count;
}

// Ends the adding and makes the table readable in order; a second call returns at once. Stopping
// the workers first lets them finish the queue, so their carries are in the parts when these are
// gathered.
void TotalsTable::Sort() {
    if (sorted_done_) return;
    StopWork();
    for (Part& part : parts_) {
        GuardedLock lock(part.mutex);
        carries_.insert(carries_.end(), part.carries.begin(), part.carries.end());
        part.carries = {};
    }
    std::sort(carries_.begin(), carries_.end(),
              [](const Carry& a, const Carry& b) { return a.key < b.key; });
    // Each key's carries made one.
    std::size_t kept = 0;
    // Works in place, as `kept` does not pass `n`. Two carries of 2^32 seconds for one key become
    // one of 2^33, so a reader finds at most one carry per key.
    for (std::size_t n = 0; n < carries_.size(); ++n) {
        if (kept > 0 && carries_[kept - 1].key == carries_[n].key) {
            Sums& sums = carries_[kept - 1].sums;
            sums.calls += carries_[n].sums.calls;
            sums.seconds += carries_[n].sums.seconds;
            sums.pulses += carries_[n].sums.pulses;
        } else {
            carries_[kept++] = carries_[n];
        }
    }
    carries_.resize(kept);
    SortWords();
    sorted_done_ = true;
}

void TotalsTable::SortWords() {
    // The parts are no longer filled: their locks are not needed from here on.
    std::size_t n = 0;
    std::uint64_t lowest = ~std::uint64_t{0}, highest = 0;
    for (Part& part : parts_) {
        n += part.used;
        lowest = std::min(lowest, part.lowest);
        highest = std::max(highest, part.highest);
        // Only the way to the buckets is given up; the entries stay in their blocks, where the
        // sorted words refer to them.
        part.directory = {};
        part.buckets = {};
    }
    // The copy is what the threads below read, without the lock of slabs_.
    slab_list_ = slabs_;
    // Buckets of the last block that were not handed out were not cleared either, so they must not
    // be read.
    last_slab_entries_ = slab_buckets_ * kBucketSlots;
    size_ = n;
    if (n == 0) return;
    sorted_ = static_cast<std::uint64_t*>(memory_->allocate(n * sizeof(std::uint64_t), 64));
    const std::size_t slabs = slab_list_.size();
    // The words of the used slots of the blocks from `first` to before `last`.
    const auto each_word = [&](std::size_t first, std::size_t last, auto visit) {
        for (std::size_t s = first; s < last; ++s) {
            const Entry* const entries = slab_list_[s];
            const std::size_t used = s + 1 == slabs ? last_slab_entries_ : kSlabEntries;
            for (std::size_t i = 0; i < used; ++i) {
                const std::uint64_t head = entries[i].head;
                // A word is key + 1 in the high bits and, in place of the call count, the block's
                // number and the slot within it. Sorting words thus sorts keys and keeps the way
                // to each entry.
                if (head != 0) visit((head & ~kCallMask) | (s << kSlabBits | i));
            }
        }
    };
    if (n < kRadixFrom) {
        std::uint64_t* at = sorted_;
        each_word(0, slabs, [&](std::uint64_t word) { *at++ = word; });
        std::sort(sorted_, sorted_ + n);
        return;
    }
    // First by the (at most) 12 highest bits in which the keys differ, the blocks shared out
    // between the threads.
    const unsigned top = 63 - static_cast<unsigned>(std::countl_zero((lowest ^ highest) << kRefBits));
    const unsigned shift = std::max(kRefBits, top >= 11 ? top - 11 : 0);
    const std::size_t digits = std::size_t{1} << (top + 1 - shift);
    const std::uint64_t mask = digits - 1;
    const std::size_t threads = PartsFor(n, kThreadsFrom);
    // Ten blocks on four threads are shared as 0-1, 2-4, 5-6 and 7-9. Counting and placing must
    // use the same shares, or the places would not match the counts.
    const auto blocks_of = [&](std::size_t t) {
        return std::pair{t * slabs / threads, (t + 1) * slabs / threads};
    };
    std::vector<std::vector<std::size_t>> counts(threads, std::vector<std::size_t>(digits));
    OnThreads(threads, [&](std::size_t t) {
        std::size_t* const count = counts[t].data();
        const auto [first, last] = blocks_of(t);
        each_word(first, last, [&](std::uint64_t word) { ++count[word >> shift & mask]; });
    });
    // Each thread's words of a digit after the words of the threads before it.
    std::vector<std::size_t> begins(digits + 1);
    std::vector<std::vector<std::size_t>> places(threads, std::vector<std::size_t>(digits));
    // If digit 0 has 3 words from thread 0 and 2 from thread 1, they begin at 0 and 3, and digit 1
    // begins at 5. No two threads write to the same place, so the placing needs no lock.
    for (std::size_t d = 0, at = 0; d < digits; ++d) {
        begins[d] = at;
        for (std::size_t t = 0; t < threads; ++t) {
            places[t][d] = at;
            at += counts[t][d];
        }
    }
    begins[digits] = n;
    OnThreads(threads, [&](std::size_t t) {
        std::size_t* const place = places[t].data();
        const auto [first, last] = blocks_of(t);
        each_word(first, last,
                  [&](std::uint64_t word) { sorted_[place[word >> shift & mask]++] = word; });
    });
    // Then each stretch of equal highest bits by the bits below them, the stretches shared out
    // by their words, each thread with room of its own.
    std::vector<std::size_t> firsts(threads + 1, digits);
    firsts[0] = 0;
    // A stretch is not cut: one that reaches past a thread's share of the words goes to the next
    // thread. The last bound stays at `digits`, so the final thread takes all that remains.
    for (std::size_t t = 1, d = 0; t < threads; ++t) {
        while (d < digits && begins[d + 1] <= t * n / threads) ++d;
        firsts[t] = d;
    }
    OnThreads(threads, [&](std::size_t t) {
        std::size_t longest = 0;
        for (std::size_t d = firsts[t]; d < firsts[t + 1]; ++d) {
            longest = std::max(longest, begins[d + 1] - begins[d]);
        }
        // Sized for the longest stretch of this thread, and left empty when comparison sorts them
        // all.
        std::vector<std::uint64_t> spare(longest >= kCompareBelow ? longest : 0);
        for (std::size_t d = firsts[t]; d < firsts[t + 1]; ++d) {
            SortStretch(sorted_ + begins[d], sorted_ + begins[d + 1], kRefBits, shift,
                        spare.data());
        }
    });
}

// Reads places `first` to before `last` of a sorted table. The search finds the first carry that
// can matter, so a reader may begin anywhere, and several can share out the table.
TotalsTable::OrderedReader::OrderedReader(const TotalsTable& table, std::size_t first,
                                          std::size_t last)
    : table_(table), at_(first), last_(last), carry_(0) {
    if (first < last && !table.carries_.empty()) {
        const std::uint64_t key = table.KeyAt(first);
        carry_ = static_cast<std::size_t>(
            std::lower_bound(table.carries_.begin(), table.carries_.end(), key,
                             [](const Carry& carry, std::uint64_t k) { return carry.key < k; }) -
            table.carries_.begin());
    }
#if defined(__GNUC__)
    for (std::size_t place = first; place < std::min(last, first + kAhead); ++place) {
        __builtin_prefetch(table.EntryAt(place));
    }
#endif
}

TotalsTable::OrderedReader::OrderedReader(const TotalsTable& table)
    : OrderedReader(table, 0, table.size_) {}

// The carry position only moves forward, which is right because keys are read in ascending order.
// An entry with 4 seconds and a carry of 2^32 gives 4294967300.
TotalsTable::Sums TotalsTable::OrderedReader::Value() const {
    const Entry& entry = *table_.EntryAt(at_);
    Sums sums{entry.head & kCallMask, entry.seconds, entry.pulses};
    const std::vector<Carry>& carries = table_.carries_;
    // With no carries left the entry holds the whole sum, and the key need not be worked out.
    if (carry_ == carries.size()) return sums;
    const std::uint64_t key = Key();
    while (carry_ < carries.size() && carries[carry_].key < key) ++carry_;
    if (carry_ < carries.size() && carries[carry_].key == key) {
        sums.calls += carries[carry_].sums.calls;
        sums.seconds += carries[carry_].sums.seconds;
        sums.pulses += carries[carry_].sums.pulses;
    }
    return sums;
}

}  // namespace answers
