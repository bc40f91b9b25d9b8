// Where converters put their output: whole lines of 8-bit characters.
#pragma once

#include <string_view>

class LineWriter {
public:
    virtual ~LineWriter() = default;
    // Writes the text followed by CR LF.
    virtual void WriteLine(std::string_view text) = 0;
    // Writes the text with no line end (the closing line of a listing).
    virtual void WriteText(std::string_view text) = 0;
};
