#include "support/held_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

namespace testing_support {

namespace {

// True when `pid` is a child of this test program.
bool OurChild(const std::string& pid) {
    std::ifstream status("/proc/" + pid + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("PPid:", 0) == 0) return std::stol(line.substr(5)) == ::getpid();
    }
    return false;
}

// True when /proc/locks lists a write lock taken with flock(2) by a child of this program on
// the file `info` describes.
bool FlockHeld(const struct stat& info) {
    std::ifstream locks("/proc/locks");
    const std::string inode = std::string(":").append(std::to_string(info.st_ino));
    for (std::string line; std::getline(locks, line);) {
        std::istringstream words(line);
        std::string number, kind, mode, access, pid, file;
        words >> number >> kind >> mode >> access >> pid >> file;
        if (kind == "FLOCK" && access == "WRITE" && file.size() > inode.size() &&
            file.compare(file.size() - inode.size(), inode.size(), inode) == 0 && OurChild(pid)) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool HeldByChild(const std::string& name, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        struct stat info {};
        if (::stat(name.c_str(), &info) == 0 && FlockHeld(info)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

}  // namespace testing_support
