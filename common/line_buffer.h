// The output buffer of a text file: lines gather in one fixed buffer that is handed to the
// sink only when it is full or on Flush(); a line end never forces a write.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

class ByteSink {
public:
    virtual ~ByteSink() = default;
    // Writes all `size` bytes or throws.
    virtual void WriteOut(const char* data, std::size_t size) = 0;
};

class LineBuffer {
public:
    static constexpr std::size_t kSize = 256 * 1024;

    explicit LineBuffer(ByteSink& sink) : sink_(sink), buffer_(new char[kSize]) {}

    // Appends the text and CR LF.
    void Line(std::string_view text) {
        if (text.size() + 2 <= kSize - used_) {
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
    // Hands every buffered byte to the sink; on failure they are dropped, not written twice.
    void Flush();

private:
    void Append(std::string_view text);

    ByteSink& sink_;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
};
