// The few descriptor calls that the standard streams need, on POSIX and on Windows (the C
// run-time's descriptors there).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "shell/run/file_layer.h"
#include "shell/run/stop_request.h"

namespace descriptor_io {

// Reads at most `size` bytes: the count, 0 at the end, or -1 with errno set.
std::ptrdiff_t Read(int fd, void* to, std::size_t size);
// Writes at most `size` bytes: the count, or -1 with errno set.
std::ptrdiff_t Write(int fd, const void* data, std::size_t size);
// Waits up to `milliseconds` for input on `fd`: true when a read will not block (also at the
// end or on an error). Where the system cannot wait on any descriptor, true at once.
bool WaitForInput(int fd, int milliseconds);
// Writes all `size` bytes, again after a write that a signal cut short: 0, or the errno of the
// write that failed.
int WriteAll(int fd, const char* data, std::size_t size);

// How often a write that waits for room asks whether a stop was requested.
inline constexpr int kStopCheckMilliseconds = 100;

// Writes all `size` bytes to `fd`, a descriptor that is not a regular file (a pipe, FIFO,
// terminal or device), so that no write holds the thread for long: it waits for room in slices
// of kStopCheckMilliseconds and writes at most PIPE_BUF bytes once there is room. The wait ends
// with RunInterrupted, after the bytes written so far (a prefix of `data`), when `stop` is
// requested, or was requested before, and no room has come within a slice: a reader that reads
// takes the rest, one that does not holds the run no longer than a slice. Returns 0 when all
// was written, otherwise the errno of the failed write. On Windows: writes as Write does.
// With `nonblocking` (a descriptor in O_NONBLOCK mode, OwnNonBlockingDescription) every write
// offers all that is left and takes what fits, so pieces are as large as the room allows.
int WriteToStream(int fd, const char* data, std::size_t size, const StopRequest* stop,
                  bool nonblocking = false);

// The pipe buffer that GrowPipe asks for: a run's chunk and more, so that the program on the
// other end need not wait for each read or write of ours.
inline constexpr int kPipeBytes = 1024 * 1024;
// Gives the pipe or FIFO behind `fd` a buffer of kPipeBytes where it has less and the system
// allows it (F_SETPIPE_SZ on Linux, within its pipe-max-size); anything else, and a refusal,
// leaves it as it is. Does nothing on Windows, whose pipes keep the size they were made with.
void GrowPipe(int fd);

// A descriptor of its own, in O_NONBLOCK mode, for the pipe, FIFO or terminal behind `fd`,
// whose open file description the process may share with others (standard output), where
// that mode must not be set; -1 where the system gives none (a socket, no /proc).
int OwnNonBlockingDescription(int fd);
// Closes a descriptor that the program opened itself.
void Close(int fd);

// Flushes the data written to `fd`, a regular (disk) file, to the disk (fdatasync;
// FlushFileBuffers): 0, or the errno of the failure. A file that cannot be flushed at all has
// nothing to flush: 0.
int FlushToDisk(int fd);

// The file behind the descriptor, and whether it is a regular file; false when unknown.
bool IdentityOf(int fd, FileIdentity& identity, bool& regular);
// Bytes pass unchanged (Windows: binary mode); does nothing on POSIX.
void UseBinaryMode(int fd);

// Whether `fd` is a Windows console's screen: a character device whose console mode can be
// read (not the null device, a pipe or a file). False on POSIX, where a terminal takes bytes.
bool IsConsole(int fd);
// How the bytes of a text are read as characters: the boxed tables' code page 866, or UTF-8
// (the CSV, the tables with --encoding=UTF-8).
enum class TextEncoding { kCodePage866, kUtf8 };

// Writes `size` bytes of text in `encoding` to the console behind `fd` as the characters they
// stand for (WriteConsoleW), so that the console shows the box drawing and the Cyrillic letters
// whatever its code page: 0, or an errno value when a write failed. A UTF-8 sequence cut short
// at the end of the bytes is kept in `pending` and written with the next ones.
// On POSIX: writes the bytes as WriteAll does.
int WriteToConsole(int fd, const char* data, std::size_t size, TextEncoding encoding,
                   std::string& pending);

}  // namespace descriptor_io
