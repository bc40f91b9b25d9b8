// Whether the first bytes of a source read as call records (type 800).
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/file_look.h"

namespace calls {

// Looks at the first `size` bytes (those after kLookBytes are not looked at) as blocks of 8
// leading bytes and 34 call records: counts the records that are not blank (all 0x40 or all
// 0x00) and, among them, those whose 55 character bytes are EBCDIC digits, blanks, "*" and "#"
// beginning with a digit, followed by trunk groups that are not all EBCDIC digits (binary
// numbers), and the filler records (the first byte 0xC6 or 0xFA to 0xFF, whatever follows,
// as the converter tells one). Like when at least four records are not blank and at least
// half of them, and at least four, are such.
FileLook LooksLike(const std::uint8_t* bytes, std::size_t size);

}  // namespace calls
