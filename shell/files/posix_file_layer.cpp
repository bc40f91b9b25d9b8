#include "shell/files/posix_file_layer.h"

#if !defined(_WIN32)

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "shell/files/buffered_block_file.h"
#include "shell/files/buffered_text_file.h"
#include "shell/files/descriptor_io.h"
#include "shell/files/file_layers.h"
#include "shell/files/stop_signals.h"
#include "shell/run/file_names.h"
#include "shell/run/unfinished_name.h"

namespace {

// Retries a system call that was interrupted by a signal.
template <class Call>
auto Retry(Call call) {
    decltype(call()) result;
    do {
        result = call();
    } while (result == -1 && errno == EINTR);
    return result;
}

class PosixBlockFile final : public BufferedBlockFile {
public:
    PosixBlockFile(int fd, std::string name, FileIdentity identity, std::size_t block_size,
                   std::size_t read_ahead)
        : BufferedBlockFile(std::move(name), identity, block_size, read_ahead, ErrnoCode(EIO)),
          fd_(fd) {}
    ~PosixBlockFile() override {
        if (fd_ >= 0) ::close(fd_);
    }

    void Close() override {
        int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) throw IoError(ErrnoCode(errno), "close", Name());
    }

private:
    std::uint64_t SizeInBytes() override {
        struct stat info {};
        if (::fstat(fd_, &info) != 0) throw IoError(ErrnoCode(errno), "get the size of", Name());
        return static_cast<std::uint64_t>(info.st_size);
    }

    std::size_t ReadSome(std::uint8_t* to, std::size_t size) override {
        const ssize_t got = Retry([&] { return ::read(fd_, to, size); });
        if (got < 0) throw IoError(ErrnoCode(errno), "read", Name());
        return static_cast<std::size_t>(got);
    }

    int fd_;
};

// Flushes the data of a file (or a folder's entries) to the disk: 0, or the errno of the
// failure. A file that cannot be flushed at all (EINVAL) has nothing to flush.
int FlushDescriptor(int fd, bool data_only) {
    const int done = Retry([&] { return data_only ? ::fdatasync(fd) : ::fsync(fd); });
    return done == 0 || errno == EINVAL ? 0 : errno;
}

// Flushes the folder `folder` ("" for the current one), so that what was made or renamed in it
// outlives a power loss; throws IoError named after `name`, the file made or renamed.
void FlushFolderOf(const std::string& folder, const std::string& name) {
    const int fd = Retry([&] {
        return ::open(folder.empty() ? "." : folder.c_str(),
                      O_RDONLY | O_DIRECTORY | O_NOCTTY | O_CLOEXEC);
    });
    if (fd < 0) throw IoError(ErrnoCode(errno), "flush its folder", name);
    const int error = FlushDescriptor(fd, false);
    ::close(fd);
    if (error != 0) throw IoError(ErrnoCode(error), "flush its folder", name);
}

class PosixTextFile final : public BufferedTextFile {
public:
    PosixTextFile(int fd, std::string name) : BufferedTextFile(std::move(name)), fd_(fd) {}
    ~PosixTextFile() override { Release(); }

    // Not a regular file (a FIFO, a terminal, a device): written so that a stop request ends a
    // wait for room, and nothing to flush to the disk.
    void WriteToStream() { stream_ = true; }
    // Made by this run: its folder is flushed too at Close, so that the file's name outlives a
    // power loss with its data.
    void MadeIn(std::string folder) {
        made_ = true;
        folder_ = std::move(folder);
    }

private:
    bool IsOpen() const override { return fd_ >= 0; }

    void FlushToDisk() override {
        if (stream_) return;
        if (const int error = FlushDescriptor(fd_, true); error != 0) {
            throw IoError(ErrnoCode(error), "flush", Name());
        }
        if (made_) FlushFolderOf(folder_, Name());
    }

    void CloseFile() override {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) throw IoError(ErrnoCode(errno), "close", Name());
    }

    void WriteOut(const char* data, std::size_t size) override {
        // A stream's descriptor is this file's own, left in O_NONBLOCK mode.
        const int error = stream_ ? descriptor_io::WriteToStream(fd_, data, size, Stop(), true)
                                  : descriptor_io::WriteAll(fd_, data, size);
        if (error != 0) throw IoError(ErrnoCode(error), "write", Name());
    }

    int fd_;
    bool stream_ = false;
    bool made_ = false;
    std::string folder_;
};

