// The part of a source file that both file layers share: blocks read one a read or, with a
// read-ahead, as many whole blocks a read as fit in it (never beyond the blocks that
// BlockCount counted), handed out one by one. A layer supplies the system's reads. A read that
// comes up short before the counted blocks are all handed out means that the file became
// shorter after it was counted; its error says so, with the blocks handed out (the run has
// converted each of them) and the blocks counted. A layer that reads at positions as well
// offers ReadBlocksAt.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

#include "shell/run/file_layer.h"

class BufferedBlockFile : public BlockFile {
public:
    FileIdentity Identity() const final { return identity_; }
    std::uint64_t BlockCount() final;
    std::uint64_t BytesAfterLastBlock() const final { return bytes_after_last_block_; }
    void ReadBlock(std::uint8_t* buffer) final;
    bool ReadsAtPositions() const final { return at_positions_; }
    std::size_t ReadBlocksAt(std::uint64_t first, std::size_t count, std::uint8_t* buffer) final;
    IoError BecameShorter(std::uint64_t converted) const final;

protected:
    // `short_block_code` is the system's error code for a file that ends inside a block.
    BufferedBlockFile(std::string name, FileIdentity identity, std::size_t block_size,
                      std::size_t read_ahead, std::error_code short_block_code);
    // Lets ReadBlocksAt be used; the layer then supplies ReadSomeAt.
    void OfferReadsAtPositions() { at_positions_ = true; }

    // The file's size in bytes; throws IoError.
    virtual std::uint64_t SizeInBytes() = 0;
    // Reads at most `size` bytes; 0 at the end of the file; throws IoError.
    virtual std::size_t ReadSome(std::uint8_t* to, std::size_t size) = 0;
    // Reads at most `size` bytes from `offset` on, from any thread, without moving the position
    // that ReadSome reads from; 0 at the end of the file; throws IoError.
    virtual std::size_t ReadSomeAt(std::uint64_t offset, std::uint8_t* to, std::size_t size) {
        (void)offset, (void)to, (void)size;
        throw std::logic_error("this file is not read at positions");
    }

    const std::string& Name() const { return name_; }

private:
    // Reads into to[filled..size) until it is full or the file ends, and returns the bytes now
    // held; fewer than one block is an error.
    std::size_t Fill(std::uint8_t* to, std::size_t filled, std::size_t size);

    std::string name_;
    FileIdentity identity_;
    std::size_t block_size_;
    std::size_t ahead_blocks_;
    std::error_code short_block_code_;
    std::unique_ptr<std::uint8_t[]> ahead_;  // none without a read-ahead of two blocks or more
    std::size_t next_ = 0, end_ = 0;         // the bytes of ahead_ not yet handed out
    std::uint64_t blocks_read_ = 0;
    std::uint64_t unread_blocks_ = 0;  // counted and not yet read; 0 also before counting
    std::uint64_t handed_out_ = 0;     // blocks given to the caller
    std::uint64_t counted_ = 0;        // the last count; 0 before any
    std::uint64_t bytes_after_last_block_ = 0;
    bool at_positions_ = false;
};
