// The output buffer of a text file: lines gather in a fixed buffer that is handed to the sink
// only when it is full or on Flush(); a line end never forces a write.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

#include "common/line_writer.h"

class ByteSink {
public:
    virtual ~ByteSink() = default;
    // Writes all `size` bytes or throws.
    virtual void WriteOut(const char* data, std::size_t size) = 0;
};

class LineBuffer {
public:
    static constexpr std::size_t kSize = 256 * 1024;
    // The smallest buffer: room for the largest piece that Room gives, a writer's LinesRoom.
    static constexpr std::size_t kMinSize = LineWriter::kMaxRoom;

    explicit LineBuffer(ByteSink& sink, std::size_t size = kSize)
        : sink_(sink), size_(size < kMinSize ? kMinSize : size), buffer_(new char[size_]) {}

    // Appends the text and CR LF.
    void Line(std::string_view text) {
        if (text.size() + 2 <= size_ - used_) {
            std::memcpy(buffer_.get() + used_, text.data(), text.size());
            used_ += text.size();
            buffer_[used_] = '\r';
            buffer_[used_ + 1] = '\n';
            used_ += 2;
            return;
        }
        Append(text);
        Append("\r\n");
    }
    // Appends the text alone.
    void Text(std::string_view text) { Append(text); }
    // Room for `size` bytes (at most kMinSize) at the end of what is buffered, to be written in
    // place and taken in with Commit.
    char* Room(std::size_t size) {
        if (size > size_ - used_) Flush();
        return buffer_.get() + used_;
    }
    // Takes in the bytes written in the room up to `end`.
    void Commit(const char* end) { used_ = static_cast<std::size_t>(end - buffer_.get()); }
    // Hands every buffered byte to the sink; on failure they are dropped, not written twice.
    void Flush();

private:
    void Append(std::string_view text);

    ByteSink& sink_;
    std::size_t size_;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
};
