// Byte patterns that put every byte value at every offset of a record or block, for the tests
// that hold a fast path against its lookup table.
#pragma once

#include <cstddef>
#include <cstdint>

namespace testing_support {

// Byte i of pattern `shift` is (shift + 7·i) mod 256: over the 256 shifts every value stands
// at every offset, next to ever different neighbours.
inline std::uint8_t PatternByte(int shift, std::size_t i) {
    return static_cast<std::uint8_t>(shift + 7 * static_cast<int>(i));
}

}  // namespace testing_support
