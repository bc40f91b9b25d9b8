// window_texts TITLE: prints, in UTF-8, the texts of the visible controls of the visible top-level
// window whose title is TITLE (blanks at its end aside) (the installer's pages, checked by tools/screenshot-installer),
// one a line in the order of the window's children, and its title first. Exit status 1 when no
// such window is open. Windows only; run under Wine.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string Utf8(const std::wstring& text) {
    if (text.empty()) return {};
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                          size, nullptr, nullptr);
    return bytes;
}

// A window's text, asked of it with WM_GETTEXT (GetWindowText gives no control's text of
// another process).
std::wstring TextOf(HWND window) {
    std::wstring text(65536, L'\0');
    DWORD_PTR copied = 0;
    if (!::SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                               SMTO_ABORTIFHUNG, 5000, &copied)) {
        return {};
    }
    text.resize(static_cast<std::size_t>(copied));
    return text;
}

std::wstring Wide(const char* utf8) {
    const int size = ::MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    std::wstring text(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8, -1, text.data(), size);
    text.resize(text.empty() ? 0 : text.size() - 1);
    return text;
}

struct Search {
    std::wstring title;
    HWND found = nullptr;
};

// A title without the blanks at its end (NSIS ends its caption with one on some pages).
std::wstring Trimmed(std::wstring title) {
    while (!title.empty() && title.back() == L' ') title.pop_back();
    return title;
}

BOOL CALLBACK TakeTitled(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<Search*>(data);
    if (::IsWindowVisible(window) && Trimmed(TextOf(window)) == search->title) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK AddVisible(HWND window, LPARAM data) {
    if (::IsWindowVisible(window)) reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
    return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: window_texts TITLE\n", stderr);
        return 2;
    }
    // The title comes in the ANSI code page from a narrow main; the wide command line keeps it.
    int count = 0;
    LPWSTR* arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    Search search{count >= 2 ? std::wstring(arguments[1]) : Wide(argv[1])};
    ::LocalFree(arguments);
    ::EnumWindows(TakeTitled, reinterpret_cast<LPARAM>(&search));
    if (search.found == nullptr) return 1;
    std::vector<HWND> controls;
    ::EnumChildWindows(search.found, AddVisible, reinterpret_cast<LPARAM>(&controls));
    std::printf("%s\n", Utf8(search.title).c_str());  // as asked, without the blanks
    for (HWND control : controls) {
        const std::string text = Utf8(TextOf(control));
        if (!text.empty()) std::printf("%s\n", text.c_str());
    }
    return 0;
}
