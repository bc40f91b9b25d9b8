/*
 * Implements the same set of descriptor calls twice, over the Windows C run-time and over POSIX,
 * with WriteAll shared by both. Writes may take fewer bytes than offered, so the writing functions
 * loop, moving the data pointer on by what was taken. They return 0 or an errno value; only a
 * requested stop leaves WriteToStream as an exception. Calls that have no counterpart on one
 * system do nothing there or fall back to WriteAll.
 */
#include "shell/files/descriptor_io.h"

#include <algorithm>
#include <cerrno>
#include <string>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "shell/files/oem_console_text.h"
#else
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace descriptor_io {

#if defined(_WIN32)

std::ptrdiff_t Read(int fd, void* to, std::size_t size) {
    // The run-time's call returns an int, so a request is capped at 1 GiB: one for 3 GiB moves at
    // most 1 GiB, and the caller sees a short count.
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

int WriteToStream(int fd, const char* data, std::size_t size, const StopRequest*, bool) {
    return WriteAll(fd, data, size);
}

void GrowPipe(int) {}

int OwnNonBlockingDescription(int) {
    return -1;
}

void Close(int fd) {
    ::_close(fd);
}

int FlushToDisk(int fd) {
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    if (handle == INVALID_HANDLE_VALUE || ::FlushFileBuffers(handle)) return 0;
    return ::GetLastError() == ERROR_INVALID_HANDLE ? 0 : EIO;
}

bool IdentityOf(int fd, FileIdentity& identity, bool& regular) {
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    BY_HANDLE_FILE_INFORMATION info{};
    // Pipes and consoles are turned away first, because the volume and index numbers identify only
    // files on a disk.
    if (handle == INVALID_HANDLE_VALUE || ::GetFileType(handle) != FILE_TYPE_DISK ||
        !::GetFileInformationByHandle(handle, &info)) {
        return false;
    }
    // The two halves of the index form one number: high 1 and low 5 give 0x100000005.
    identity = {info.dwVolumeSerialNumber,
                (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
    regular = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    return true;
}

void UseBinaryMode(int fd) {
    ::_setmode(fd, _O_BINARY);
}

bool IsConsole(int fd) {
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && ::GetFileType(handle) == FILE_TYPE_CHAR &&
           ::GetConsoleMode(handle, &mode) != 0;
}

int WriteToConsole(int fd, const char* data, std::size_t size, TextEncoding encoding,
                   std::string& pending) {
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    // Pieces small enough for every console's buffer of one write.
    constexpr std::size_t kPiece = 8192;
    std::string joined;
    // The bytes kept from the last call go in front: a held 0xD0 followed by 0x90 now makes one
    // letter, U+0410. The joined string must outlive the loop, since data points into it.
    if (!pending.empty()) {
        joined = pending + std::string(data, size);
        pending.clear();
        data = joined.data();
        size = joined.size();
    }
    std::wstring text;
    while (size > 0) {
        std::size_t piece = std::min(size, kPiece);
        text.clear();
        if (encoding == TextEncoding::kCodePage866) {
            oem_console_text::AppendCharacters(data, piece, text);
        } else {
            // A piece ends before a sequence that it cuts; one cut by the end of the bytes
            // (the only way to take nothing of a whole piece) waits for the next bytes.
            piece = oem_console_text::AppendUtf8Characters(data, piece, text);
            // If a two-byte letter begins at the last byte of an 8192-byte piece, 8191 bytes are
            // taken and the letter opens the next piece. Nothing taken means that only the start
            // of a sequence is left, at most 3 bytes.
            if (piece == 0) {
                pending.assign(data, size);
                return 0;
            }
        }
        const wchar_t* left = text.data();
        auto count = static_cast<DWORD>(text.size());
        while (count > 0) {
            DWORD written = 0;
            // The console may take part of the text, so the rest is offered again. A success that
            // wrote nothing counts as a failure, or the loop would never end.
            if (!::WriteConsoleW(handle, left, count, &written, nullptr) || written == 0) {
                return EIO;
            }
            left += written;
            count -= written;
        }
        data += piece;
        size -= piece;
    }
    return 0;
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

int WriteToStream(int fd, const char* data, std::size_t size, const StopRequest* stop,
                  bool nonblocking) {
    const auto stopped = [stop] { return stop != nullptr && stop->Requested(); };
    bool wait = !nonblocking;  // a nonblocking descriptor is tried first, and waited for on EAGAIN
    while (size > 0) {
        if (wait) {
            pollfd wanted{fd, POLLOUT, 0};
            const int ready = ::poll(&wanted, 1, kStopCheckMilliseconds);
            if (ready == 0 || (ready < 0 && errno == EINTR)) {
                if (stopped()) throw RunInterrupted();
                continue;
            }
        }
        // From the second pass on, a nonblocking descriptor is polled as well; otherwise a full
        // pipe would make the loop spin on EAGAIN.
        wait = true;
        // Room, the reader gone or an error: the write tells which.
        const std::size_t piece = nonblocking || size < PIPE_BUF ? size : PIPE_BUF;
        const std::ptrdiff_t done = ::write(fd, data, piece);
        // Another writer can use up the room between the poll and the write, so EAGAIN means
        // waiting again, not failure.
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

void GrowPipe(int fd) {
#if defined(F_SETPIPE_SZ) && defined(F_GETPIPE_SZ)
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISFIFO(info.st_mode)) return;
    const int size = ::fcntl(fd, F_GETPIPE_SZ);
    if (size >= 0 && size < kPipeBytes) ::fcntl(fd, F_SETPIPE_SZ, kPipeBytes);
#else
    (void)fd;
#endif
}

int OwnNonBlockingDescription(int fd) {
    struct stat given {};
    if (::fstat(fd, &given) != 0) return -1;
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    // Opening the /proc name creates a new open file description, whereas dup would share the old
    // one and its O_NONBLOCK flag. O_NOCTTY keeps a terminal opened this way from becoming the
    // controlling one.
    const int own = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (own < 0) return -1;
    struct stat opened {};
    // The same pipe or device, or none: a name that led elsewhere is not used.
    if (::fstat(own, &opened) != 0 || opened.st_dev != given.st_dev ||
        opened.st_ino != given.st_ino || opened.st_rdev != given.st_rdev) {
        ::close(own);
        return -1;
    }
    return own;
}

void Close(int fd) {
    ::close(fd);
}

int FlushToDisk(int fd) {
    int done;
    do {
        done = ::fdatasync(fd);
    } while (done != 0 && errno == EINTR);
    // EINVAL means that the descriptor does not support syncing, which counts as success.
    return done == 0 || errno == EINVAL ? 0 : errno;
}

bool IdentityOf(int fd, FileIdentity& identity, bool& regular) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return false;
    identity = {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
    regular = S_ISREG(info.st_mode);
    return true;
}

void UseBinaryMode(int) {}

bool IsConsole(int) {
    return false;
}

int WriteToConsole(int fd, const char* data, std::size_t size, TextEncoding, std::string&) {
    return WriteAll(fd, data, size);
}

#endif

int WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const std::ptrdiff_t done = Write(fd, data, size);
        // A write interrupted before it took any bytes is repeated with the same data.
        if (done < 0 && errno == EINTR) continue;
        if (done < 0) return errno;
        data += done;
        size -= static_cast<std::size_t>(done);
    }
    return 0;
}

}  // namespace descriptor_io
