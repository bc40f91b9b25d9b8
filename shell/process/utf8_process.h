// A command-line program's text in UTF-8: its arguments, and on Windows its console.
#pragma once

#include <memory>
#include <streambuf>
#include <string>
#include <vector>

// The program's arguments, its own name not included. On POSIX the bytes of argv as they are;
// on Windows the wide command line (GetCommandLineW, CommandLineToArgvW) converted to UTF-8,
// so that every name survives whatever the console's code page.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// While it lives, a Windows console shows the program's UTF-8 output as such: std::cout and
// std::cerr, when they lead to a console, write it as UTF-16 (ConsoleStreamBuffer), and the
// console's code page is UTF-8 for any other text; both are given back afterwards. Does nothing
// on POSIX.
class Utf8Console {
public:
    Utf8Console();
    ~Utf8Console();
    Utf8Console(const Utf8Console&) = delete;
    Utf8Console& operator=(const Utf8Console&) = delete;

private:
#if defined(_WIN32)
    unsigned previous_code_page_ = 0;  // 0: nothing to give back
    std::unique_ptr<std::streambuf> out_buffer_;
    std::unique_ptr<std::streambuf> err_buffer_;
    std::streambuf* previous_out_ = nullptr;
    std::streambuf* previous_err_ = nullptr;
#endif
};
