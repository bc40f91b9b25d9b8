#include "shell/console/quoted_name.h"

#include <cstdint>

namespace {

// The length of the valid UTF-8 character of printable text at the start of `text`, or 0 for
// a control character (C0, DEL, C1) or a byte that does not begin one.
std::size_t PrintableCharacter(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(0);
    if (first < 0x80) return first >= 0x20 && first != 0x7F ? 1 : 0;
    std::size_t length = 0;
    std::uint32_t code = 0, lowest = 0;
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2, code = first & 0x1Fu, lowest = 0x80;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3, code = first & 0x0Fu, lowest = 0x800;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4, code = first & 0x07u, lowest = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i) & 0x3Fu);
    }
    const bool valid = code >= lowest && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    return valid && (code < 0x80 || code > 0x9F) ? length : 0;
}

// Characters that a shell treats specially anywhere in a word; '#' and '~' only at its start.
bool IsShellSpecial(char c, bool first) {
    constexpr std::string_view kSpecial = " \t!\"$&'()*;<=>?[\\]^`{|}";
    return kSpecial.find(c) != std::string_view::npos || (first && (c == '#' || c == '~'));
}

// $'\n' for the usual control characters, $'\ooo' for any other byte.
std::string Escaped(unsigned char byte) {
    constexpr std::string_view kLetters = "abtnvfr";  // \a is 7 ... \r is 13
    std::string text = "$'\\";
    if (byte >= 7 && byte <= 13) {
        text += kLetters[byte - 7];
    } else {
        text += static_cast<char>('0' + (byte >> 6));
        text += static_cast<char>('0' + ((byte >> 3) & 7));
        text += static_cast<char>('0' + (byte & 7));
    }
    return text + "'";
}

}  // namespace

std::string QuotedName(std::string_view name) {
    if (name.empty()) return "''";
    bool plain = true;
    for (std::size_t i = 0; i < name.size() && plain;) {
        const std::size_t length = PrintableCharacter(name.substr(i));
        plain = length > 0 && !(length == 1 && IsShellSpecial(name[i], i == 0));
        i += length;
    }
    if (plain) return std::string(name);

    std::string quoted;
    bool open = false;  // inside single quotes
    for (std::size_t i = 0; i < name.size();) {
        const std::size_t length = PrintableCharacter(name.substr(i));
        if (length == 0) {
            if (open) quoted += '\'';
            open = false;
            quoted += Escaped(static_cast<unsigned char>(name[i]));
            ++i;
            continue;
        }
        if (name[i] == '\'') {
            if (open) quoted += '\'';
            open = false;
            quoted += "\\'";
        } else {
            if (!open) quoted += '\'';
            open = true;
            quoted.append(name.substr(i, length));
        }
        i += length;
    }
    if (open) quoted += '\'';
    return quoted;
}
