// The file layer on POSIX systems: plain file descriptors, one read per block (or whole blocks
// read ahead), large writes (at once, or behind on a thread of their own). Files are opened
// without waiting (O_NONBLOCK), and a destination that is a regular file is held with flock(2)
// until it is closed.
#pragma once

#include "shell/run/file_layer.h"

class PosixFileLayer : public FileLayer {
public:
    // Sources are read `read_ahead` bytes at a time, in whole blocks, when that holds two
    // blocks or more; otherwise one block a read. Destinations are written in buffers of
    // `write_behind` bytes on a thread of their own, or with 0 at once (BufferedTextFile).
    // With `reads_at_positions`, sources offer ReadBlocksAt as well (pread).
    explicit PosixFileLayer(std::size_t read_ahead = 0, std::size_t write_behind = 0,
                            bool reads_at_positions = false)
        : read_ahead_(read_ahead),
          write_behind_(write_behind),
          reads_at_positions_(reads_at_positions) {}

    std::optional<IoError> WhyNoSourceFile(const std::string& name) override;
    std::optional<IoError> WhyNoFolder(const std::string& name) override;
    std::string FullPath(const std::string& name) override;
    NameTarget TargetOf(const std::string& name) override;
    std::unique_ptr<BlockFile> OpenBlockFile(const std::string& name,
                                             std::size_t block_size) override;
    std::unique_ptr<TextFile> CreateTextFile(const std::string& name,
                                             const BlockFile& source) override;

private:
    std::size_t read_ahead_;
    std::size_t write_behind_;
    bool reads_at_positions_;
};
