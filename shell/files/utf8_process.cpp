/*
 * Gives the program UTF-8 arguments, taken on Windows from the wide command line, and there holds
 * the console's output in UTF-8 while a Utf8Console lives.
 */
#include "shell/files/utf8_process.h"

#if defined(_WIN32)
#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>

#include "shell/files/win32_text.h"
#endif

std::vector<std::string> ProgramArguments(int argc, char** argv) {
#if defined(_WIN32)
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (wide != nullptr) {
        std::vector<std::string> arguments;
        for (int i = 1; i < count; ++i) arguments.push_back(Utf8FromWide(wide[i]));
        ::LocalFree(wide);
        return arguments;
    }
#endif
    // With argc 0 the range below would start past its end.
    if (argc < 1) return {};
    return std::vector<std::string>(argv + 1, argv + argc);
}

#if defined(_WIN32)

Utf8Console::Utf8Console() {
    const UINT current = ::GetConsoleOutputCP();  // 0 without a console
    if (current != 0 && current != CP_UTF8 && ::SetConsoleOutputCP(CP_UTF8)) {
        // Stored only once the switch has succeeded, because the destructor sets back whatever
        // nonzero page it finds here.
        previous_code_page_ = current;
    }
}

Utf8Console::~Utf8Console() {
    if (previous_code_page_ != 0) ::SetConsoleOutputCP(previous_code_page_);
}

#else

Utf8Console::Utf8Console() = default;
Utf8Console::~Utf8Console() = default;

#endif
