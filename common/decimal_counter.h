// A number kept as its decimal text and counted up by one, for the block and row numbers of the
// CSV: no division a row. The text is followed by a comma, and written with one copy of a
// width known when compiling.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

class DecimalCounter {
public:
    // The bytes that Append writes from `out`, of which the text and its comma are the first
    // Length() + 1; whatever follows them is for the next writes to overwrite.
    static constexpr std::size_t kCopied = 24;

    explicit DecimalCounter(std::uint64_t value = 0) { Set(value); }

    void Set(std::uint64_t value) {
        std::memset(text_, 0, sizeof text_);
        length_ = static_cast<std::size_t>(std::to_chars(text_, text_ + 20, value).ptr - text_);
        text_[length_] = ',';
        last_ = text_[length_ - 1];
    }
    void Increment() {
        // The last digit apart: nine counts in ten change it alone, and no copy of the text
        // waits for a store into it.
        if (last_ != '9') {
            ++last_;
            return;
        }
        last_ = '0';
        std::size_t i = length_ - 1;
        text_[i] = '0';
        while (i > 0 && text_[i - 1] == '9') text_[--i] = '0';
        if (i > 0) {
            ++text_[i - 1];
            return;
        }
        // 9...9 became 0...0: one digit more, 10...0 (the text has room for 21 digits, one more
        // than a 64-bit number has; no file counts that far).
        text_[0] = '1';
        text_[length_] = '0';
        text_[++length_] = ',';
    }

    std::size_t Length() const { return length_; }
    std::string Text() const {
        std::string text(text_, length_);
        text.back() = last_;
        return text;
    }

    // Writes the text and its comma at `out`, which has room for kCopied bytes, and returns
    // the end of the comma.
    char* Append(char* out) const {
        std::memcpy(out, text_, kCopied);
        out[length_ - 1] = last_;
        return out + length_ + 1;
    }

private:
    char text_[kCopied] = {};  // the digits but the last one as they were, and a comma
    std::size_t length_ = 0;
    char last_ = '0';
};
