/*
 * Converts through UTF-16 on Windows, where PathOfUtf8 can fail; elsewhere both functions pass the
 * bytes on unchecked, so that even invalid UTF-8 gives a path.
 */
#include "shell/files/utf8_path.h"

#if defined(_WIN32)
#include "shell/files/win32_text.h"
#endif

std::optional<std::filesystem::path> PathOfUtf8(const std::string& name) {
#if defined(_WIN32)
    std::wstring wide;
    if (!WideFromUtf8(name, wide)) return std::nullopt;
    return std::filesystem::path(wide);
#else
    return std::filesystem::path(name);
#endif
}

std::string Utf8OfPath(const std::filesystem::path& path) {
#if defined(_WIN32)
    return Utf8FromWide(path.native());
#else
    return path.native();
#endif
}
