// The characters that a Windows console is written for the converters' table bytes.
#include "shell/files/oem_console_text.h"

#include <gtest/gtest.h>

#include <string>

#if defined(_WIN32)
#include <windows.h>
#else
#include <iconv.h>
#endif

namespace {

// U+FFFF is a Unicode noncharacter, so it cannot be mistaken for the reading of a byte, and it
// fits a 16-bit wchar_t.
constexpr wchar_t kNoCharacter = 0xFFFF;

// The system's own reading of one byte in code page 866: MultiByteToWideChar on Windows,
// iconv on POSIX; kNoCharacter when it has none.
wchar_t SystemCharacterOf(unsigned char byte) {
    const char in = static_cast<char>(byte);
#if defined(_WIN32)
    wchar_t out = 0;
    // The flag makes the call fail on a byte without a character instead of putting in a
    // substitute. The explicit length of 1 lets the byte 0 be converted like the others.
    return ::MultiByteToWideChar(866, MB_ERR_INVALID_CHARS, &in, 1, &out, 1) == 1 ? out
                                                                                  : kNoCharacter;
#else
    // Naming the byte order keeps iconv from writing a byte order mark first, so one character
    // fills exactly the four bytes of `out`.
    const iconv_t convert = ::iconv_open("UTF-32LE", "CP866");
    if (convert == reinterpret_cast<iconv_t>(-1)) return kNoCharacter;
    char in_byte = in;
    unsigned char out[4] = {};
    char* from = &in_byte;
    char* to = reinterpret_cast<char*>(out);
    std::size_t from_left = 1;
    std::size_t to_left = sizeof out;
    // iconv moves both pointers and lowers both counts as it goes; `to_left` at 0 afterwards shows
    // that a whole character was written.
    const std::size_t done = ::iconv(convert, &from, &from_left, &to, &to_left);
    ::iconv_close(convert);
    if (done == static_cast<std::size_t>(-1) || to_left != 0) return kNoCharacter;
    // Lowest byte first: 0x80 is read as 10 04 00 00, which gives U+0410.
    return static_cast<wchar_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
#endif
}

TEST(OemConsoleText, EveryByteIsTheCharacterThatTheSystemReadsInCodePage866) {
    for (int byte = 0; byte < 256; ++byte) {
        const wchar_t expected = SystemCharacterOf(static_cast<unsigned char>(byte));
        ASSERT_NE(expected, kNoCharacter) << "the system cannot read byte " << byte;
        EXPECT_EQ(
            static_cast<unsigned>(oem_console_text::CharacterOf(static_cast<unsigned char>(byte))),
            static_cast<unsigned>(expected))
            << "byte 0x" << std::hex << byte;
    }
}

TEST(OemConsoleText, TableTextKeepsOneCharacterForEachByteLineEndsAndNulsIncluded) {
    // The NUL is added as a char, since a literal converted to a string would end at it.
    const std::string bytes =
        std::string("\xDA\xC4\xC2\xBF\r\n\xB3\x80\xEF\xB3") + '\0' + "9\r\n\xC0\xC4\xC1\xD9\r\n";
    // Text already there shows that the characters are appended and do not replace it.
    std::wstring text = L"x";
    oem_console_text::AppendCharacters(bytes.data(), bytes.size(), text);
    const std::wstring expected = std::wstring(L"x┌─┬┐\r\n│Ая│") + L'\0' + L"9\r\n└─┴┘\r\n";
    EXPECT_EQ(text, expected);
    EXPECT_EQ(text.size(), 1 + bytes.size());
}

}  // namespace
