/*
 * Escapes text for HTML pages and formats numbers, clock times and dates in whole-number
 * arithmetic. AppendHtml copies the leading run of bytes marked in kPlain, then decodes the rest
 * with Sequence, checks each code point with Allowed and writes a reference, the bytes themselves
 * or U+FFFD. The functions share no mutable state. DayText and TimeText hand back a cell they
 * don't recognise unchanged, so their results still need AppendHtml.
 */
#include "reports/html_text.h"

#include <array>
#include <charconv>

namespace reports {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// The length of the UTF-8 sequence at `text` and its code point; 0 when it is none.
std::size_t Sequence(std::string_view text, char32_t& code) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(0);
    std::size_t length = 0;
    if (first < 0x80) {
        code = first;
        return 1;
    }
    // C0 and C1 could only begin overlong forms of ASCII. Leaving them out here is why the check
    // at the end needs no case for length 2.
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2;
        code = first & 0x1F;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3;
        code = first & 0x0F;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4;
        code = first & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is refused before the loop could read past it.
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        code = code << 6 | (byte(i) & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are no characters.
    if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10FFFF)) ||
        (code >= 0xD800 && code <= 0xDFFF)) {
        return 0;
    }
    return length;
}

// Characters that a page may hold as text: no controls (but the tab), no noncharacters.
bool Allowed(char32_t code) {
    // Line ends are refused as well, so a cell that holds one cannot break a row of preformatted
    // text in two.
    if (code < 0x20) return code == '\t';
    if (code >= 0x7F && code <= 0x9F) return false;
    if (code >= 0xFDD0 && code <= 0xFDEF) return false;
    // Masking the lowest bit catches the last two code points of every plane: U+FFFE and U+FFFF,
    // U+1FFFE and U+1FFFF, and so on.
    return (code & 0xFFFE) != 0xFFFE;
}

// The bytes that go into a page as they are.
constexpr std::array<bool, 256> kPlain = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x7F; ++c) plain[static_cast<std::size_t>(c)] = true;
    for (const char c : {'&', '<', '>', '"', '\''}) plain[static_cast<unsigned char>(c)] = false;
    return plain;
}();

}  // namespace

bool PlainHtml(std::string_view text) {
    bool plain = true;
    // Goes through the whole text without an early exit; an empty text counts as plain.
    for (const char c : text) plain &= kPlain[static_cast<unsigned char>(c)];
    return plain;
}

void AppendHtml(std::string& html, std::string_view text) {
    // Most text is plain ASCII that needs nothing: it goes as it is, up to the first byte that
    // may.
    std::size_t plain = 0;
    while (plain < text.size() && kPlain[static_cast<unsigned char>(text[plain])]) ++plain;
    html.append(text.substr(0, plain));
    text.remove_prefix(plain);
    while (!text.empty()) {
        char32_t code = 0;
        const std::size_t length = Sequence(text, code);
        if (length == 0 || !Allowed(code)) {
            html.append(kReplacement);
            // An undecodable byte is skipped alone, so that the bytes after it get their own try:
            // C3 41 gives U+FFFD and "A". A decoded but refused character goes whole: C2 85 gives
            // one U+FFFD.
            text.remove_prefix(length == 0 ? 1 : length);
            continue;
        }
        switch (code) {
            case '&':
                html.append("&amp;");
                break;
            case '<':
                html.append("&lt;");
                break;
            case '>':
                html.append("&gt;");
                break;
            case '"':
                html.append("&quot;");
                break;
            case '\'':
                html.append("&#39;");
                break;
            default:
                html.append(text.substr(0, length));
        }
        text.remove_prefix(length);
    }
}

std::string Html(std::string_view text) {
    std::string html;
    AppendHtml(html, text);
    return html;
}

void AppendNumber(std::string& html, std::uint64_t n) {
    // Room for the largest 64-bit value, which has 20 digits, so to_chars cannot run out of space.
    char digits[20];
    html.append(digits,
                static_cast<std::size_t>(std::to_chars(digits, digits + 20, n).ptr - digits));
}

std::string Tenths(std::uint64_t tenths) {
    return std::to_string(tenths / 10) + "." + static_cast<char>('0' + tenths % 10);
}

std::uint64_t ShareOf(std::uint64_t length, std::uint64_t value, std::uint64_t whole) {
    if (whole == 0) return 0;
    // Dividing first tells whether the product would overflow, without computing it; a length of 0
    // must not become the divisor. Length 5620, value 50 of 200: 281000 / 200 = 1405.
    if (value <= UINT64_MAX / (length == 0 ? 1 : length)) return length * value / whole;
    return value / (whole / length == 0 ? 1 : whole / length);
}

// Writes no terminating zero; the returned length marks the end. Hours are neither padded nor
// wrapped at 24: 90000 seconds give "25:00:00".
std::size_t WriteClockText(std::uint64_t seconds, char* text) {
    char* end = std::to_chars(text, text + 20, seconds / 3600).ptr;
    const unsigned minutes = static_cast<unsigned>(seconds / 60 % 60);
    const unsigned rest = static_cast<unsigned>(seconds % 60);
    *end++ = ':';
    *end++ = static_cast<char>('0' + minutes / 10);
    *end++ = static_cast<char>('0' + minutes % 10);
    *end++ = ':';
    *end++ = static_cast<char>('0' + rest / 10);
    *end++ = static_cast<char>('0' + rest % 10);
    return static_cast<std::size_t>(end - text);
}

std::string ClockText(std::uint64_t seconds) {
    std::string text = std::to_string(seconds / 3600);
    const unsigned minutes = static_cast<unsigned>(seconds / 60 % 60);
    const unsigned rest = static_cast<unsigned>(seconds % 60);
    text += ':';
    text += static_cast<char>('0' + minutes / 10);
    text += static_cast<char>('0' + minutes % 10);
    text += ':';
    text += static_cast<char>('0' + rest / 10);
    text += static_cast<char>('0' + rest % 10);
    return text;
}

namespace {

// True for an empty text too; the callers have checked the size before they ask.
bool AllDigits(std::string_view text) {
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

}  // namespace

std::string DayText(std::string_view mmdd) {
    // Only the shape is checked, not the range: "9999" becomes "99.99", while an empty or blank
    // cell comes back as it is.
    if (mmdd.size() != 4 || !AllDigits(mmdd)) return std::string(mmdd);
    return std::string(mmdd.substr(2, 2)) + "." + std::string(mmdd.substr(0, 2));
}

std::string TimeText(std::string_view hhmmss) {
    if (hhmmss.size() != 6 || !AllDigits(hhmmss)) return std::string(hhmmss);
    return std::string(hhmmss.substr(0, 2)) + ":" + std::string(hhmmss.substr(2, 2)) + ":" +
           std::string(hhmmss.substr(4, 2));
}

}  // namespace reports
