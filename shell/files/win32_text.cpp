/*
 * Each conversion calls the system twice: once to measure, once to fill a string of that size.
 * Lengths are passed explicitly, so no closing null is counted and embedded nulls survive.
 */
#include "shell/files/win32_text.h"

#if defined(_WIN32)

#include <windows.h>

bool WideFromUtf8(std::string_view text, std::wstring& wide) {
    wide.clear();
    // Empty text is valid, but the system call fails on a length of 0, which would look like bad
    // UTF-8.
    if (text.empty()) return true;
    const int size = static_cast<int>(text.size());
    const int length =
        ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
    if (length <= 0) return false;
    wide.resize(static_cast<std::size_t>(length));
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(), length);
    return true;
}

std::string Utf8FromWide(std::wstring_view wide) {
    if (wide.empty()) return {};
    const int size = static_cast<int>(wide.size());
    const int length =
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    if (length <= 0) return {};
    std::string text(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, text.data(), length, nullptr, nullptr);
    return text;
}

#endif  // _WIN32
