// The file layer on Windows: wide-character Win32 calls on UTF-8 names. The source is opened
// for reading with reading and writing left to other programs; the destination is created with
// reading left to them (which keeps a second run out of it) and its data flushed with
// FlushFileBuffers at Close. Only disk files are sources; devices and pipes are refused. Errors
// carry GetLastError's code.
#pragma once

#include "shell/run/file_layer.h"

class Win32FileLayer : public FileLayer {
public:
    // Sources are read `read_ahead` bytes at a time, in whole blocks, when that holds two
    // blocks or more; otherwise one block a read (ReadBlock; ReadBlocks reads what it is asked
    // for at once). Destinations are written at once (BufferedTextFile).
    explicit Win32FileLayer(std::size_t read_ahead = 0) : read_ahead_(read_ahead) {}

    std::optional<IoError> WhyNoSourceFile(const std::string& name) override;
    std::optional<IoError> WhyNoFolder(const std::string& name) override;
    // The folder's access rights for the program's token (AccessCheck for adding a file, as
    // for a program in C:\Program Files that only administrators may write), and a volume that
    // is read-only.
    bool MayMakeFilesIn(const std::string& name) override;
    // The system's full path (GetFullPathNameW): the current drive and folder, "." and "..".
    std::string FullPath(const std::string& name) override;
    NameTarget TargetOf(const std::string& name) override;
    std::unique_ptr<BlockFile> OpenBlockFile(const std::string& name,
                                             std::size_t block_size) override;
    std::unique_ptr<TextFile> CreateInPlace(const std::string& name,
                                            const std::vector<FileIdentity>& sources) override;
    // The new file beside the destination: "<name>.orvane-unfinished" (UnfinishedName), open
    // without sharing writing, as the destination is held; an existing destination is replaced with
    // ReplaceFileW (which keeps its attributes and security), a new one moved into place written
    // through.
    std::unique_ptr<Replacement> CreateReplacement(
        const std::string& name, const std::vector<FileIdentity>& sources) override;

private:
    std::size_t read_ahead_;
};
