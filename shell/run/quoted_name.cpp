#include "shell/run/quoted_name.h"

#include <cstddef>
#include <cstdint>

std::size_t Utf8SequenceLength(std::string_view text) {
    if (text.empty()) return 0;
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(0);
    std::size_t length = 0;
    std::uint8_t low = 0x80, high = 0xBF;  // the allowed range of the second byte
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;   // no overlong forms
        if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    }
    return length;
}

namespace {

// The length of the printable UTF-8 character at the start of `text`; 0 when it begins with a
// control character (C0, DEL, C1) or with bytes that are not valid UTF-8.
std::size_t PrintableCharacter(std::string_view text) {
    const std::size_t length = Utf8SequenceLength(text);
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    if (length == 1 && (byte(0) < 0x20 || byte(0) == 0x7F)) return 0;
    if (length == 2 && byte(0) == 0xC2 && byte(1) <= 0x9F) return 0;  // U+0080 to U+009F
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
