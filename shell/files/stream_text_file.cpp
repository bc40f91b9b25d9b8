#include "shell/files/stream_text_file.h"

#include <cerrno>
#include <utility>

#include "shell/files/descriptor_io.h"

StreamTextFile::StreamTextFile(int fd, std::string name)
    : BufferedTextFile(std::move(name)), fd_(fd) {
    descriptor_io::UseBinaryMode(fd_);
}

void StreamTextFile::WriteOut(const char* data, std::size_t size) {
    while (size > 0) {
        const std::ptrdiff_t done = descriptor_io::Write(fd_, data, size);
        if (done < 0 && errno == EINTR) continue;
        if (done < 0 && errno == EPIPE) {
            throw IoError(ErrnoCode(EPIPE), "write", Name(),
                          "Broken pipe: the program reading it has ended");
        }
        if (done < 0) throw IoError(ErrnoCode(errno), "write", Name());
        data += done;
        size -= static_cast<std::size_t>(done);
    }
}
