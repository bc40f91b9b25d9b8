#include "shell/run/unfinished_name.h"

#include <cstdio>

namespace {

constexpr std::string_view kMark = ".unfinished-";
constexpr std::size_t kTagDigits = 8;

// The bytes of `leaf` that an unfinished name keeps: all, or as many as leave room for the
// mark and the tag, cut before a byte that continues a UTF-8 character.
std::string_view KeptPart(std::string_view leaf) {
    constexpr std::size_t kRoom = kMaxOwnName - kMark.size() - kTagDigits;
    if (leaf.size() <= kRoom) return leaf;
    std::size_t end = kRoom;
    while (end > 0 && (static_cast<unsigned char>(leaf[end]) & 0xC0) == 0x80) --end;
    return leaf.substr(0, end);
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

}  // namespace

std::string UnfinishedName(std::string_view leaf, std::uint32_t tag) {
    char digits[kTagDigits + 1];
    std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(tag));
    std::string name(KeptPart(leaf));
    name += kMark;
    name += digits;
    return name;
}

bool IsUnfinishedNameOf(std::string_view name, std::string_view leaf, bool ignore_case) {
    const std::string_view kept = KeptPart(leaf);
    if (name.size() != kept.size() + kMark.size() + kTagDigits) return false;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (ignore_case ? Lower(name[i]) != Lower(kept[i]) : name[i] != kept[i]) return false;
    }
    if (name.substr(kept.size(), kMark.size()) != kMark) return false;
    for (const char c : name.substr(kept.size() + kMark.size())) {
        if (!IsHexDigit(c)) return false;
    }
    return true;
}
