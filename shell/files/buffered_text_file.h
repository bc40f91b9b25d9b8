// The part of a destination file that both file layers share: lines gathered in a LineBuffer,
// written at once when a buffer is full or, with a write-behind, on a thread of their own while
// the next buffer fills (WriteBehind); Close that writes out the rest and reports failures, and
// a quiet release. A layer supplies the system's writes and close.
#pragma once

#include <memory>
#include <string>

#include "common/line_buffer.h"
#include "shell/files/write_behind.h"
#include "shell/run/file_layer.h"

class BufferedTextFile : public TextFile, private ByteSink {
public:
    // Buffers of a write-behind in use at most: one filling, the others being written.
    static constexpr std::size_t kWriteBehindBuffers = 2;

    void WriteLine(std::string_view text) final { buffer_.Line(text); }
    void WriteText(std::string_view text) final { buffer_.Text(text); }
    void WriteLines(std::string_view lines) final { buffer_.Text(lines); }
    char* LinesRoom(std::size_t size) final { return buffer_.Room(size); }
    void CommitLines(const char* end) final { buffer_.Commit(end); }
    // Writes out what is buffered and then `lines`, at once on the calling thread; from then on
    // the file writes at once, without its writing thread.
    void WriteThrough(std::string_view lines) final;
    void Close() final;
    void WatchStop(const StopRequest* stop) final { stop_ = stop; }

protected:
    // `write_behind` 0: each full buffer of LineBuffer::kSize bytes is written at once.
    // Otherwise buffers of that many bytes are written on a thread of their own, and a failed
    // write is reported by a later write or by Close (WriteBehind::HandOver).
    explicit BufferedTextFile(std::string name, std::size_t write_behind = 0);

    // For the destructor of a layer's file, which must call it: when the file is still open,
    // what is buffered is written out as far as it can be, the writing thread ends, and the file
    // is closed; nothing is reported.
    void Release();

    const std::string& Name() const { return name_; }
    // The stop request that a layer's WriteOut watches while it waits for room; may be null.
    const StopRequest* Stop() const { return stop_; }

    virtual bool IsOpen() const = 0;
    // Closes the system's file; afterwards it is closed even when this throws IoError.
    virtual void CloseFile() = 0;

private:
    void HandOver(std::unique_ptr<char[]>& buffer, std::size_t size) override;

    std::string name_;
    LineBuffer buffer_;
    std::unique_ptr<WriteBehind> behind_;  // none when writing at once
    bool through_ = false;                 // since WriteThrough: at once, whatever behind_ is
    const StopRequest* stop_ = nullptr;
};
