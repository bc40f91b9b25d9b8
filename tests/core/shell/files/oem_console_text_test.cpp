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

constexpr wchar_t kNoCharacter = 0xFFFF;

// The system's own reading of one byte in code page 866: MultiByteToWideChar on Windows,
// iconv on POSIX; kNoCharacter when it has none.
wchar_t SystemCharacterOf(unsigned char byte) {
    const char in = static_cast<char>(byte);
#if defined(_WIN32)
    wchar_t out = 0;
    return ::MultiByteToWideChar(866, MB_ERR_INVALID_CHARS, &in, 1, &out, 1) == 1 ? out
                                                                                  : kNoCharacter;
#else
    const iconv_t convert = ::iconv_open("UTF-32LE", "CP866");
    if (convert == reinterpret_cast<iconv_t>(-1)) return kNoCharacter;
    char in_byte = in;
    unsigned char out[4] = {};
    char* from = &in_byte;
    char* to = reinterpret_cast<char*>(out);
    std::size_t from_left = 1;
    std::size_t to_left = sizeof out;
    const std::size_t done = ::iconv(convert, &from, &from_left, &to, &to_left);
    ::iconv_close(convert);
    if (done == static_cast<std::size_t>(-1) || to_left != 0) return kNoCharacter;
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
    const std::string bytes =
        std::string("\xDA\xC4\xC2\xBF\r\n\xB3\x80\xEF\xB3") + '\0' + "9\r\n\xC0\xC4\xC1\xD9\r\n";
    std::wstring text = L"x";
    oem_console_text::AppendCharacters(bytes.data(), bytes.size(), text);
    const std::wstring expected = std::wstring(L"x┌─┬┐\r\n│Ая│") + L'\0' + L"9\r\n└─┴┘\r\n";
    EXPECT_EQ(text, expected);
    EXPECT_EQ(text.size(), 1 + bytes.size());
}

}  // namespace

namespace {

struct Utf8Case {
    const char* what;
    std::string bytes;
    std::u16string expected;
    std::size_t taken;
};

// What a console is given of UTF-8 text: the characters in UTF-16, U+FFFD for each byte that
// starts no well-formed sequence, a sequence cut short by the end left for the next bytes.
TEST(OemConsoleText, Utf8TextIsShownAsItsCharacters) {
    const Utf8Case cases[] = {
        {"ASCII, line ends and NUL", std::string("a\r\n") + '\0' + "9",
         std::u16string(u"a\r\n") + u'\0' + u"9", 5},
        {"box drawing and Cyrillic", "\xE2\x94\x8C\xE2\x94\x80\xD0\x90\xD1\x8F", u"┌─Ая", 10},
        {"beyond the first plane: a surrogate pair", "\xF0\x9F\x98\x80", u"\U0001F600", 4},
        {"a lone continuation byte", "a\x80z", u"a\uFFFDz", 3},
        {"a lead byte followed by no continuation", "\xD0z", u"\uFFFDz", 2},
        {"overlong forms", "\xC0\x80\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD", 5},
        {"an encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", 3},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", 4},
        {"cut short by the end: kept back", "ab\xE2\x94", u"ab", 2},
        {"only the start of a sequence", "\xF0\x9F\x98", u"", 0},
    };
    for (const Utf8Case& c : cases) {
        std::wstring text;
        const std::size_t taken =
            oem_console_text::AppendUtf8Characters(c.bytes.data(), c.bytes.size(), text);
        EXPECT_EQ(taken, c.taken) << c.what;
        // wchar_t is 16 bits on Windows and 32 on Linux; the units are compared one by one.
        EXPECT_EQ(std::u16string(text.begin(), text.end()), c.expected) << c.what;
    }
}

}  // namespace
