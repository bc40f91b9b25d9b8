// The only way the conversion run reaches files. Every operation but the two existence tests
// reports failure by throwing IoError.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "common/line_writer.h"
#include "shell/run/io_error.h"

// Which file an open file is, whatever name it was opened by: device and inode on POSIX,
// volume serial number and file index on Windows.
struct FileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t file = 0;
    bool operator==(const FileIdentity&) const = default;
};

// A source file read as whole blocks of a fixed size: a file of known size, or a stream
// (standard input) whose blocks are read as they arrive until it ends. Destroying it releases
// it silently.
class BlockFile {
public:
    // The block count of a stream, which is known only at its end.
    static constexpr std::uint64_t kUnknownBlockCount = UINT64_MAX;

    virtual ~BlockFile() = default;
    // The file that was opened.
    virtual FileIdentity Identity() const = 0;
    // The file's size divided by the block size, the remainder dropped; kUnknownBlockCount for
    // a stream.
    virtual std::uint64_t BlockCount() = 0;
    // The bytes after the last whole block: of the size that BlockCount found, or for a stream
    // once HasNextBlock has answered false.
    virtual std::uint64_t BytesAfterLastBlock() const = 0;
    // True while a whole block is left to read. A file is read no further than the blocks it
    // counted and answers true; a stream waits until a whole block has come or it has ended
    // (and throws RunInterrupted when a stop request cuts the wait short).
    virtual bool HasNextBlock() { return true; }
    // Reads the next block: exactly BlockSize bytes into `buffer`; fewer is an error.
    virtual void ReadBlock(std::uint8_t* buffer) = 0;
    virtual void Close() = 0;
};

// A destination text file. Lines are buffered; Close writes out the rest and reports any
// failure. Destroying it without Close releases it, writing out what it can without a report.
class TextFile : public LineWriter {
public:
    virtual void Close() = 0;
};

class FileLayer {
public:
    virtual ~FileLayer() = default;

    // True when the name denotes an existing file that is not a directory.
    virtual bool FileExists(const std::string& name) = 0;
    // True when the name denotes an existing directory; an empty name never does.
    virtual bool DirectoryExists(const std::string& name) = 0;
    // The name made absolute from the current directory, "." and ".." resolved.
    virtual std::string FullPath(const std::string& name) = 0;
    // Opens an existing file for reading only.
    virtual std::unique_ptr<BlockFile> OpenBlockFile(const std::string& name,
                                                     std::size_t block_size) = 0;
    // Creates the file or cuts it to nothing; refuses the file that `source` is (the same
    // identity), before anything of it is cut.
    virtual std::unique_ptr<TextFile> CreateTextFile(const std::string& name,
                                                     const BlockFile& source) = 0;
};
