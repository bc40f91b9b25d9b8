// Whether the first bytes of a source read as meter entries (type 803).
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/file_look.h"

namespace meters {

// Looks at the first `size` bytes (those after kLookBytes are not looked at) as 16-byte entries:
// counts the entries that are not blank (all 0x40 or all 0x00) and, among them, those with 0xEA
// between seven and eight EBCDIC digits. Like when at least eight entries are not blank and at
// least half of them, and at least eight, are such.
FileLook LooksLike(const std::uint8_t* bytes, std::size_t size);

}  // namespace meters
