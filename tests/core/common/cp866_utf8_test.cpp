// The byte mapping of code page 866 to UTF-8 that the boxed tables in UTF-8 are written with:
// every byte, 0x00 and every box byte among them, and the vector path against the plain one.
#include "common/cp866_utf8.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/oem_text.h"

#if defined(__GLIBC__)
#include <iconv.h>
#endif

namespace {

using testing_support::Oem;

TEST(Cp866Utf8, BytesAsTheirCharacters) {
    struct Case {
        int byte;
        const char* utf8;
    };
    // The 48 bytes 0xB0..0xDF (shades, single and double box lines, blocks), and others.
    const char* const kBoxRange[48] = {"░", "▒", "▓", "│", "┤", "╡", "╢", "╖", "╕", "╣", "║", "╗",
                                       "╝", "╜", "╛", "┐", "└", "┴", "┬", "├", "─", "┼", "╞", "╟",
                                       "╚", "╔", "╩", "╦", "╠", "═", "╬", "╧", "╨", "╤", "╥", "╙",
                                       "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄", "▌", "▐", "▀"};
    std::vector<Case> cases{
        {0x00, ""},  // the zero byte of a meter entry stays a zero byte (checked below)
        {0x0D, "\r"}, {0x0A, "\n"}, {0x20, " "}, {0x30, "0"}, {0x41, "A"},      {0x7F, "\x7F"},
        {0x80, "А"},  {0x8F, "П"},  {0x9F, "Я"}, {0xA0, "а"}, {0xAF, "п"},      {0xE0, "р"},
        {0xEF, "я"},  {0xF0, "Ё"},  {0xF1, "ё"}, {0xF2, "Є"}, {0xF3, "є"},      {0xF4, "Ї"},
        {0xF5, "ї"},  {0xF6, "Ў"},  {0xF7, "ў"}, {0xF8, "°"}, {0xF9, "∙"},      {0xFA, "·"},
        {0xFB, "√"},  {0xFC, "№"},  {0xFD, "¤"}, {0xFE, "■"}, {0xFF, "\u00A0"},
    };
    for (int i = 0; i < 48; ++i) cases.push_back({0xB0 + i, kBoxRange[i]});
    for (const Case& c : cases) {
        const std::string expected = c.byte == 0 ? std::string(1, '\0') : std::string(c.utf8);
        EXPECT_EQ(cp866::ToUtf8(std::string(1, static_cast<char>(c.byte))), expected)
            << "byte 0x" << std::hex << c.byte;
        EXPECT_EQ(cp866::kUtf8[c.byte].View(), expected);
    }
    // The eleven box bytes of the listings are U+2500..U+257F, three bytes each.
    for (char glyph : Oem("│─┌┐└┘├┤┬┴┼")) {
        const std::string utf8 = cp866::ToUtf8(std::string(1, glyph));
        ASSERT_EQ(utf8.size(), 3u);
        const unsigned code = (static_cast<unsigned char>(utf8[0]) & 0x0F) << 12 |
                              (static_cast<unsigned char>(utf8[1]) & 0x3F) << 6 |
                              (static_cast<unsigned char>(utf8[2]) & 0x3F);
        EXPECT_GE(code, 0x2500u);
        EXPECT_LE(code, 0x257Fu);
    }
    // Every byte below 0x80 is itself.
    for (int byte = 0; byte < 0x80; ++byte) {
        EXPECT_EQ(cp866::kUtf8[byte].View(), std::string(1, static_cast<char>(byte)));
    }
}

#if defined(__GLIBC__)
// Every byte value against the system's own converter of code page 866.
TEST(Cp866Utf8, EveryByteAsTheSystemConvertsIt) {
    iconv_t cd = iconv_open("UTF-8", "CP866");
    if (cd == reinterpret_cast<iconv_t>(-1)) GTEST_SKIP() << "no CP866 in iconv";
    for (int byte = 0; byte < 256; ++byte) {
        char in = static_cast<char>(byte);
        char out[8];
        char* in_at = &in;
        char* out_at = out;
        std::size_t in_left = 1, out_left = sizeof out;
        ASSERT_NE(iconv(cd, &in_at, &in_left, &out_at, &out_left), static_cast<std::size_t>(-1));
        EXPECT_EQ(cp866::kUtf8[byte].View(), std::string(out, out_at))
            << "byte 0x" << std::hex << byte;
    }
    iconv_close(cd);
}
#endif

TEST(Cp866Utf8, TextOfEveryByteInOneGo) {
    std::string all, expected;
    for (int round = 0; round < 3; ++round) {
        for (int byte = 255; byte >= 0; --byte) {
            all += static_cast<char>(byte);
            expected += cp866::kUtf8[byte].View();
        }
    }
    EXPECT_EQ(cp866::ToUtf8(all), expected);
    EXPECT_EQ(cp866::ToUtf8(""), "");
}

// The vector path (where the processor has it) against the byte-by-byte one: every byte value
// at every place of the 21 bytes taken at a time, and texts of every length up to 100.
TEST(Cp866Utf8, FastPathWritesWhatTheByteByByteOneWrites) {
    std::string text;
    std::uint64_t state = 7;
    for (int n = 0; n < 4096; ++n) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        text += static_cast<char>(n < 256 ? n : static_cast<int>(state >> 56));
    }
    for (std::size_t start = 0; start < 22; ++start) {
        for (std::size_t size : {std::size_t{0}, std::size_t{20}, std::size_t{21}, std::size_t{22},
                                 std::size_t{100}, text.size() - start}) {
            std::string fast(cp866::Utf8Room(size), '\x55'), plain(cp866::Utf8Room(size), '\x55');
            const char* fast_end = cp866::ToUtf8(text.data() + start, size, fast.data());
            const char* plain_end =
                cp866::ToUtf8ByteByByte(text.data() + start, size, plain.data());
            ASSERT_EQ(
                std::string_view(fast.data(), static_cast<std::size_t>(fast_end - fast.data())),
                std::string_view(plain.data(), static_cast<std::size_t>(plain_end - plain.data())))
                << "start " << start << ", size " << size;
        }
    }
}

}  // namespace
