// The few descriptor calls that the standard streams need, on POSIX and on Windows (the C
// run-time's descriptors there).
#pragma once

#include <cstddef>
#include <cstdint>

#include "shell/run/file_layer.h"

namespace descriptor_io {

// Reads at most `size` bytes: the count, 0 at the end, or -1 with errno set.
std::ptrdiff_t Read(int fd, void* to, std::size_t size);
// Writes at most `size` bytes: the count, or -1 with errno set.
std::ptrdiff_t Write(int fd, const void* data, std::size_t size);
// Waits up to `milliseconds` for input on `fd`: true when a read will not block (also at the
// end or on an error). Where the system cannot wait on any descriptor, true at once.
bool WaitForInput(int fd, int milliseconds);
// The file behind the descriptor, and whether it is a regular file; false when unknown.
bool IdentityOf(int fd, FileIdentity& identity, bool& regular);
// Bytes pass unchanged (Windows: binary mode); does nothing on POSIX.
void UseBinaryMode(int fd);

}  // namespace descriptor_io
