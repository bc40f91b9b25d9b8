// The part of a destination file that both file layers share: lines gathered in a LineBuffer,
// written at once when a buffer is full, or handed straight to the system (WriteThrough); Close
// that writes out the rest, flushes it to the disk and reports failures, and a quiet release
// (which flushes nothing). A layer supplies the system's writes, flush and close.
#pragma once

#include <memory>
#include <string>

#include "common/line_buffer.h"
#include "shell/run/file_layer.h"

class BufferedTextFile : public TextFile, private ByteSink {
public:
    void WriteLine(std::string_view text) final { buffer_.Line(text); }
    void WriteText(std::string_view text) final { buffer_.Text(text); }
    void WriteLines(std::string_view lines) final { buffer_.Text(lines); }
    char* LinesRoom(std::size_t size) final { return buffer_.Room(size); }
    void CommitLines(const char* end) final { buffer_.Commit(end); }
    // Writes out what is buffered and then `lines`, at once on the calling thread.
    void WriteThrough(std::string_view lines) final;
    void Close() final;
    void WatchStop(const StopRequest* stop) final { stop_ = stop; }

protected:
    // Each full buffer of LineBuffer::kSize bytes is written at once.
    explicit BufferedTextFile(std::string name);

    // For the destructor of a layer's file, which must call it: when the file is still open,
    // what is buffered is written out as far as it can be and the file is closed; nothing is
    // reported.
    void Release();

    const std::string& Name() const { return name_; }
    // The stop request that a layer's WriteOut watches while it waits for room; may be null.
    const StopRequest* Stop() const { return stop_; }

    virtual bool IsOpen() const = 0;
    // For Close, once everything is written out: the file's data flushed to the disk where it is
    // a file (a stream has nothing to flush); throws IoError. Nothing by default.
    virtual void FlushToDisk() {}
    // Closes the system's file; afterwards it is closed even when this throws IoError.
    virtual void CloseFile() = 0;

private:
    std::string name_;
    LineBuffer buffer_;
    const StopRequest* stop_ = nullptr;
};
