// A LineWriter that collects its lines in memory: for tests, benchmarks and fuzzing.
#pragma once

#include <string>

#include "common/line_writer.h"

class StringLineWriter : public LineWriter {
public:
    void WriteLine(std::string_view text) override {
        text_.append(text);
        text_.append("\r\n");
    }
    void WriteText(std::string_view text) override { text_.append(text); }
    void WriteLines(std::string_view lines) override { text_.append(lines); }
    const std::string& Text() const { return text_; }
    void Clear() { text_.clear(); }

private:
    std::string text_;
};
