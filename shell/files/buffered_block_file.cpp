/*
 * Turns the system's reads, which may return less than asked, into whole blocks of a fixed size.
 * ReadBlock serves from a read-ahead buffer that Fill tops up, while ReadBlocks drains that buffer
 * first and otherwise reads straight into the caller's memory. BlockCount comes before ReadBlocks,
 * because its count bounds how far ReadBlocks reads. The same count tells a file that shrank
 * during the run from one that ends inside a block.
 */
#include "shell/files/buffered_block_file.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "common/translation.h"

BufferedBlockFile::BufferedBlockFile(std::string name, FileIdentity identity,
                                     std::size_t block_size, std::size_t read_ahead,
                                     std::error_code short_block_code)
    : name_(std::move(name)),
      identity_(identity),
      block_size_(block_size),
      ahead_blocks_(read_ahead / block_size),
      short_block_code_(short_block_code) {
    // Room for a single block would only add a copy, so no buffer is made then. A read-ahead of
    // 65536 bytes with blocks of 800 gives 81 blocks, or 64800 bytes.
    if (ahead_blocks_ > 1) ahead_.reset(new std::uint8_t[ahead_blocks_ * block_size_]);
}

std::uint64_t BufferedBlockFile::BlockCount() {
    const std::uint64_t size = SizeInBytes();
    const std::uint64_t blocks = size / block_size_;
    bytes_after_last_block_ = size % block_size_;
    // A later count leaves out the blocks already read: 130 counted after 100 were read leave 30.
    // The minimum keeps a file that now has fewer blocks than were read at 0 instead of wrapping
    // around.
    unread_blocks_ = blocks - std::min(blocks, blocks_read_);
    counted_ = blocks;
    return blocks;
}

void BufferedBlockFile::ReadBlock(std::uint8_t* buffer) {
    if (!ahead_) {
        Fill(buffer, 0, block_size_);
        ++blocks_read_;
        ++handed_out_;
        return;
    }
    if (end_ - next_ < block_size_) {
        // What is left is the beginning of a block that a read cut short.
        std::memmove(ahead_.get(), ahead_.get() + next_, end_ - next_);
        end_ -= next_;
        next_ = 0;
        // One block when none is counted (any more), so that nothing past them is read.
        const std::uint64_t blocks = std::clamp<std::uint64_t>(unread_blocks_, 1, ahead_blocks_);
        end_ = Fill(ahead_.get(), end_, static_cast<std::size_t>(blocks) * block_size_);
        // If the file yields 2000 bytes and blocks are 800, 2 blocks count as read and the last
        // 400 bytes stay in the buffer for the next refill to complete.
        const std::uint64_t whole = end_ / block_size_;
        blocks_read_ += whole;
        unread_blocks_ -= std::min(unread_blocks_, whole);
    }
    std::memcpy(buffer, ahead_.get() + next_, block_size_);
    next_ += block_size_;
    ++handed_out_;
}

std::size_t BufferedBlockFile::Fill(std::uint8_t* to, std::size_t filled, std::size_t size) {
    while (filled < size) {
        const std::size_t got = ReadSome(to + filled, size - filled);
        if (got == 0) break;
        filled += got;
    }
    if (filled < block_size_) {
        if (handed_out_ < counted_) throw BecameShorter(handed_out_);  // counted_: 0 before any
        throw IoError(short_block_code_, TrMark("read"), name_,
                      TrMark("the file ended inside a block"));
    }
    return filled;
}

std::size_t BufferedBlockFile::ReadBlocks(std::uint8_t* buffer, std::size_t count) {
    // A failure held back by the previous call is thrown once, before anything more is read.
    if (pending_) {
        const std::exception_ptr failure = std::exchange(pending_, nullptr);
        std::rethrow_exception(failure);
    }
    std::size_t whole = 0;
    if (end_ - next_ >= block_size_) {
        // Blocks that ReadBlock read ahead come first.
        whole = std::min(count, (end_ - next_) / block_size_);
        std::memcpy(buffer, ahead_.get() + next_, whole * block_size_);
        next_ += whole * block_size_;
    } else {
        // This is 0 before BlockCount and once the counted blocks are read; the call then returns
        // 0 without reading.
        const std::size_t wanted =
            static_cast<std::size_t>(std::min<std::uint64_t>(count, unread_blocks_));
        const std::size_t size = wanted * block_size_;
        std::size_t filled = 0;
        try {
            while (filled < size) {
                const std::size_t got = ReadSome(buffer + filled, size - filled);
                if (got == 0) break;
                filled += got;
            }
        } catch (...) {
            if (filled < block_size_) throw;
            pending_ = std::current_exception();
        }
        whole = filled / block_size_;
        if (whole < wanted && !pending_) {
            // The part of a block after the last whole one is dropped with the run's end.
            if (whole == 0) throw BecameShorter(handed_out_);
            // With 10 blocks of 800 wanted and 2500 bytes read, 3 blocks are returned now and the
            // next call throws. The message already counts those 3, since the caller has them by
            // then.
            pending_ = std::make_exception_ptr(BecameShorter(handed_out_ + whole));
        }
        blocks_read_ += whole;
        unread_blocks_ -= whole;
    }
    handed_out_ += whole;
    return whole;
}

IoError BufferedBlockFile::BecameShorter(std::uint64_t handed_out) const {
    return IoError(short_block_code_, TrMark("read"), name_,
                   TrNFilled("became shorter during the run; {1} of {2} block converted",
                             "became shorter during the run; {1} of {2} blocks converted", counted_,
                             {std::to_string(handed_out), std::to_string(counted_)}));
}
