// A destination held in memory for the workbook's tests: every byte written, in order, and
// whether it was closed; a write or the close may be made to throw IoError.
#pragma once

#include <cerrno>
#include <string>

#include "shell/run/file_layer.h"

class MemoryTextFile final : public TextFile {
public:
    explicit MemoryTextFile(std::string* bytes) : bytes_(bytes) {}
    void WriteLine(std::string_view text) override {
        Write(text);
        Write("\r\n");
    }
    void WriteText(std::string_view text) override { Write(text); }
    void WriteThrough(std::string_view lines) override {
        ++writes_through;
        Write(lines);
    }
    void Close() override {
        if (fail_close) throw IoError(ErrnoCode(ENOSPC), "close", "memory");
        closed = true;
    }

    // The write that fails (1: the first; 0: none).
    int fail_write = 0;
    bool fail_close = false;
    bool closed = false;
    int writes_through = 0;

private:
    void Write(std::string_view text) {
        if (++writes_ == fail_write) throw IoError(ErrnoCode(ENOSPC), "write", "memory");
        bytes_->append(text);
    }
    std::string* bytes_;
    int writes_ = 0;
};
