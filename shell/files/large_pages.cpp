/*
 * Gives large blocks a mapping of their own and passes small ones to the standard allocator.
 * Allocation and release choose by the same test and keep no record of a block, so it must be
 * given back with the size and alignment it was requested with.
 */
#include "shell/files/large_pages.h"

#include <cstdint>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

#if defined(__linux__)

class HugePageMemory final : public std::pmr::memory_resource {
    static constexpr std::size_t kPage = std::size_t{2} << 20;
    // Rounds up to whole pages of 2 MiB: 3 MiB becomes 4 MiB. The mask needs kPage to be a power
    // of two.
    static std::size_t Rounded(std::size_t bytes) { return (bytes + kPage - 1) & ~(kPage - 1); }

    void* do_allocate(std::size_t bytes, std::size_t alignment) override {
        if (bytes < kPage || alignment > kPage) {
            return std::pmr::new_delete_resource()->allocate(bytes, alignment);
        }
        // One page more than needed, then what lies outside the aligned block given back.
        const std::size_t size = Rounded(bytes);
        void* const mapped = ::mmap(nullptr, size + kPage, PROT_READ | PROT_WRITE,
                                    MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) throw std::bad_alloc();
        char* const start = static_cast<char*>(mapped);
        // mmap may start between 2 MiB boundaries. For 4 MiB mapped from 5 MiB to 11 MiB, the
        // block starts at 6 MiB, and 1 MiB is unmapped on either side.
        char* const block = reinterpret_cast<char*>(
            (reinterpret_cast<std::uintptr_t>(start) + kPage - 1) & ~std::uintptr_t{kPage - 1});
        if (block > start) ::munmap(start, static_cast<std::size_t>(block - start));
        const std::size_t after = static_cast<std::size_t>(start + size + kPage - (block + size));
        if (after > 0) ::munmap(block + size, after);
        ::madvise(block, size, MADV_HUGEPAGE);  // a system without them maps small pages
        return block;
    }
    void do_deallocate(void* block, std::size_t bytes, std::size_t alignment) override {
        if (bytes < kPage || alignment > kPage) {
            std::pmr::new_delete_resource()->deallocate(block, bytes, alignment);
            return;
        }
        ::munmap(block, Rounded(bytes));
    }
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
        return this == &other;
    }
};

#endif

}  // namespace

std::pmr::memory_resource& LargePageMemory() {
#if defined(__linux__)
    // Never deleted, so containers destroyed at program exit can still return their memory.
    static HugePageMemory* const memory = new HugePageMemory;
    return *memory;
#else
    return *std::pmr::new_delete_resource();
#endif
}
