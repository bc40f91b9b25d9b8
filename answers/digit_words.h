// Eight characters held as one 64-bit word, the first in its lowest byte, and the digits of
// the meter answers worked out a word at a time: checked, read as a number and written.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace answers {

// Eight characters as a word, the first in its lowest byte.
inline std::uint64_t Word(const char* text) {
    std::uint64_t word = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&word, text, sizeof word);
    } else {
        for (std::size_t i = 0; i < 8; ++i) {
            word |= std::uint64_t{static_cast<std::uint8_t>(text[i])} << (8 * i);
        }
    }
    return word;
}

// Character `i` (0 to 7) of a word.
inline char CharacterOf(std::uint64_t word, std::size_t i) {
    return static_cast<char>(word >> (8 * i) & 0xFF);
}

// Writes the eight characters of a word at `out`.
inline void PutWord(std::uint64_t word, char* out) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out, &word, sizeof word);
    } else {
        for (std::size_t i = 0; i < 8; ++i) out[i] = CharacterOf(word, i);
    }
}

// True when every character of the word is an ASCII digit: its high half 3 and its low half
// at most 9, which six more does not carry out of.
inline bool AllDigits(std::uint64_t word) {
    constexpr std::uint64_t kHigh = 0xF0F0F0F0F0F0F0F0ull;
    constexpr std::uint64_t kThrees = 0x3030303030303030ull;
    return (word & kHigh) == kThrees && ((word + 0x0606060606060606ull) & kHigh) == kThrees;
}

// The value of eight ASCII digits, the first the highest: pairs, then fours, then the eight.
inline std::uint32_t DigitsValue(std::uint64_t word) {
    std::uint64_t x = word - 0x3030303030303030ull;
    x = x * 10 + (x >> 8);
    x = ((x & 0x000000FF000000FFull) * (100 + (1000000ull << 32)) +
         ((x >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32))) >>
        32;
    return static_cast<std::uint32_t>(x);
}

// The same for EBCDIC digits, the bytes 0xF0 to 0xF9.
inline constexpr std::uint8_t kCodedZero = 0xF0;
inline bool AllCodedDigits(std::uint64_t word) {
    constexpr std::uint64_t kHigh = 0xF0F0F0F0F0F0F0F0ull;
    return (word & kHigh) == kHigh && (((word & ~kHigh) + 0x0606060606060606ull) & kHigh) == 0;
}
inline std::uint32_t CodedDigitsValue(std::uint64_t word) {
    return DigitsValue((word & 0x0F0F0F0F0F0F0F0Full) | 0x3030303030303030ull);
}

// The eight ASCII digits of a value below 10^8, with leading zeros, as a word: four digits in
// each half, two in each quarter, one in each byte.
inline std::uint64_t EightDigits(std::uint32_t value) {
    const std::uint64_t halves = value / 10000 | std::uint64_t{value % 10000} << 32;
    const std::uint64_t hundreds = (halves * 5243 >> 19) & 0x0000007F0000007Full;
    const std::uint64_t quarters = hundreds | (halves - hundreds * 100) << 16;
    const std::uint64_t tens = (quarters * 103 >> 10) & 0x000F000F000F000Full;
    return (tens | (quarters - tens * 10) << 8) + 0x3030303030303030ull;
}

// The last `count` (1 to 8) of the eight digits of `value` at `out`; writes 8 bytes, the ones
// after the digits to be written over.
inline char* AppendFixedDigits(std::uint32_t value, std::size_t count, char* out) {
    PutWord(EightDigits(value) >> (8 * (8 - count)), out);
    return out + count;
}

// The bits set in a word, by shifts and masks (x86-64 without POPCNT calls a function of the
// compiler's library for std::popcount).
inline unsigned Ones(std::uint64_t word) {
    word -= (word >> 1) & 0x5555555555555555ull;
    word = (word & 0x3333333333333333ull) + ((word >> 2) & 0x3333333333333333ull);
    word = (word + (word >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<unsigned>((word * 0x0101010101010101ull) >> 56);
}

}  // namespace answers