FileIdentity IdentityOf(const struct stat& info) {
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

// What a file that is not a regular one is.
const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "is a folder";
    if (S_ISFIFO(mode)) return "is a FIFO";
    if (S_ISCHR(mode)) return "is a character device";
    if (S_ISBLK(mode)) return "is a block device";
    if (S_ISSOCK(mode)) return "is a socket";
    return "is not a regular file";
}

// True for the null device, under any name.
bool IsNullDevice(const struct stat& info) {
    static const std::optional<dev_t> null_device = []() -> std::optional<dev_t> {
        struct stat null_info {};
        if (::stat("/dev/null", &null_info) != 0 || !S_ISCHR(null_info.st_mode)) return {};
        return null_info.st_rdev;
    }();
    return S_ISCHR(info.st_mode) && null_device && info.st_rdev == *null_device;
}

// Why a file of this kind is no destination: a device other than the null device. Empty for
// any other file, which the system accepts or refuses when it is opened.
std::string NotADestination(const struct stat& info) {
    if ((S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) && !IsNullDevice(info)) {
        return KindOf(info.st_mode);
    }
    return {};
}

IoError NotARegularFile(mode_t mode, const char* operation, const std::string& name) {
    return IoError(ErrnoCode(S_ISDIR(mode) ? EISDIR : EINVAL), operation, name, KindOf(mode));
}

// The failed check of a name: `missing` for a name that does not exist, the system's text for
// any other error.
IoError CheckFailed(int error, const std::string& name, const char* missing) {
    return IoError(ErrnoCode(error), "", name, error == ENOENT ? missing : "");
}

// The name after the symbolic links that its last part leads through, as many as the system
// follows; the name itself when it is no link.
std::string FinalName(const std::string& name) {
    std::string current = name;
    for (int links = 0; links < 40; ++links) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) break;
        std::vector<char> target(static_cast<std::size_t>(std::max<off_t>(info.st_size, 255)) + 1);
        const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) break;
        const std::string next(target.data(), static_cast<std::size_t>(length));
        current = next.front() == '/' ? next : FolderPart(current) + next;
    }
    return current;
}

// Takes O_NONBLOCK off again once the open can no longer wait: reads and writes wait as usual.
void MakeBlocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

}  // namespace

std::optional<IoError> PosixFileLayer::WhyNoSourceFile(const std::string& name) {
    struct stat info {};
    if (::stat(name.c_str(), &info) != 0) return CheckFailed(errno, name, "no such file");
    if (!S_ISREG(info.st_mode)) return NotARegularFile(info.st_mode, "", name);
    return std::nullopt;
}

std::optional<IoError> PosixFileLayer::WhyNoFolder(const std::string& name) {
    struct stat info {};
    if (name.empty()) return CheckFailed(ENOENT, name, "no such folder");
    if (::stat(name.c_str(), &info) != 0) return CheckFailed(errno, name, "no such folder");
    if (!S_ISDIR(info.st_mode)) return IoError(ErrnoCode(ENOTDIR), "", name, "is not a folder");
    return std::nullopt;
}

