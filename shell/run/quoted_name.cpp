#include "shell/run/quoted_name.h"

#include <cstddef>
#include <cstdint>

namespace {

// The length of the printable UTF-8 character at the start of `text`; 0 when it begins with a
// control character or with bytes that are not valid UTF-8.
std::size_t PrintableCharacter(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t first = byte(0);
    if (first < 0x20 || first == 0x7F) return 0;
    if (first < 0x80) return 1;
    std::size_t length = 0;
    std::uint32_t code = 0;
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2;
        code = first & 0x1Fu;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3;
        code = first & 0x0Fu;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4;
        code = first & 0x07u;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i) & 0x3Fu);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    const bool c1_control = code >= 0x80 && code <= 0x9F;
    if (overlong || surrogate || c1_control || code > 0x10FFFF) return 0;
    return length;
}

// The escape of one byte inside $'...': \a \b \t \n \v \f \r, otherwise three octal digits.
void AppendEscape(std::string& out, std::uint8_t byte) {
    constexpr std::string_view kControls = "\a\b\t\n\v\f\r";
    constexpr std::string_view kLetters = "abtnvfr";
    out += '\\';
    const std::size_t named = kControls.find(static_cast<char>(byte));
    if (named != std::string_view::npos) {
        out += kLetters[named];
        return;
    }
    out += static_cast<char>('0' + (byte >> 6));
    out += static_cast<char>('0' + ((byte >> 3) & 7));
    out += static_cast<char>('0' + (byte & 7));
}

bool NeedsQuoting(std::string_view name) {
    if (name.empty()) return true;
    for (std::size_t i = 0; i < name.size();) {
        const std::size_t length = PrintableCharacter(name.substr(i));
        if (length == 0) return true;
        i += length;
    }
    return false;
}

}  // namespace

std::string QuotedName(std::string_view name) {
    if (!NeedsQuoting(name)) return std::string(name);
    // Printable runs in '...' (a quote as '\''), other bytes in $'...'.
    std::string out = "'";
    bool quoted = true;     // inside '...'
    bool escaping = false;  // inside $'...'
    for (std::size_t i = 0; i < name.size();) {
        const std::size_t length = PrintableCharacter(name.substr(i));
        if (length == 0) {
            if (quoted) out += '\'';
            if (!escaping) out += "$'";
            quoted = false;
            escaping = true;
            AppendEscape(out, static_cast<std::uint8_t>(name[i]));
            ++i;
            continue;
        }
        if (escaping) out += '\'';
        if (!quoted) out += '\'';
        escaping = false;
        quoted = true;
        if (name[i] == '\'') {
            out += "'\\''";
        } else {
            out.append(name.substr(i, length));
        }
        i += length;
    }
    out += '\'';
    return out;
}
