// A source read as a stream from a descriptor (standard input): whole blocks are handed out
// as soon as they have arrived, until the stream ends; what is left of a block at the end is
// counted, not read as a block. A wait for input ends when a stop is requested.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "shell/run/file_layer.h"
#include "shell/run/stop_request.h"

class StreamBlockFile final : public BlockFile {
public:
    // `name` is for messages ("standard input"); `stop`, when given, cuts waits short. Reads
    // take up to `read_size` bytes (at least one block).
    StreamBlockFile(int fd, std::string name, std::size_t block_size, std::size_t read_size,
                    const StopRequest* stop);

    FileIdentity Identity() const override { return identity_; }
    std::uint64_t BlockCount() override { return kUnknownBlockCount; }
    std::uint64_t BytesAfterLastBlock() const override { return bytes_after_last_block_; }
    bool HasNextBlock() override;
    void ReadBlock(std::uint8_t* buffer) override;
    // The whole blocks that have come, waiting for the first of them.
    std::size_t ReadBlocks(std::uint8_t* buffer, std::size_t count) override;
    // The descriptor stays open: it is the process's.
    void Close() override {}

private:
    // Reads what has come, waiting for it; 0 at the end of the stream.
    std::size_t ReadSome(std::uint8_t* to, std::size_t size);

    int fd_;
    std::string name_;
    std::size_t block_size_;
    std::size_t capacity_;
    const StopRequest* stop_;
    FileIdentity identity_;
    std::unique_ptr<std::uint8_t[]> buffer_;
    std::size_t next_ = 0, end_ = 0;  // the bytes of buffer_ not yet handed out
    bool ended_ = false;
    std::uint64_t bytes_after_last_block_ = 0;
};
