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

}  // namespace oem_console_text
