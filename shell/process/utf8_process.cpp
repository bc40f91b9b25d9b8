/*
 * Supplies the arguments as UTF-8 and, on Windows, swaps the buffers of std::cout and std::cerr
 * while a Utf8Console lives. The constructor records only what it really changed and the
 * destructor undoes just that, so a redirected stream keeps its own buffer throughout.
 */
#include "shell/process/utf8_process.h"

#if defined(_WIN32)
#include <windows.h>
// shellapi.h needs windows.h first.
#include <io.h>
#include <shellapi.h>

#include <iostream>

#include "shell/files/console_stream_buffer.h"
#include "shell/files/descriptor_io.h"
#include "shell/files/win32_text.h"
#endif

std::vector<std::string> ProgramArguments(int argc, char** argv) {
#if defined(_WIN32)
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    // Null means the split failed; the narrow argv below then serves instead.
    if (wide != nullptr) {
        std::vector<std::string> arguments;
        for (int i = 1; i < count; ++i) arguments.push_back(Utf8FromWide(wide[i]));
        ::LocalFree(wide);
        return arguments;
    }
#endif
    // With argc 0, argv + 1 would lie past argv + argc, which is no valid range.
    if (argc < 1) return {};
    return std::vector<std::string>(argv + 1, argv + argc);
}

#if defined(_WIN32)

Utf8Console::Utf8Console() {
    const UINT current = ::GetConsoleOutputCP();  // 0 without a console
    if (current != 0 && current != CP_UTF8 && ::SetConsoleOutputCP(CP_UTF8)) {
        previous_code_page_ = current;
    }
    if (descriptor_io::IsConsole(1)) {
        std::cout.flush();
        out_buffer_ =
            std::make_unique<ConsoleStreamBuffer>(reinterpret_cast<HANDLE>(::_get_osfhandle(1)));
        previous_out_ = std::cout.rdbuf(out_buffer_.get());
    }
    if (descriptor_io::IsConsole(2)) {
        std::cerr.flush();
        err_buffer_ =
            std::make_unique<ConsoleStreamBuffer>(reinterpret_cast<HANDLE>(::_get_osfhandle(2)));
        previous_err_ = std::cerr.rdbuf(err_buffer_.get());
    }
}

Utf8Console::~Utf8Console() {
    // What the program writes after this goes through the C run-time again.
    if (previous_out_ != nullptr) {
        // Flushed while the console buffer is still installed; the old buffer then returns before
        // out_buffer_ is destroyed with the members, so std::cout is never left pointing at freed
        // memory.
        std::cout.flush();
        std::cout.rdbuf(previous_out_);
    }
    if (previous_err_ != nullptr) {
        std::cerr.flush();
        std::cerr.rdbuf(previous_err_);
    }
    if (previous_code_page_ != 0) ::SetConsoleOutputCP(previous_code_page_);
}

#else

Utf8Console::Utf8Console() = default;
Utf8Console::~Utf8Console() = default;

#endif
