// The answers' memory: blocks small and large (past 2 MiB, mapped on their own on Linux), each
// aligned as asked, its bytes the program's to write, given back without a trace; and the same
// resource every time.
#include "shell/files/large_pages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

TEST(LargePages, BlocksOfEverySizeAreAlignedWritableAndGivenBack) {
    std::pmr::memory_resource& memory = LargePageMemory();
    EXPECT_EQ(&memory, &LargePageMemory());
    for (const std::size_t bytes : {std::size_t{64}, std::size_t{4096}, std::size_t{2} << 20,
                                    (std::size_t{5} << 20) + 17}) {
        for (const std::size_t alignment : {std::size_t{8}, std::size_t{64}}) {
            void* const block = memory.allocate(bytes, alignment);
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignment, 0u) << bytes;
            std::memset(block, 0x5A, bytes);
            EXPECT_EQ(static_cast<unsigned char*>(block)[bytes - 1], 0x5A);
            memory.deallocate(block, bytes, alignment);
        }
    }
}

}  // namespace
