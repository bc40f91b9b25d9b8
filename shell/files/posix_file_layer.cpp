#include "shell/files/posix_file_layer.h"

#if !defined(_WIN32)

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "shell/files/buffered_block_file.h"
#include "shell/files/buffered_text_file.h"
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
    PosixTextFile(int fd, std::string name, std::size_t write_behind)
        : BufferedTextFile(std::move(name), write_behind), fd_(fd) {}
    ~PosixTextFile() override { Release(); }

private:
    bool IsOpen() const override { return fd_ >= 0; }

    void CloseFile() override {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) throw IoError(ErrnoCode(errno), "close", Name());
    }

    void WriteOut(const char* data, std::size_t size) override {
        while (size > 0) {
            ssize_t done = Retry([&] { return ::write(fd_, data, size); });
            if (done < 0) throw IoError(ErrnoCode(errno), "write", Name());
            data += done;
            size -= static_cast<std::size_t>(done);
        }
    }

    int fd_;
};

FileIdentity IdentityOf(const struct stat& info) {
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

}  // namespace

bool PosixFileLayer::FileExists(const std::string& name) {
    struct stat info {};
    return !name.empty() && ::stat(name.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool PosixFileLayer::DirectoryExists(const std::string& name) {
    struct stat info {};
    return !name.empty() && ::stat(name.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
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

std::unique_ptr<BlockFile> PosixFileLayer::OpenBlockFile(const std::string& name,
                                                         std::size_t block_size) {
    int fd = Retry([&] { return ::open(name.c_str(), O_RDONLY | O_CLOEXEC); });
    if (fd < 0) throw IoError(ErrnoCode(errno), "open", name);
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        throw IoError(ErrnoCode(error), "open", name);
    }
    if (read_ahead_ >= 2 * block_size) ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    return std::make_unique<PosixBlockFile>(fd, name, IdentityOf(info), block_size, read_ahead_);
}

std::unique_ptr<TextFile> PosixFileLayer::CreateTextFile(const std::string& name,
                                                         const BlockFile& source) {
    // Opened without cutting, so that the source can be recognised before anything is lost.
    int fd = Retry([&] { return ::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666); });
    if (fd < 0) throw IoError(ErrnoCode(errno), "create", name);
    auto file = std::make_unique<PosixTextFile>(fd, name, write_behind_);
    struct stat dest {};
    if (::fstat(fd, &dest) != 0) throw IoError(ErrnoCode(errno), "create", name);
    if (IdentityOf(dest) == source.Identity()) {
        throw IoError(ErrnoCode(EINVAL), "create", name, "it is the source file itself");
    }
    if (S_ISREG(dest.st_mode) && Retry([&] { return ::ftruncate(fd, 0); }) != 0) {
        throw IoError(ErrnoCode(errno), "create", name);
    }
    return file;
}

FileLayer& HostFileLayer() {
    static PosixFileLayer layer;
    return layer;
}

FileLayer& HostFileLayerReadingAhead() {
    static PosixFileLayer layer(kSourceReadAhead, kDestWriteBehind);
    return layer;
}

#endif  // !_WIN32
