// The part of a source file that both file layers share: blocks read one a read or, with a
// read-ahead, as many whole blocks a read as fit in it (never beyond the blocks that
// BlockCount counted), handed out one by one. A layer supplies the system's reads. A read that
// comes up short before the counted blocks are all handed out means that the file became
// shorter after it was counted; its error says so, with the blocks handed out (the run has
// converted each of them) and the blocks counted. ReadBlocks reads a run's chunk with one read
// of the system (more only when the system hands out less) straight into the run's memory.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <system_error>

#include "shell/run/file_layer.h"

class BufferedBlockFile : public BlockFile {
public:
    FileIdentity Identity() const final { return identity_; }
    std::uint64_t BlockCount() final;
    std::uint64_t BytesAfterLastBlock() const final { return bytes_after_last_block_; }
    void ReadBlock(std::uint8_t* buffer) final;
    std::size_t ReadBlocks(std::uint8_t* buffer, std::size_t count) final;

protected:
    // `short_block_code` is the system's error code for a file that ends inside a block.
    BufferedBlockFile(std::string name, FileIdentity identity, std::size_t block_size,
                      std::size_t read_ahead, std::error_code short_block_code);
    // The file's size in bytes; throws IoError.
    virtual std::uint64_t SizeInBytes() = 0;
    // Reads at most `size` bytes; 0 at the end of the file; throws IoError.
    virtual std::size_t ReadSome(std::uint8_t* to, std::size_t size) = 0;

    const std::string& Name() const { return name_; }

private:
    // Reads into to[filled..size) until it is full or the file ends, and returns the bytes now
    // held; fewer than one block is an error.
    std::size_t Fill(std::uint8_t* to, std::size_t filled, std::size_t size);
    // The error of a file that became shorter during the run, with the blocks handed out.
    IoError BecameShorter(std::uint64_t handed_out) const;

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
    std::exception_ptr pending_;  // a failure of ReadBlocks after whole blocks, for its next call
};
