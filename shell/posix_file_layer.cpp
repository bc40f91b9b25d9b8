#include "shell/posix_file_layer.h"

#if !defined(_WIN32)

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "common/line_buffer.h"
#include "shell/file_names.h"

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

// A source read one block a read, or, with a read-ahead, as many whole blocks a read as fit in
// it (never beyond the blocks that BlockCount counted) and handed out one by one.
class PosixBlockFile final : public BlockFile {
public:
    PosixBlockFile(int fd, std::string name, std::size_t block_size, std::size_t read_ahead)
        : fd_(fd),
          name_(std::move(name)),
          block_size_(block_size),
          ahead_blocks_(read_ahead / block_size) {
        if (ahead_blocks_ > 1) ahead_.reset(new std::uint8_t[ahead_blocks_ * block_size_]);
    }
    ~PosixBlockFile() override {
        if (fd_ >= 0) ::close(fd_);
    }

    std::uint64_t BlockCount() override {
        struct stat info {};
        if (::fstat(fd_, &info) != 0) throw IoError(errno, "get the size of", name_);
        const std::uint64_t blocks = static_cast<std::uint64_t>(info.st_size) / block_size_;
        unread_blocks_ = blocks - std::min(blocks, blocks_read_);
        return blocks;
    }

    void ReadBlock(std::uint8_t* buffer) override {
        if (!ahead_) {
            Fill(buffer, 0, block_size_);
            ++blocks_read_;
            return;
        }
        if (end_ - next_ < block_size_) {
            // What is left is the beginning of a block that a read cut short.
            std::memmove(ahead_.get(), ahead_.get() + next_, end_ - next_);
            end_ -= next_;
            next_ = 0;
            // One block when none is counted (any more), so that nothing past them is read.
            const std::uint64_t blocks =
                std::clamp<std::uint64_t>(unread_blocks_, 1, ahead_blocks_);
            end_ = Fill(ahead_.get(), end_, static_cast<std::size_t>(blocks) * block_size_);
            const std::uint64_t whole = end_ / block_size_;
            blocks_read_ += whole;
            unread_blocks_ -= std::min(unread_blocks_, whole);
        }
        std::memcpy(buffer, ahead_.get() + next_, block_size_);
        next_ += block_size_;
    }

    void Close() override {
        int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) throw IoError(errno, "close", name_);
    }

    int Descriptor() const { return fd_; }

private:
    // Reads into to[filled..size) until it is full or the file ends, and returns the bytes now
    // held; fewer than one block is an error.
    std::size_t Fill(std::uint8_t* to, std::size_t filled, std::size_t size) {
        while (filled < size) {
            ssize_t got = Retry([&] { return ::read(fd_, to + filled, size - filled); });
            if (got < 0) throw IoError(errno, "read", name_);
            if (got == 0) break;
            filled += static_cast<std::size_t>(got);
        }
        if (filled < block_size_) {
            throw IoError(EIO, "read", name_, "the file ended inside a block");
        }
        return filled;
    }

    int fd_;
    std::string name_;
    std::size_t block_size_;
    std::size_t ahead_blocks_;
    std::unique_ptr<std::uint8_t[]> ahead_;  // none without a read-ahead of two blocks or more
    std::size_t next_ = 0, end_ = 0;         // the bytes of ahead_ not yet handed out
    std::uint64_t blocks_read_ = 0;
    std::uint64_t unread_blocks_ = 0;  // counted and not yet read; 0 also before counting
};

class PosixTextFile final : public TextFile, private ByteSink {
public:
    PosixTextFile(int fd, std::string name) : fd_(fd), name_(std::move(name)), buffer_(*this) {}
    // Released without Close: what is buffered is still written out, as far as it can be.
    ~PosixTextFile() override {
        if (fd_ < 0) return;
        try {
            buffer_.Flush();
        } catch (const IoError&) {
        }
        ::close(fd_);
    }

    void WriteLine(std::string_view text) override { buffer_.Line(text); }
    void WriteText(std::string_view text) override { buffer_.Text(text); }
    void WriteLines(std::string_view lines) override { buffer_.Text(lines); }

    void Close() override {
        try {
            buffer_.Flush();
        } catch (...) {
            ::close(fd_);
            fd_ = -1;
            throw;
        }
        int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) throw IoError(errno, "close", name_);
    }

private:
    void WriteOut(const char* data, std::size_t size) override {
        while (size > 0) {
            ssize_t done = Retry([&] { return ::write(fd_, data, size); });
            if (done < 0) throw IoError(errno, "write", name_);
            data += done;
            size -= static_cast<std::size_t>(done);
        }
    }

    int fd_;
    std::string name_;
    LineBuffer buffer_;
};

}  // namespace

bool PosixFileLayer::FileExists(const std::string& name) {
    struct stat info {};
    return !name.empty() && ::stat(name.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool PosixFileLayer::DirectoryExists(const std::string& name) {
    struct stat info {};
    return !name.empty() && ::stat(name.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string PosixFileLayer::FolderPart(const std::string& name) {
    return ::FolderPart(name, PathSyntax::kPosix);
}

std::string PosixFileLayer::FullPath(const std::string& name) {
    if (!name.empty() && name.front() == '/') return AbsoluteName(name, "/", PathSyntax::kPosix);
    std::vector<char> dir(4096);
    while (::getcwd(dir.data(), dir.size()) == nullptr) {
        if (errno != ERANGE) throw IoError(errno, "find the current folder for", name);
        dir.resize(dir.size() * 2);
    }
    return AbsoluteName(name, dir.data(), PathSyntax::kPosix);
}

std::unique_ptr<BlockFile> PosixFileLayer::OpenBlockFile(const std::string& name,
                                                         std::size_t block_size) {
    int fd = Retry([&] { return ::open(name.c_str(), O_RDONLY | O_CLOEXEC); });
    if (fd < 0) throw IoError(errno, "open", name);
    if (read_ahead_ >= 2 * block_size) ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    return std::make_unique<PosixBlockFile>(fd, name, block_size, read_ahead_);
}

std::unique_ptr<TextFile> PosixFileLayer::CreateTextFile(const std::string& name,
                                                         const BlockFile& source) {
    // Opened without cutting, so that the source can be recognised before anything is lost.
    int fd = Retry([&] { return ::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666); });
    if (fd < 0) throw IoError(errno, "create", name);
    auto file = std::make_unique<PosixTextFile>(fd, name);
    struct stat dest {
    }, src{};
    const auto* posix_source = dynamic_cast<const PosixBlockFile*>(&source);
    if (::fstat(fd, &dest) != 0) throw IoError(errno, "create", name);
    if (posix_source != nullptr && ::fstat(posix_source->Descriptor(), &src) == 0 &&
        src.st_dev == dest.st_dev && src.st_ino == dest.st_ino) {
        throw IoError(EINVAL, "create", name, "it is the source file itself");
    }
    if (S_ISREG(dest.st_mode) && Retry([&] { return ::ftruncate(fd, 0); }) != 0) {
        throw IoError(errno, "create", name);
    }
    return file;
}

FileLayer& HostFileLayer() {
    static PosixFileLayer layer;
    return layer;
}

FileLayer& HostFileLayerReadingAhead() {
    static PosixFileLayer layer(kSourceReadAhead);
    return layer;
}

#endif  // !_WIN32
