// The part of a destination file that both file layers share: lines gathered in a LineBuffer,
// Close that writes out the rest and reports failures, and a quiet release. A layer supplies
// the system's writes and close.
#pragma once

#include <string>

#include "common/line_buffer.h"
#include "shell/run/file_layer.h"

class BufferedTextFile : public TextFile, private ByteSink {
public:
    void WriteLine(std::string_view text) final { buffer_.Line(text); }
    void WriteText(std::string_view text) final { buffer_.Text(text); }
    void WriteLines(std::string_view lines) final { buffer_.Text(lines); }
    void Close() final;

protected:
    explicit BufferedTextFile(std::string name) : name_(std::move(name)), buffer_(*this) {}

    // For the destructor of a layer's file: when it is still open, what is buffered is written
    // out as far as it can be, and the file is closed; nothing is reported.
    void Release();

    const std::string& Name() const { return name_; }

    virtual bool IsOpen() const = 0;
    // Closes the system's file; afterwards it is closed even when this throws IoError.
    virtual void CloseFile() = 0;

private:
    std::string name_;
    LineBuffer buffer_;
};
