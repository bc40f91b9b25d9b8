#include "shell/files/stream_block_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "shell/files/descriptor_io.h"

namespace {

// How long one wait for input lasts before the stop request is looked at again.
constexpr int kWaitMilliseconds = 100;

}  // namespace

StreamBlockFile::StreamBlockFile(int fd, std::string name, std::size_t block_size,
                                 std::size_t read_size, const StopRequest* stop)
    : fd_(fd),
      name_(std::move(name)),
      block_size_(block_size),
      capacity_(std::max(read_size / block_size, std::size_t{1}) * block_size + block_size),
      stop_(stop),
      buffer_(new std::uint8_t[capacity_]) {
    descriptor_io::UseBinaryMode(fd_);
    descriptor_io::GrowPipe(fd_);
    bool regular = false;
    descriptor_io::IdentityOf(fd_, identity_, regular);
}

bool StreamBlockFile::HasNextBlock() {
    while (end_ - next_ < block_size_) {
        if (ended_) {
            bytes_after_last_block_ = end_ - next_;
            return false;
        }
        // What is left is the beginning of a block that has not fully come yet.
        std::memmove(buffer_.get(), buffer_.get() + next_, end_ - next_);
        end_ -= next_;
        next_ = 0;
        // Less than one block is left over here, so there is always room to read and a result of 0
        // can only mean the end.
        const std::size_t got = ReadSome(buffer_.get() + end_, capacity_ - end_);
        if (got == 0) ended_ = true;
        end_ += got;
    }
    return true;
}

void StreamBlockFile::ReadBlock(std::uint8_t* buffer) {
    if (!HasNextBlock()) {
        throw IoError(ErrnoCode(EIO), "read", name_, "the stream ended inside a block");
    }
    std::memcpy(buffer, buffer_.get() + next_, block_size_);
    next_ += block_size_;
}

std::size_t StreamBlockFile::ReadBlocks(std::uint8_t* buffer, std::size_t count) {
    if (count == 0) return 0;
    if (end_ - next_ >= block_size_ || ended_) {
        // Whole blocks that ReadBlock read ahead come first.
        if (!HasNextBlock()) return 0;
        const std::size_t blocks = std::min(count, (end_ - next_) / block_size_);
        std::memcpy(buffer, buffer_.get() + next_, blocks * block_size_);
        next_ += blocks * block_size_;
        return blocks;
    }
    // Read straight into the caller's memory, as much as has come, after the beginning of a
    // block that came before; what follows the last whole block waits here for the next call.
    const std::size_t size = count * block_size_;
    std::size_t filled = end_ - next_;
    std::memcpy(buffer, buffer_.get() + next_, filled);
    next_ = end_ = 0;
    try {
        while (filled < block_size_) {
            const std::size_t got = ReadSome(buffer + filled, size - filled);
            if (got == 0) {
                ended_ = true;
                break;
            }
            filled += got;
        }
    } catch (...) {
        std::memcpy(buffer_.get(), buffer, filled);  // less than a block
        end_ = filled;
        throw;
    }
    const std::size_t blocks = filled / block_size_;
    end_ = filled - blocks * block_size_;
    std::memcpy(buffer_.get(), buffer + blocks * block_size_, end_);
    if (blocks == 0) bytes_after_last_block_ = end_;
    return blocks;
}

std::size_t StreamBlockFile::ReadSome(std::uint8_t* to, std::size_t size) {
    for (;;) {
        if (stop_ != nullptr && stop_->Requested()) throw RunInterrupted();
        if (!descriptor_io::WaitForInput(fd_, kWaitMilliseconds)) continue;
        const std::ptrdiff_t got = descriptor_io::Read(fd_, to, size);
        if (got >= 0) return static_cast<std::size_t>(got);
        // An interrupted wait or read goes round again, where the stop request is checked first.
        if (errno != EINTR && errno != EAGAIN) throw IoError(ErrnoCode(errno), "read", name_);
    }
}