bool PosixFileLayer::MayMakeFilesIn(const std::string& name) {
    if (WhyNoFolder(name)) return false;
    // Writing and searching the folder make a file in it; EROFS on a read-only medium.
    return ::faccessat(AT_FDCWD, name.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

std::string PosixFileLayer::FullPath(const std::string& name) {
    if (!name.empty() && name.front() == '/') return AbsoluteName(name, "/", PathSyntax::kPosix);
    std::vector<char> dir(4096);
    while (::getcwd(dir.data(), dir.size()) == nullptr) {
        if (errno != ERANGE) throw IoError(ErrnoCode(errno), "find the current folder for", name);
        dir.resize(dir.size() * 2);
    }
    return AbsoluteName(name, dir.data(), PathSyntax::kPosix);
}

NameTarget PosixFileLayer::TargetOf(const std::string& name) {
    NameTarget target;
    target.final_name = FinalName(name);
    struct stat info {};
    if (::stat(name.c_str(), &info) == 0) {
        target.identity = IdentityOf(info);
        target.not_a_destination = NotADestination(info);
        target.null_device = IsNullDevice(info);
        return target;
    }
    const std::string folder = FolderPart(target.final_name);
    if (::stat(folder.empty() ? "." : folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        target.folder = IdentityOf(info);
    }
    target.leaf = target.final_name.substr(folder.size());
    return target;
}

std::unique_ptr<BlockFile> PosixFileLayer::OpenBlockFile(const std::string& name,
                                                         std::size_t block_size) {
    // Non-blocking: a FIFO without a writer would hold the open for ever.
    const int fd =
        Retry([&] { return ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); });
    if (fd < 0) throw IoError(ErrnoCode(errno), "open", name);
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        throw IoError(ErrnoCode(error), "open", name);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        throw NotARegularFile(info.st_mode, "open", name);
    }
    MakeBlocking(fd);
    if (read_ahead_ >= 2 * block_size) ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    return std::make_unique<PosixBlockFile>(fd, name, IdentityOf(info), block_size, read_ahead_);
}

namespace {

bool IsOneOf(const FileIdentity& identity, const std::vector<FileIdentity>& sources) {
    return std::find(sources.begin(), sources.end(), identity) != sources.end();
}

// Why a destination that is about to be opened is refused, before it is: a device.
void RefuseDevice(const std::string& name) {
    struct stat before {};
    if (::stat(name.c_str(), &before) == 0) {
        if (std::string why = NotADestination(before); !why.empty()) {
            throw IoError(ErrnoCode(EINVAL), "create", name, std::move(why));
        }
    }
}

// The error of an open for writing that failed with `error`.
IoError OpenFailed(int error, const std::string& name) {
    std::string reason;  // ENXIO: a FIFO without a reader, or a socket
    struct stat info {};
    if (error == ENXIO && ::stat(name.c_str(), &info) == 0) {
        reason = S_ISFIFO(info.st_mode) ? "is a FIFO that no program reads" : KindOf(info.st_mode);
    }
    return IoError(ErrnoCode(error), "create", name, reason);
}

// Holds a regular file that is to be written against a second run: false when another run
// holds it. A file system that has no such locks holds nothing, and the run goes on.
bool Hold(int fd) {
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
}

IoError InUse(const char* operation, const std::string& name) {
    return IoError(ErrnoCode(EWOULDBLOCK), operation, name, "in use by another conversion");
}

// A descriptor closed when it goes, unless released.
class OwnedFd {
public:
    explicit OwnedFd(int fd = -1) : fd_(fd) {}
    ~OwnedFd() { Reset(); }
    OwnedFd(const OwnedFd&) = delete;
    OwnedFd& operator=(const OwnedFd&) = delete;

    int Get() const { return fd_; }
    void Reset(int fd = -1) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }
    int Release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// The unfinished file of a destination: its name (UnfinishedName) in the destination's folder.
std::string UnfinishedOf(const std::string& dest) {
    const std::string folder = FolderPart(dest);
    return folder + UnfinishedName(dest.substr(folder.size()));
}

// Whether `fd` is still the file that `name` names.
bool StillNamed(int fd, const std::string& name) {
    struct stat opened {
    }, named{};
    return ::fstat(fd, &opened) == 0 && ::lstat(name.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// The unfinished file `path` taken for this run: made anew with `mode` and held; one that a
// killed run left (no run holds it) removed first; one that a live run holds refused as in use.
// Races with other runs taking it are settled by the hold: only one gets it, and it checks that
// the name still leads to what it holds.
int TakeUnfinished(const std::string& path, mode_t mode, const std::string& name) {
    for (int tries = 0; tries < 100; ++tries) {
        int fd = Retry([&] {
            return ::open(path.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, mode);
        });
        const bool made = fd >= 0;
        if (!made) {
            if (errno != EEXIST) throw IoError(ErrnoCode(errno), "create", name);
            fd = Retry([&] {
                return ::open(path.c_str(),
                              O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
            });
            if (fd < 0 && errno == ENOENT) continue;  // removed in between
            if (fd < 0) throw OpenFailed(errno, name);
        }
        OwnedFd owned(fd);
        if (!Hold(fd)) throw InUse("create", name);
        if (!StillNamed(fd, path)) continue;
        if (made) return owned.Release();
        ::unlink(path.c_str());  // a killed run's: made anew, with the mode of this one
    }
    throw IoError(ErrnoCode(EAGAIN), "create", name);
}

// For a destination about to be written in place: refused when a live run writes a replacement
// of it (its unfinished file is held); the unfinished file of a killed run is removed.
void CheckUnfinished(const std::string& dest) {
    const std::string path = UnfinishedOf(dest);
    const OwnedFd fd(Retry([&] {
        return ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    }));
    if (fd.Get() < 0) return;
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return;
    if (!Hold(fd.Get())) throw InUse("create", dest);
    if (StillNamed(fd.Get(), path)) ::unlink(path.c_str());
}

class PosixReplacement final : public Replacement {
public:
    // `dest_fd`, when not -1, holds the destination that is replaced; `lock_fd` (a second
    // descriptor of the new file `path`, written through `fd`) holds that until it is renamed.
    PosixReplacement(std::string name, std::string dest, std::string folder, std::string path,
                     int fd, int lock_fd, int dest_fd)
        : name_(std::move(name)),
          dest_(std::move(dest)),
          folder_(std::move(folder)),
          path_(std::move(path)),
          lock_fd_(lock_fd),
          dest_fd_(dest_fd),
          removed_on_signal_(path_),
          text_(std::make_unique<PosixTextFile>(fd, name_)) {}
    ~PosixReplacement() override {
        text_.reset();
        if (!renamed_) ::unlink(path_.c_str());
        Release();
    }

    TextFile& Text() override { return *text_; }

    void Rename() override {
        if (dest_fd_ < 0) {
            // The destination was not there when this began: one made since by another run is
            // not replaced while that run holds it.
            const int fd = Retry([&] {
                return ::open(dest_.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
            });
            if (fd >= 0) {
                dest_fd_ = fd;
                struct stat info {};
                if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && !Hold(fd)) {
                    throw InUse("replace", name_);
                }
            }
        }
        if (::rename(path_.c_str(), dest_.c_str()) != 0) {
            throw IoError(ErrnoCode(errno), "replace", name_);
        }
        renamed_ = true;
        Release();
    }

    void FlushFolder() override { FlushFolderOf(folder_, name_); }

private:
    void Release() {
        for (int* fd : {&lock_fd_, &dest_fd_}) {
            if (*fd >= 0) ::close(*fd);
            *fd = -1;
        }
    }

    std::string name_;    // as messages name the destination
    std::string dest_;    // the file that is replaced: the name after its links
    std::string folder_;  // its folder, "" for the current one
    std::string path_;    // the new file
    int lock_fd_;
    int dest_fd_;
    bool renamed_ = false;
    RemovedOnSecondSignal removed_on_signal_;
    std::unique_ptr<PosixTextFile> text_;
};

}  // namespace

std::unique_ptr<TextFile> PosixFileLayer::CreateInPlace(const std::string& name,
                                                        const std::vector<FileIdentity>& sources) {
    // A device is refused without being opened, which may act on it.
    RefuseDevice(name);
    // Opened without cutting, so that the source can be recognised before anything is lost, and
    // without waiting: a FIFO that no program reads refuses the open instead of holding it. A
    // file that is not there yet is made, and known as made by this run.
    bool made = false;
    constexpr int kOpen = O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = Retry([&] { return ::open(name.c_str(), kOpen); });
    if (fd < 0 && errno == ENOENT) {
        fd = Retry([&] { return ::open(name.c_str(), kOpen | O_CREAT | O_EXCL, 0666); });
        made = fd >= 0;
        // A link that leads to no file yet (its file is made), or a file made by another
        // program in between.
        if (fd < 0 && errno == EEXIST)
            fd = Retry([&] { return ::open(name.c_str(), kOpen | O_CREAT, 0666); });
    }
    if (fd < 0) throw OpenFailed(errno, name);
    auto file = std::make_unique<PosixTextFile>(fd, name);
    struct stat dest {};
    if (::fstat(fd, &dest) != 0) throw IoError(ErrnoCode(errno), "create", name);
    if (std::string why = NotADestination(dest); !why.empty()) {  // made one since the check
        throw IoError(ErrnoCode(EINVAL), "create", name, std::move(why));
    }
    if (IsOneOf(IdentityOf(dest), sources)) {
        throw IoError(ErrnoCode(EINVAL), "create", name, "it is the source file itself");
    }
    if (S_ISREG(dest.st_mode)) {
        // Held until closed, so that a second run does not write into it at the same time, nor
        // while one writes a replacement of it.
        if (!Hold(fd)) throw InUse("create", name);
        try {
            CheckUnfinished(FinalName(name));
        } catch (const IoError&) {
            if (made) ::unlink(name.c_str());
            throw;
        }
        if (Retry([&] { return ::ftruncate(fd, 0); }) != 0) {
            throw IoError(ErrnoCode(errno), "create", name);
        }
        MakeBlocking(fd);
        if (made) file->MadeIn(FolderPart(name));
    } else {
        file->WriteToStream();  // stays O_NONBLOCK: its writes take what fits and wait by poll
    }
    return file;
}

std::unique_ptr<Replacement> PosixFileLayer::CreateReplacement(
    const std::string& name, const std::vector<FileIdentity>& sources) {
    RefuseDevice(name);
    struct stat named {};
    const bool exists = ::stat(name.c_str(), &named) == 0;
    // A FIFO, a pipe, the null device, a folder: nothing to replace; written (or refused) in
    // place.
    if (exists && !S_ISREG(named.st_mode)) return nullptr;
    // A link is followed: the file it leads to is replaced, the link stays.
    const std::string dest = FinalName(name);
    const std::string folder = FolderPart(dest);
    OwnedFd held;
    struct stat old {};
    if (exists) {
        // Opened for writing, as a conversion opens it: a file that the user may not write is
        // refused as it is then.
        held.Reset(Retry(
            [&] { return ::open(dest.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); }));
        if (held.Get() < 0) throw OpenFailed(errno, name);
        if (::fstat(held.Get(), &old) != 0) throw IoError(ErrnoCode(errno), "create", name);
        if (!S_ISREG(old.st_mode)) return nullptr;  // made something else since the check
        if (IsOneOf(IdentityOf(old), sources)) {
            throw IoError(ErrnoCode(EINVAL), "create", name, "it is the source file itself");
        }
        if (!Hold(held.Get())) throw InUse("create", name);
        if (old.st_nlink > 1) {
            throw IoError(ErrnoCode(EMLINK), "create", name,
                          "has " + std::to_string(old.st_nlink) +
                              " hard links; replacing it would leave the others with the old "
                              "content");
        }
    }
    // The new file, held until it is renamed: the mode of the file it replaces, or the mode a
    // new file gets.
    const std::string path = UnfinishedOf(dest);
    OwnedFd made(TakeUnfinished(path, exists ? 0600 : 0666, name));
    OwnedFd lock(::fcntl(made.Get(), F_DUPFD_CLOEXEC, 0));
    if (lock.Get() < 0) {
        const int error = errno;
        ::unlink(path.c_str());
        throw IoError(ErrnoCode(error), "create", name);
    }
    if (exists) {
        // The owner and group where the user may give them (root; the user's own groups), then
        // the mode, which a change of owner may have cut.
        if (::fchown(made.Get(), old.st_uid, old.st_gid) != 0 &&
            ::fchown(made.Get(), static_cast<uid_t>(-1), old.st_gid) != 0) {
            // Neither: the new file keeps the user's own group, as a file the user makes.
        }
        if (::fchmod(made.Get(), old.st_mode & 07777) != 0) {
            const int error = errno;
            ::unlink(path.c_str());
            throw IoError(ErrnoCode(error), "create", name);
        }
    }
    return std::make_unique<PosixReplacement>(name, dest, folder, path, made.Release(),
                                              lock.Release(), held.Release());
}

FileLayer& HostFileLayer() {
    static PosixFileLayer layer(kSourceReadAhead);
    return layer;
}

#endif  // !_WIN32
