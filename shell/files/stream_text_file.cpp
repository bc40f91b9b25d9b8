/*
 * Sends buffered text to a descriptor by a route chosen from what the constructor finds behind it:
 * a console, a regular file, or a stream, which may get a descriptor of its own.
 */
#include "shell/files/stream_text_file.h"

#include <cerrno>
#include <utility>

#include "shell/files/descriptor_io.h"

StreamTextFile::StreamTextFile(int fd, std::string name, descriptor_io::TextEncoding encoding)
    : BufferedTextFile(std::move(name)), fd_(fd), encoding_(encoding) {
    descriptor_io::UseBinaryMode(fd_);
    console_ = descriptor_io::IsConsole(fd_);
    FileIdentity identity;
    bool regular = false;
    regular_ = descriptor_io::IdentityOf(fd_, identity, regular) && regular;
    if (!regular_) {
        descriptor_io::GrowPipe(fd_);
        own_fd_ = descriptor_io::OwnNonBlockingDescription(fd_);
    }
}

StreamTextFile::~StreamTextFile() {
    Release();
    // For a file destroyed without CloseFile, which sets own_fd_ to -1 and so rules out a second
    // close.
    if (own_fd_ >= 0) descriptor_io::Close(own_fd_);
}

void StreamTextFile::CloseFile() {
    open_ = false;
    if (own_fd_ >= 0) descriptor_io::Close(own_fd_);
    own_fd_ = -1;
}

void StreamTextFile::FlushToDisk() {
    if (!regular_) return;
    if (const int error = descriptor_io::FlushToDisk(fd_); error != 0) {
        throw IoError(ErrnoCode(error), "flush", Name());
    }
}

void StreamTextFile::WriteOut(const char* data, std::size_t size) {
    // The console is tested first: it is no regular file and would otherwise get raw bytes as a
    // stream. pending_ outlives the call because a piece may end inside a UTF-8 sequence.
    const int error = console_ ? descriptor_io::WriteToConsole(fd_, data, size, encoding_, pending_)
                      : regular_ ? descriptor_io::WriteAll(fd_, data, size)
                      : own_fd_ >= 0
                          ? descriptor_io::WriteToStream(own_fd_, data, size, Stop(), true)
                          : descriptor_io::WriteToStream(fd_, data, size, Stop());
    // Reached only while SIGPIPE is ignored; otherwise the signal would end the program first.
    if (error == EPIPE) {
        throw IoError(ErrnoCode(EPIPE), "write", Name(),
                      "Broken pipe: the program reading it has ended");
    }
    if (error != 0) throw IoError(ErrnoCode(error), "write", Name());
}
