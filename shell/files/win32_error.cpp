/*
 * Describes Windows error codes in UTF-8 through a single shared category object.
 */
#include "shell/files/win32_error.h"

#if defined(_WIN32)

#include <windows.h>

#include <string>

#include "shell/files/win32_text.h"

namespace {

class Win32ErrorCategory final : public std::error_category {
public:
    const char* name() const noexcept override { return "win32"; }

    std::string message(int code) const override {
        wchar_t* text = nullptr;
        // The system allocates the text, so it must go back through LocalFree. Inserts are ignored
        // because no arguments are passed for placeholders such as %1. On failure the length is 0,
        // which leads to the "error 5" form for code 5.
        const DWORD length = ::FormatMessageW(
            FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                FORMAT_MESSAGE_IGNORE_INSERTS,
            nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
        std::wstring wide(text != nullptr ? text : L"", length);
        if (text != nullptr) ::LocalFree(text);
        // The system's texts end in ".\r\n"; the reason is shown inside a line of its own.
        while (!wide.empty() && (wide.back() == L'\r' || wide.back() == L'\n' ||
                                 wide.back() == L' ' || wide.back() == L'.')) {
            wide.pop_back();
        }
        if (wide.empty()) return "error " + std::to_string(code);
        return Utf8FromWide(wide);
    }
};

}  // namespace

const std::error_category& Win32Category() {
    // Error codes compare categories by address, so there must be just one instance.
    static const Win32ErrorCategory category;
    return category;
}

#endif  // _WIN32
