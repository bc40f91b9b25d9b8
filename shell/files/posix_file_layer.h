// The file layer on POSIX systems: plain file descriptors, one read per block (or whole blocks
// read ahead; a run's chunks one read each), large writes at once. Files are opened
// without waiting (O_NONBLOCK), and a destination that is a regular file is held with flock(2)
// until it is closed; its data is flushed with fdatasync(2) at Close, and the folder of a file
// made by the run with fsync(2).
#pragma once

#include "shell/run/file_layer.h"

class PosixFileLayer : public FileLayer {
public:
    // Sources are read `read_ahead` bytes at a time, in whole blocks, when that holds two
    // blocks or more; otherwise one block a read (ReadBlock; ReadBlocks reads what it is asked
    // for at once).
    explicit PosixFileLayer(std::size_t read_ahead = 0) : read_ahead_(read_ahead) {}

    std::optional<IoError> WhyNoSourceFile(const std::string& name) override;
    std::optional<IoError> WhyNoFolder(const std::string& name) override;
    // The folder's permissions for the program's effective user (faccessat, AT_EACCESS), and
    // a medium mounted read-only.
    bool MayMakeFilesIn(const std::string& name) override;
    std::string FullPath(const std::string& name) override;
    NameTarget TargetOf(const std::string& name) override;
    std::unique_ptr<BlockFile> OpenBlockFile(const std::string& name,
                                             std::size_t block_size) override;
    std::unique_ptr<TextFile> CreateInPlace(const std::string& name,
                                            const std::vector<FileIdentity>& sources) override;
    // The new file beside the destination: "<name>.orvane-unfinished" (UnfinishedName), held
    // with flock(2) like the destination it replaces; the folder flushed with fsync(2) after the
    // rename.
    std::unique_ptr<Replacement> CreateReplacement(
        const std::string& name, const std::vector<FileIdentity>& sources) override;

private:
    std::size_t read_ahead_;
};
