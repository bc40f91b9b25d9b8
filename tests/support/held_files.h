// Whether a child process of the test holds a file with flock(2), learned from /proc/locks
// (Linux) rather than by trying a lock, which could make the program that is waited for find
// the file held. POSIX.
#pragma once

#include <chrono>
#include <string>

namespace testing_support {

// True once a child of this test program holds `name` with a write lock of flock(2); false
// after `limit`. Locks of other programs never count, even on a file of another file system
// with the same inode number.
bool HeldByChild(const std::string& name,
                 std::chrono::milliseconds limit = std::chrono::seconds(20));

}  // namespace testing_support
