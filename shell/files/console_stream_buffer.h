// A stream buffer that writes a program's UTF-8 text (messages, usage) to a Windows console as
// UTF-16 (WriteConsoleW), so that the console shows every character whatever its code page.
// Windows only.
#pragma once

#if defined(_WIN32)

#include <streambuf>
#include <string>

class ConsoleStreamBuffer final : public std::streambuf {
public:
    // `console`: a console's output handle, which stays the caller's.
    explicit ConsoleStreamBuffer(void* console);
    ~ConsoleStreamBuffer() override;
    ConsoleStreamBuffer(const ConsoleStreamBuffer&) = delete;
    ConsoleStreamBuffer& operator=(const ConsoleStreamBuffer&) = delete;

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize size) override;
    // Writes what is held but a character whose bytes have not all come yet: 0, or -1 when the
    // console refused a write.
    int sync() override;

private:
    void* console_;
    std::string held_;  // UTF-8 not written yet
};

#endif  // _WIN32
