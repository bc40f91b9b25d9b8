// Where converters put their output: whole lines of 8-bit characters.
#pragma once

#include <cstddef>
#include <string_view>

class LineWriter {
public:
    virtual ~LineWriter() = default;
    // Writes the text followed by CR LF.
    virtual void WriteLine(std::string_view text) = 0;
    // Writes the text with no line end (the closing line of a listing).
    virtual void WriteText(std::string_view text) = 0;
    // Writes several whole lines at once: `lines` holds each line's text followed by CR LF,
    // and no text holds CR LF itself. Unless a writer does better, the lines go to WriteLine
    // one by one.
    virtual void WriteLines(std::string_view lines) {
        while (!lines.empty()) {
            const std::size_t end = lines.find("\r\n");
            WriteLine(lines.substr(0, end));
            lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + 2);
        }
    }
};
