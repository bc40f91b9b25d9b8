/*
 * Gathers text in held_ until a flush: overflow and xsputn only append, and sync converts and
 * writes the whole characters.
 */
#include "shell/files/console_stream_buffer.h"

#if defined(_WIN32)

#include <windows.h>

namespace {

// The length of `text` without an unfinished UTF-8 sequence at its end.
std::size_t WholeCharacters(const std::string& text) {
    const std::size_t size = text.size();
    for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
        const auto byte = static_cast<unsigned char>(text[size - back]);
        if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
        // For 'a' followed by E2 82, back is 2 at the lead byte E2, which needs 3 bytes, so only
        // the first byte counts as whole.
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? size - back : size;
    }
    return size;
}

}  // namespace

ConsoleStreamBuffer::ConsoleStreamBuffer(void* console) : console_(console) {}

ConsoleStreamBuffer::~ConsoleStreamBuffer() {
    // An unfinished character still held after this is dropped.
    sync();
}

ConsoleStreamBuffer::int_type ConsoleStreamBuffer::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    held_.push_back(traits_type::to_char_type(c));
    return c;
}

std::streamsize ConsoleStreamBuffer::xsputn(const char* text, std::streamsize size) {
    held_.append(text, static_cast<std::size_t>(size));
    return size;
}

int ConsoleStreamBuffer::sync() {
    const std::size_t whole = WholeCharacters(held_);
    if (whole == 0) return 0;
    // Bytes that are not UTF-8 are shown as U+FFFD.
    std::wstring wide(whole, L'\0');
    // UTF-16 needs no more units than UTF-8 has bytes, so `whole` units are room enough; resize
    // then cuts the string to the converted length.
    wide.resize(static_cast<std::size_t>(::MultiByteToWideChar(
        CP_UTF8, 0, held_.data(), static_cast<int>(whole), wide.data(), static_cast<int>(whole))));
    // Erased before the write, so text that the console refuses is not tried again.
    held_.erase(0, whole);
    const wchar_t* left = wide.data();
    auto count = static_cast<DWORD>(wide.size());
    while (count > 0) {
        DWORD written = 0;
        if (!::WriteConsoleW(console_, left, count, &written, nullptr) || written == 0) return -1;
        left += written;
        count -= written;
    }
    return 0;
}

#endif  // _WIN32
