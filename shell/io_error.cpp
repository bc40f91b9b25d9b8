/*
 * Builds the text of an IoError from the operation, the file and a reason, asking the system to
 * describe the error code when no reason is given.
 */
#include "shell/io_error.h"

#include <cstring>
#include <type_traits>
#include <utility>

#if defined(_WIN32)
#include <windows.h>

#include "shell/win32_text.h"
#endif

namespace {

std::string Describe(const std::string& operation, const std::string& file,
                     const std::string& reason) {
    // Operation "open" on a.txt gives: cannot open "a.txt": and then the reason.
    return "cannot " + operation + " \"" + file + "\": " + reason;
}

}  // namespace

std::string SystemErrorText(int code) {
#if defined(_WIN32)
    wchar_t* text = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its pointer in
    // `text`, hence the cast and the LocalFree below.
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // Copied before the buffer is freed. On failure the pointer is null and the length 0, and the
    // result becomes "error " with the code.
    std::wstring wide(text != nullptr ? text : L"", length);
    if (text != nullptr) ::LocalFree(text);
    // The system's texts end in ".\r\n"; the reason is shown inside a line of its own.
    while (!wide.empty() && (wide.back() == L'\r' || wide.back() == L'\n' || wide.back() == L' ' ||
                             wide.back() == L'.')) {
        wide.pop_back();
    }
    if (wide.empty()) return "error " + std::to_string(code);
    return Utf8FromWide(wide);
#else
    char text[256];
    // GNU strerror_r may return a static text instead of filling the buffer.
    auto result = strerror_r(code, text, sizeof text);
    if constexpr (std::is_same_v<decltype(result), char*>) {
        return result;
    } else {
        return result == 0 ? text : "error " + std::to_string(code);
    }
#endif
}

// The base class is initialised first, so Describe reads the strings before the members move them
// away.
IoError::IoError(int code, std::string operation, std::string file, std::string reason)
    : std::runtime_error(
          Describe(operation, file, reason.empty() ? SystemErrorText(code) : reason)),
      code_(code),
      operation_(std::move(operation)),
      file_(std::move(file)),
      reason_(reason.empty() ? SystemErrorText(code) : std::move(reason)) {}
