#include "shell/files/descriptor_io.h"

#include <cerrno>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <limits.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace descriptor_io {

#if defined(_WIN32)

std::ptrdiff_t Read(int fd, void* to, std::size_t size) {
    const int chunk = size > (1u << 30) ? (1 << 30) : static_cast<int>(size);
    return ::_read(fd, to, static_cast<unsigned>(chunk));
}

std::ptrdiff_t Write(int fd, const void* data, std::size_t size) {
    const int chunk = size > (1u << 30) ? (1 << 30) : static_cast<int>(size);
    return ::_write(fd, data, static_cast<unsigned>(chunk));
}

bool WaitForInput(int, int) {
    return true;
}

int WriteToStream(int fd, const char* data, std::size_t size, const StopRequest*) {
    while (size > 0) {
        const std::ptrdiff_t done = Write(fd, data, size);
        if (done < 0 && errno == EINTR) continue;
        if (done < 0) return errno;
        data += done;
        size -= static_cast<std::size_t>(done);
    }
    return 0;
}

bool IdentityOf(int fd, FileIdentity& identity, bool& regular) {
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    BY_HANDLE_FILE_INFORMATION info{};
    if (handle == INVALID_HANDLE_VALUE || ::GetFileType(handle) != FILE_TYPE_DISK ||
        !::GetFileInformationByHandle(handle, &info)) {
        return false;
    }
    identity = {info.dwVolumeSerialNumber,
                (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
    regular = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    return true;
}

void UseBinaryMode(int fd) {
    ::_setmode(fd, _O_BINARY);
}

#else

std::ptrdiff_t Read(int fd, void* to, std::size_t size) {
    return ::read(fd, to, size);
}

std::ptrdiff_t Write(int fd, const void* data, std::size_t size) {
    return ::write(fd, data, size);
}

bool WaitForInput(int fd, int milliseconds) {
    pollfd wanted{fd, POLLIN, 0};
    const int ready = ::poll(&wanted, 1, milliseconds);
    return ready > 0 || (ready < 0 && errno != EINTR);  // on an error the read will tell
}

int WriteToStream(int fd, const char* data, std::size_t size, const StopRequest* stop) {
    const auto stopped = [stop] { return stop != nullptr && stop->Requested(); };
    while (size > 0) {
        pollfd wanted{fd, POLLOUT, 0};
        const int ready = ::poll(&wanted, 1, kStopCheckMilliseconds);
        if (ready == 0 || (ready < 0 && errno == EINTR)) {
            if (stopped()) throw RunInterrupted();
            continue;
        }
        // Room, the reader gone or an error: the write tells which.
        const std::ptrdiff_t done = ::write(fd, data, size < PIPE_BUF ? size : PIPE_BUF);
        if (done < 0 && (errno == EINTR || errno == EAGAIN)) {
            if (stopped()) throw RunInterrupted();
            continue;
        }
        if (done < 0) return errno;
        data += done;
        size -= static_cast<std::size_t>(done);
    }
    return 0;
}

bool IdentityOf(int fd, FileIdentity& identity, bool& regular) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return false;
    identity = {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
    regular = S_ISREG(info.st_mode);
    return true;
}

void UseBinaryMode(int) {}

#endif

}  // namespace descriptor_io
