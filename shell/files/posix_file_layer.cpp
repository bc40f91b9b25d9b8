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
#include "shell/run/file_names.h"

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

class PosixTextFile final : public BufferedTextFile {
public:
    PosixTextFile(int fd, std::string name) : BufferedTextFile(std::move(name)), fd_(fd) {}
    ~PosixTextFile() override { Release(); }

    // Not a regular file (a FIFO, a terminal, a device): written so that a stop request ends a
    // wait for room.
    void WriteToStream() { stream_ = true; }

private:
    bool IsOpen() const override { return fd_ >= 0; }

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

std::unique_ptr<TextFile> PosixFileLayer::CreateTextFile(const std::string& name,
                                                         const BlockFile& source) {
    // A device is refused without being opened, which may act on it.
    struct stat before {};
    if (::stat(name.c_str(), &before) == 0) {
        if (std::string why = NotADestination(before); !why.empty()) {
            throw IoError(ErrnoCode(EINVAL), "create", name, std::move(why));
        }
    }
    // Opened without cutting, so that the source can be recognised before anything is lost, and
    // without waiting: a FIFO that no program reads refuses the open instead of holding it.
    const int fd = Retry([&] {
        return ::open(name.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    });
    if (fd < 0) {
        const int error = errno;
        std::string reason;  // ENXIO: a FIFO without a reader, or a socket
        struct stat info {};
        if (error == ENXIO && ::stat(name.c_str(), &info) == 0) {
            reason =
                S_ISFIFO(info.st_mode) ? "is a FIFO that no program reads" : KindOf(info.st_mode);
        }
        throw IoError(ErrnoCode(error), "create", name, reason);
    }
    auto file = std::make_unique<PosixTextFile>(fd, name);
    struct stat dest {};
    if (::fstat(fd, &dest) != 0) throw IoError(ErrnoCode(errno), "create", name);
    if (std::string why = NotADestination(dest); !why.empty()) {  // made one since the check
        throw IoError(ErrnoCode(EINVAL), "create", name, std::move(why));
    }
    if (IdentityOf(dest) == source.Identity()) {
        throw IoError(ErrnoCode(EINVAL), "create", name, "it is the source file itself");
    }
    if (S_ISREG(dest.st_mode)) {
        // Held until closed, so that a second run does not write into it at the same time. A
        // file system that has no such locks converts as before.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            throw IoError(ErrnoCode(EWOULDBLOCK), "create", name, "in use by another conversion");
        }
        if (Retry([&] { return ::ftruncate(fd, 0); }) != 0) {
            throw IoError(ErrnoCode(errno), "create", name);
        }
        MakeBlocking(fd);
    } else {
        file->WriteToStream();  // stays O_NONBLOCK: its writes take what fits and wait by poll
    }
    return file;
}

FileLayer& HostFileLayer() {
    static PosixFileLayer layer(kSourceReadAhead);
    return layer;
}

#endif  // !_WIN32
