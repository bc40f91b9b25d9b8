#include "common/line_buffer.h"

void LineBuffer::Append(std::string_view text) {
    if (text.empty()) return;  // an empty view may have no data to copy from
    // A text that fits in a buffer is never split between two; a larger one goes in full ones.
    if (text.size() > size_ - used_) Flush();
    while (text.size() > size_) {
        std::memcpy(buffer_.get(), text.data(), size_);
        used_ = size_;
        text.remove_prefix(size_);
        Flush();
    }
    std::memcpy(buffer_.get() + used_, text.data(), text.size());
    used_ += text.size();
}

void LineBuffer::Flush() {
    if (used_ == 0) return;
    const std::size_t size = used_;
    used_ = 0;
    sink_.WriteOut(buffer_.get(), size);
}
