// The bytes of code page 866 as UTF-8: one precomputed sequence of one to three bytes for every
// byte value (0x00..0x7F as themselves, the box-drawing characters as U+2500..U+257F).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace cp866 {

// The most bytes that one character takes in UTF-8.
inline constexpr std::size_t kMaxUtf8Bytes = 3;

// One character's UTF-8 bytes in `bytes[0..size)`; the fourth byte holds the size, so that a
// copy of all four bytes is one store.
struct Utf8Char {
    char bytes[3];
    std::uint8_t size;
    std::string_view View() const { return {bytes, size}; }
};

extern const std::array<Utf8Char, 256> kUtf8;

// The room that ToUtf8 needs for `size` bytes: three bytes a byte, and 64 more that it may
// overwrite after what it writes (a whole vector stored at a time).
constexpr std::size_t Utf8Room(std::size_t size) {
    return kMaxUtf8Bytes * size + 64;
}

// Writes the UTF-8 of the `size` bytes at `in` at `out`, which has Utf8Room(size) bytes, and
// returns the end of what it wrote. Where the processor has AVX-512 with byte compression
// (AVX512VBMI2), 21 bytes at a time.
char* ToUtf8(const char* in, std::size_t size, char* out);
// The same a byte at a time, on every processor.
char* ToUtf8ByteByByte(const char* in, std::size_t size, char* out);

// The same for a whole text.
std::string ToUtf8(std::string_view text);

}  // namespace cp866
