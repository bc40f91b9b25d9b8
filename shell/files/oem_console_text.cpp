#include "shell/files/oem_console_text.h"

#include <array>

namespace oem_console_text {

namespace {

// Code page 866 from 0x80: А to Я, а to п, the shades and box drawing, р to я, the letters of
// the neighbouring languages and a few signs, the no-break space last.
// clang-format off
constexpr std::array<char16_t, 128> kUpperHalf{
    // 0x80
    u'А', u'Б', u'В', u'Г', u'Д', u'Е', u'Ж', u'З', u'И', u'Й', u'К', u'Л', u'М', u'Н', u'О', u'П',
    // 0x90
    u'Р', u'С', u'Т', u'У', u'Ф', u'Х', u'Ц', u'Ч', u'Ш', u'Щ', u'Ъ', u'Ы', u'Ь', u'Э', u'Ю', u'Я',
    // 0xA0
    u'а', u'б', u'в', u'г', u'д', u'е', u'ж', u'з', u'и', u'й', u'к', u'л', u'м', u'н', u'о', u'п',
    // 0xB0
    u'░', u'▒', u'▓', u'│', u'┤', u'╡', u'╢', u'╖', u'╕', u'╣', u'║', u'╗', u'╝', u'╜', u'╛', u'┐',
    // 0xC0
    u'└', u'┴', u'┬', u'├', u'─', u'┼', u'╞', u'╟', u'╚', u'╔', u'╩', u'╦', u'╠', u'═', u'╬', u'╧',
    // 0xD0
    u'╨', u'╤', u'╥', u'╙', u'╘', u'╒', u'╓', u'╫', u'╪', u'┘', u'┌', u'█', u'▄', u'▌', u'▐', u'▀',
    // 0xE0
    u'р', u'с', u'т', u'у', u'ф', u'х', u'ц', u'ч', u'ш', u'щ', u'ъ', u'ы', u'ь', u'э', u'ю', u'я',
    // 0xF0
    u'Ё', u'ё', u'Є', u'є', u'Ї', u'ї', u'Ў', u'ў', u'°', u'∙', u'·', u'√', u'№', u'¤', u'■',
    u'\u00A0',
};
// clang-format on

}  // namespace

wchar_t CharacterOf(unsigned char byte) {
    return byte < 0x80 ? static_cast<wchar_t>(byte) : static_cast<wchar_t>(kUpperHalf[byte - 0x80]);
}

void AppendCharacters(const char* data, std::size_t size, std::wstring& text) {
    text.reserve(text.size() + size);
    for (std::size_t i = 0; i < size; ++i)
        text.push_back(CharacterOf(static_cast<unsigned char>(data[i])));
}

namespace {

// The length of the well-formed sequence at `bytes` (1 to 4), 0 when it is cut short by
// `size`, -1 when it is not well formed.
int SequenceLength(const unsigned char* bytes, std::size_t size, char32_t& code) {
    const unsigned char lead = bytes[0];
    int length = 0;
    char32_t low = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1F, low = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0F, low = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07, low = 0x10000;
    } else {
        return -1;
    }
    for (int i = 1; i < length; ++i) {
        if (static_cast<std::size_t>(i) >= size) return 0;
        if ((bytes[i] & 0xC0) != 0x80) return -1;
        code = (code << 6) | (bytes[i] & 0x3F);
        // Overlong forms, surrogates and values above U+10FFFF are found as early as they can
        // be, so that a cut-short sequence is never one that could not be completed.
        if (i == 1 && length > 2) {
            const char32_t top = code << (6 * (length - 2));
            if (top < low || (top >= 0xD800 && top <= 0xDFFF) || top > 0x10FFFF) return -1;
        }
    }
    return code < low ? -1 : length;
}

}  // namespace

std::size_t AppendUtf8Characters(const char* data, std::size_t size, std::wstring& text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    text.reserve(text.size() + size);
    std::size_t i = 0;
    while (i < size) {
        char32_t code = 0;
        const int length = SequenceLength(bytes + i, size - i, code);
        if (length == 0) break;
        if (length < 0) {
            text.push_back(static_cast<wchar_t>(0xFFFD));
            ++i;
            continue;
        }
        if (code >= 0x10000) {
            text.push_back(static_cast<wchar_t>(0xD800 + ((code - 0x10000) >> 10)));
            text.push_back(static_cast<wchar_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
        } else {
            text.push_back(static_cast<wchar_t>(code));
        }
        i += static_cast<std::size_t>(length);
    }
    return i;
}

}  // namespace oem_console_text
