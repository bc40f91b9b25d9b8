// What a type's look at the first bytes of a source finds (each type's LooksLike, in its own
// folder): whether they read as the type's items, so that s12conv can warn when a source seems to
// be of another type than the one it is converted as.
#pragma once

#include <cstddef>
#include <cstdint>

enum class FileLook {
    kTooLittle,  // fewer items that are not blank than it takes to tell
    kUnlike,     // enough items, and too few of them of the type
    kLike,       // enough items, and at least half of them of the type
};

// The most first bytes that a look takes: four call-record blocks, five meter blocks and some.
inline constexpr std::size_t kLookBytes = 8 * 1024;

// All `size` bytes are 0x40 (the EBCDIC space), or all are 0x00: an item that counts for nothing.
inline bool IsBlankItem(const std::uint8_t* bytes, std::size_t size) {
    const std::uint8_t first = bytes[0];
    if (first != 0x40 && first != 0x00) return false;
    for (std::size_t i = 1; i < size; ++i) {
        if (bytes[i] != first) return false;
    }
    return true;
}

// The look of `of_kind` items of the type among `not_blank`, at least `least` of them needed.
inline FileLook LookOf(std::size_t of_kind, std::size_t not_blank, std::size_t least) {
    if (not_blank < least) return FileLook::kTooLittle;
    return of_kind >= least && 2 * of_kind >= not_blank ? FileLook::kLike : FileLook::kUnlike;
}

// An EBCDIC digit, 0xF0 to 0xF9.
inline bool IsEbcdicDigit(std::uint8_t byte) {
    return byte >= 0xF0 && byte <= 0xF9;
}
