// Conversions between the program's UTF-8 names and the UTF-16 of the Windows wide-character
// functions. Windows only.
#pragma once

#if defined(_WIN32)

#include <string>
#include <string_view>

// Returns false, leaving `wide` empty, when `text` is not valid UTF-8.
bool WideFromUtf8(std::string_view text, std::wstring& wide);
// Unpaired surrogates become U+FFFD.
std::string Utf8FromWide(std::wstring_view wide);

#endif  // _WIN32
