// Bytes appended in place: room asked for before writing through a pointer, no byte cleared
// first and no allocation while the room lasts.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

class XmlBuffer {
public:
    // Room for at least `size` more bytes after the end; valid until the next call.
    char* Room(std::size_t size) {
        if (capacity_ - size_ < size) Grow(size);
        return data_.get() + size_;
    }
    // The bytes written from the last Room up to `end` belong to the buffer.
    void Commit(const char* end) { size_ = static_cast<std::size_t>(end - data_.get()); }
    void Append(std::string_view text) {
        char* at = Room(text.size());
        std::memcpy(at, text.data(), text.size());
        size_ += text.size();
    }
    void Clear() { size_ = 0; }
    std::size_t Size() const { return size_; }
    const char* Data() const { return data_.get(); }
    std::string_view View() const { return {data_.get(), size_}; }

private:
    void Grow(std::size_t size) {
        std::size_t capacity = capacity_ < 4096 ? 4096 : capacity_;
        while (capacity - size_ < size) capacity *= 2;
        std::unique_ptr<char[]> data(new char[capacity]);
        if (size_ > 0) std::memcpy(data.get(), data_.get(), size_);
        data_ = std::move(data);
        capacity_ = capacity;
    }

    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};
