// The converters' table bytes (code page 866: Cyrillic letters and box drawing) as the
// characters they stand for, for a Windows console, which is written in UTF-16 so that it shows
// them whatever its code page.
#pragma once

#include <cstddef>
#include <string>

namespace oem_console_text {

// The character of one byte: 0x00 to 0x7F stand for themselves (CR, LF and NUL included),
// 0x80 to 0xFF for the Cyrillic letters, box drawing and signs of code page 866.
wchar_t CharacterOf(unsigned char byte);

// Appends the characters of `size` bytes to `text`, one for each byte.
void AppendCharacters(const char* data, std::size_t size, std::wstring& text);

// Appends the characters of UTF-8 text (the CSV, the tables in UTF-8) to `text` in UTF-16; a
// byte that starts no well-formed sequence stands for U+FFFD. Returns how many bytes were
// taken: all but a sequence cut short at the end, which the caller keeps for the next piece.
std::size_t AppendUtf8Characters(const char* data, std::size_t size, std::wstring& text);

}  // namespace oem_console_text
