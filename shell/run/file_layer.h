// The only way the runs reach files, and the one way out of every output (CreateDestination).
// Every operation but the name checks reports failure by throwing IoError; the checks return
// the error that tells why a name fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/line_writer.h"
#include "shell/run/io_error.h"
#include "shell/run/stop_request.h"

// Which file an open file is, whatever name it was opened by: device and inode on POSIX,
// volume serial number and file index on Windows.
struct FileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t file = 0;
    bool operator==(const FileIdentity&) const = default;
};

// What a name stands for as the system opens it, so that the files of a run or a batch can be
// compared before anything is written.
struct NameTarget {
    // The file the name opens now, links followed; none when it opens no file yet.
    std::optional<FileIdentity> identity;
    // For a name that opens no file yet: the folder the file would be made in (none when that
    // folder cannot be found) and the file's own name as the system compares names (on Windows
    // in capitals, with trailing dots and spaces dropped).
    std::optional<FileIdentity> folder;
    std::string leaf;
    // The name after the symbolic links that its last part leads through; the name itself when
    // it is no link.
    std::string final_name;
    // Why the name is no destination at all, as the reason of its refusal: a device ("is the
    // device COM1", "is a character device") or a data stream of a file; empty for a file, a
    // name of no file yet, a FIFO or pipe, and the null device.
    std::string not_a_destination;
    // True for the null device (/dev/null; NUL under any name that Windows takes for it),
    // which discards what is written into it.
    bool null_device = false;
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

    // Reads the next whole blocks into `buffer`, at most `count` (BlockSize bytes each): at
    // least one while HasNextBlock answers true, 0 when a stream has ended. A file is asked for
    // no more than the blocks it counted. A failure that comes after some whole blocks of a call is
    // thrown by the next call, so that the blocks before it are handed out first. Unless a file
    // does better, one block a call by HasNextBlock and ReadBlock; the run reads its chunks with it
    // alone.
    virtual std::size_t ReadBlocks(std::uint8_t* buffer, std::size_t count) {
        if (count == 0 || !HasNextBlock()) return 0;
        ReadBlock(buffer);
        return 1;
    }
};

// A destination text file. Lines are buffered; Close writes out the rest, flushes a file's data
// to the disk and reports any failure: it is the commit of the output. Destroying it without
// Close abandons it: a destination written in place is released with what it can still write
// out and no report; one replaced at commit is left as it was (DestinationKind).
class TextFile : public LineWriter {
public:
    virtual void Close() = 0;
    // Writes `lines` (whole lines with their line ends) after everything before them, on the
    // calling thread and, where the file allows it, at once and without copying them first.
    // The run's pipeline writes its chunks with it: one call at a time, each finished before
    // the next begins, whichever thread makes it. Unless a file does better, WriteLines.
    virtual void WriteThrough(std::string_view lines) { WriteLines(lines); }
    // From now on, a write that waits for the file to take bytes (a pipe, FIFO or terminal
    // whose reader does not read) ends within a moment of `stop` being requested, by throwing
    // RunInterrupted, and once it is requested, what the file does not take without waiting is
    // dropped: the file holds a prefix of what was written to it. A regular file written in
    // place is written as before; a destination replaced at commit throws RunInterrupted at its
    // next write or Close once `stop` is requested (and is then abandoned). Call it before the
    // first line; unless a file does better, it is ignored.
    virtual void WatchStop(const StopRequest* stop) { (void)stop; }
};

// How an output reaches its destination; the output chooses (a conversion's table and CSV in
// place, an answer and a workbook, which are whole only at their end, replaced at commit).
enum class DestinationKind {
    // The destination itself is opened, held against other runs, cut, written and closed; what
    // was written before a failure or a stop stays in it.
    kInPlace,
    // Written into a new file beside the destination (UnfinishedName: its name says that it is
    // unfinished), held against other runs like the destination itself, which a run in place
    // then finds in use too; Close flushes it, renames it over the destination and flushes the
    // folder. Any failure, a stop or destroying it without Close removes the new file and leaves
    // the destination as it was. A destination that is no regular file (a FIFO, a pipe, the
    // null device) is written in place: there is nothing to replace.
    kReplaceAtCommit,
};

// The new file of a destination replaced at commit (FileLayer::CreateReplacement): the steps
// that Close of such a destination takes, one call each so that a test's layer can fail each.
// Destroyed before Rename succeeded, it removes the new file (one that a killed run could not
// remove is taken over by the next run onto the destination, once no run holds it); the
// destination it held is released.
class Replacement {
public:
    virtual ~Replacement() = default;
    // The new file, written as a destination; its Close writes out the rest and flushes the
    // data to the disk.
    virtual TextFile& Text() = 0;
    // Once Text is closed: the new file, which has the destination's mode and (where the user
    // may) owner, renamed over the destination.
    virtual void Rename() = 0;
    // Once renamed: the folder flushed to the disk, so that the rename outlives a power loss.
    virtual void FlushFolder() = 0;
};

