/*
 * Turns a file name into text that a field can show, and turns the field's text back into the
 * name's bytes. ShownName::Set keeps the name beside its shown text and notes whether the two
 * differ. NameFor compares the field with that text first, and parses the field through
 * UnquotedText only when the text was edited and the name had been shown quoted. Text that does
 * not parse is taken literally, so reading a field always yields some name.
 */
#include "shell/form/shown_name.h"

#include <cstdint>

#include "shell/run/quoted_name.h"

std::string ShownText(std::string_view name) {
    if (name.empty()) return {};
    return QuotedName(name);  // the name itself when nothing in it needs quoting
}

namespace {

bool IsOctal(char c) {
    return c >= '0' && c <= '7';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The escape at the start of `text` (behind its backslash) inside $'...': appends the byte it
// stands for and returns the number of characters it took.
std::size_t TakeEscape(std::string_view text, std::string& out) {
    // The two tables run in parallel: a letter's index in kLetters is the index of its byte in
    // kBytes.
    constexpr std::string_view kLetters = "abefnrtv\\'\"?";
    constexpr std::string_view kBytes = "\a\b\x1B\f\n\r\t\v\\'\"?";
    const char c = text.front();
    if (const std::size_t named = kLetters.find(c); named != std::string_view::npos) {
        out += kBytes[named];
        return 1;
    }
    if (IsOctal(c)) {
        unsigned value = 0;
        std::size_t length = 0;
        while (length < 3 && length < text.size() && IsOctal(text[length])) {
            value = value * 8 + static_cast<unsigned>(text[length] - '0');
            ++length;
        }
        // Three octal digits can reach 511; only the low eight bits are kept, so \777 gives the
        // byte 0xFF.
        out += static_cast<char>(static_cast<std::uint8_t>(value));
        return length;
    }
    if (c == 'x' && text.size() > 1 && HexValue(text[1]) >= 0) {
        unsigned value = static_cast<unsigned>(HexValue(text[1]));
        std::size_t length = 2;
        if (text.size() > 2 && HexValue(text[2]) >= 0) {
            value = value * 16 + static_cast<unsigned>(HexValue(text[2]));
            length = 3;
        }
        out += static_cast<char>(value);
        return length;
    }
    out += '\\';  // not an escape: the backslash stays, the character is read next
    return 0;
}

}  // namespace

// Each stretch appends to the same string, so adjacent ones join without a separator: 'a'$'\n''b'
// gives a, a line feed and b.
std::optional<std::string> UnquotedText(std::string_view text) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\'') {
            const std::size_t end = text.find('\'', i + 1);
            if (end == std::string_view::npos) return std::nullopt;
            out.append(text.substr(i + 1, end - i - 1));
            i = end + 1;
        } else if (c == '$' && i + 1 < text.size() && text[i + 1] == '\'') {
            i += 2;
            for (;;) {
                if (i >= text.size()) return std::nullopt;
                if (text[i] == '\'') break;
                if (text[i] == '\\') {
                    if (i + 1 >= text.size()) return std::nullopt;
                    // The 1 skips the backslash. For \q TakeEscape appends the backslash and
                    // returns 0, so the next pass appends q.
                    i += 1 + TakeEscape(text.substr(i + 1), out);
                } else {
                    out += text[i++];
                }
            }
            ++i;  // the closing quote
        } else if (c == '\\' && i + 1 < text.size() && text[i + 1] == '\'') {
            out += '\'';  // a quote between quoted stretches, as in 'it'\''s'
            i += 2;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

const std::string& ShownName::Set(std::string name) {
    // Both uses of the name must come before the move below, which leaves it unspecified.
    shown_ = ShownText(name);
    quoted_ = shown_ != name;
    name_ = std::move(name);
    return shown_;
}

std::string ShownName::NameFor(const std::string& field_text) const {
    if (field_text == shown_) return name_;
    if (quoted_) {
        if (std::optional<std::string> name = UnquotedText(field_text)) return *name;
    }
    return field_text;
}
