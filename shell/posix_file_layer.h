// The file layer on POSIX systems: plain file descriptors, one read per block, large writes.
#pragma once

#include "shell/file_layer.h"

class PosixFileLayer : public FileLayer {
public:
    bool FileExists(const std::string& name) override;
    bool DirectoryExists(const std::string& name) override;
    std::string FolderPart(const std::string& name) override;
    std::string FullPath(const std::string& name) override;
    std::unique_ptr<BlockFile> OpenBlockFile(const std::string& name,
                                             std::size_t block_size) override;
    std::unique_ptr<TextFile> CreateTextFile(const std::string& name,
                                             const BlockFile& source) override;
};
