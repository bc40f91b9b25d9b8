/*
 * Derives sheet names from source names, counting UTF-8 characters rather than bytes. SheetNameOf
 * walks the last path component one character at a time; NumberedSheetName shortens a name to make
 * room for its number. Finished then strips end quotes and replaces an empty result.
 */
#include "shell/workbook/sheet_names.h"

#include <cstdint>
#include <string_view>

namespace {

// The length of the UTF-8 sequence at the start of `text`; 0 when it is no whole, shortest
// sequence of a character.
std::size_t Utf8Length(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(0);
    std::size_t length = 0;
    std::uint32_t code = 0;
    if (first < 0x80) return 1;
    // 0xC0 and 0xC1 could only start overlong forms, so they fall through to 0.
    if (first >= 0xC2 && first < 0xE0) {
        length = 2, code = first & 0x1F;
    } else if (first >= 0xE0 && first < 0xF0) {
        length = 3, code = first & 0x0F;
    } else if (first >= 0xF0 && first < 0xF5) {
        length = 4, code = first & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        code = code << 6 | (byte(i) & 0x3F);
    }
    // Overlong forms, surrogates and codes past Unicode's end are refused: E0 80 80 decodes to 0,
    // below 0x800, and F4 90 80 80 to 0x110000.
    if ((length == 3 && (code < 0x800 || (code >= 0xD800 && code < 0xE000))) ||
        (length == 4 && (code < 0x10000 || code > 0x10FFFF))) {
        return 0;
    }
    return length;
}

// `name` cut to at most `characters` characters.
std::string CutTo(const std::string& name, std::size_t characters) {
    std::size_t at = 0;
    for (std::size_t n = 0; n < characters && at < name.size(); ++n) {
        const std::size_t length = Utf8Length(std::string_view(name).substr(at));
        // A broken byte counts as one character, so the loop still advances.
        at += length == 0 ? 1 : length;
    }
    return name.substr(0, at);
}

// No quote at either end (a spreadsheet refuses them there), and never empty.
std::string Finished(std::string name) {
    while (!name.empty() && name.front() == '\'') name.erase(0, 1);
    while (!name.empty() && name.back() == '\'') name.pop_back();
    return name.empty() ? "sheet" : name;
}

}  // namespace

std::string SheetNameOf(const std::string& source) {
    if (source == "-") return "standard input";
    std::string_view own = source;
    const std::size_t slash = own.find_last_of("/\\");
    if (slash != std::string_view::npos) own.remove_prefix(slash + 1);
    const std::size_t dot = own.rfind('.');
    // A leading dot is no extension: ".profile" stays whole, while "a.tar.gz" becomes "a.tar".
    if (dot != std::string_view::npos && dot > 0) own = own.substr(0, dot);
    std::string name;
    std::size_t characters = 0;
    while (!own.empty() && characters < kMaxSheetNameLength) {
        const std::size_t length = Utf8Length(own);
        const unsigned char c = static_cast<unsigned char>(own.front());
        if (length == 0 || c < 0x20 || c == 0x7F ||
            std::string_view("[]:*?/\\").find(own.front()) != std::string_view::npos) {
            name.push_back('_');
            own.remove_prefix(length == 0 ? 1 : length);
        } else {
            name.append(own.substr(0, length));
            own.remove_prefix(length);
        }
        ++characters;
    }
    return Finished(name);
}

std::string NumberedSheetName(const std::string& name, std::size_t number) {
    if (number <= 1) return name;
    const std::string suffix = " (" + std::to_string(number) + ")";
    // " (2)" takes 4 characters and leaves 27 for the name. The suffix is ASCII, so its size in
    // bytes is its length in characters.
    std::string cut = CutTo(name, kMaxSheetNameLength - suffix.size());
    while (!cut.empty() && cut.back() == ' ') cut.pop_back();
    // The cut can expose a quote at the end or leave nothing, so the name is finished again before
    // the suffix.
    return Finished(cut) + suffix;
}