// A standard stream that a layer serves under a name of its own ("-").
struct StreamTarget {
    std::string name;  // as messages name it: "standard input", "standard output"
    // The program was started without it: the name stands for nothing the user gave.
    bool closed = false;
    // The file behind the stream, when it is one (a redirection to a file).
    std::optional<FileIdentity> identity;
};

class FileLayer {
public:
    virtual ~FileLayer() = default;

    // Nothing when the name denotes an existing regular file (a disk file on Windows);
    // otherwise why not, as an error with no operation: the system's reason ("no such file",
    // permission denied, ...) or the kind of file it is ("is a folder", "is a FIFO"). Never
    // opens anything that could block.
    virtual std::optional<IoError> WhyNoSourceFile(const std::string& name) = 0;
    // Nothing when the name denotes an existing directory; otherwise why not ("no such
    // folder", permission denied, ...). An empty name never denotes one.
    virtual std::optional<IoError> WhyNoFolder(const std::string& name) = 0;
    bool DirectoryExists(const std::string& name) { return !WhyNoFolder(name); }
    // True when the program's user may make files in the existing folder `name`, as the
    // system's permissions and a read-only medium decide; false for a folder that does not
    // exist. A layer without folders of its own answers true.
    virtual bool MayMakeFilesIn(const std::string& name) {
        (void)name;
        return true;
    }
    // The name made absolute from the current directory. On POSIX "." and repeated separators
    // are dropped and ".." is left for the system, which knows where a symbolic link leads;
    // on Windows the system's full path, "." and ".." resolved.
    virtual std::string FullPath(const std::string& name) = 0;
    // What `name` stands for (NameTarget), learned without opening anything that could block
    // or change (no device is opened); never throws.
    virtual NameTarget TargetOf(const std::string& name) = 0;
    // Opens an existing regular file for reading only, without waiting for anything; any other
    // kind of file is refused.
    virtual std::unique_ptr<BlockFile> OpenBlockFile(const std::string& name,
                                                     std::size_t block_size) = 0;
    // The standard stream that `name` stands for as a source (`as_source`: standard input) or
    // as a destination (standard output), for a layer that serves one; none for a file's name.
    virtual std::optional<StreamTarget> StreamOf(const std::string& name, bool as_source) {
        (void)name;
        (void)as_source;
        return std::nullopt;
    }

    // The one way out of every output: its destination, of the kind the output needs, refused
    // (IoError, operation "create") before anything of it is cut or made when it is the file of
    // one of `sources` (by identity), a file that another run holds (POSIX: "in use by another
    // conversion"; Windows: the system's sharing violation), or what TargetOf finds no
    // destination (a device other than the null device, which is opened to discard what is
    // written). Unless a layer does otherwise (one that wraps every destination), CreateInPlace
    // or, replaced at commit, CreateReplacement for a file that ReplaceAtCommit then commits.
    virtual std::unique_ptr<TextFile> CreateDestination(const std::string& name,
                                                        DestinationKind kind,
                                                        const std::vector<FileIdentity>& sources);
    // A destination written in place for a conversion from `source`.
    std::unique_ptr<TextFile> CreateTextFile(const std::string& name, const BlockFile& source) {
        return CreateDestination(name, DestinationKind::kInPlace, {source.Identity()});
    }

    // The steps of CreateDestination; only it and a layer that wraps another call them.
    // In place: creates the file or cuts it to nothing, without waiting for anything, after the
    // refusals of CreateDestination. Only a regular file is ever cut, and it is held until it
    // is closed or released.
    virtual std::unique_ptr<TextFile> CreateInPlace(const std::string& name,
                                                    const std::vector<FileIdentity>& sources) = 0;
    // Replaced at commit: after the refusals of CreateDestination, and of a destination that
    // the user may not write or that has more than one hard link (replacing it would split it
    // from its other names), a new file beside the file that `name` leads to, held, with that
    // file's mode and owner (UnfinishedName; one left by a killed run is taken over, one that a
    // live run holds is refused as in use). Null when the destination exists and is no regular
    // file: it is written in place.
    virtual std::unique_ptr<Replacement> CreateReplacement(
        const std::string& name, const std::vector<FileIdentity>& sources) = 0;
};

// The destination that commits `replacement`: written through its Text; Close closes that,
// renames and flushes the folder; a failure of any step, a stop (WatchStop) or destroying it
// without Close abandons it.
std::unique_ptr<TextFile> ReplaceAtCommit(std::unique_ptr<Replacement> replacement);
