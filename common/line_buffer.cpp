#include "common/line_buffer.h"

void LineBuffer::Append(std::string_view text) {
    if (text.empty()) return;  // an empty view may have no data to copy from
    if (text.size() > kSize - used_) {
        Flush();
        if (text.size() > kSize) {
            sink_.WriteOut(text.data(), text.size());
            return;
        }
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
