// Device nodes of the test's own (Linux), made in the test's folder, so that a test of how
// devices are treated names no device of the system's and writes into no shared file: the
// null device (the numbers Linux gives it), and a block device whose numbers no driver serves
// (a major number kept for local use), which any open refuses. Making a node needs the right
// to make devices (root); where that is missing, Made() is false and the test skips that part.
#pragma once

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <string>
#include <utility>

namespace testing_support {

class OwnDeviceNode {
public:
    static OwnDeviceNode Null(std::string name) {
        return OwnDeviceNode(std::move(name), S_IFCHR, makedev(1, 3));
    }
    static OwnDeviceNode UnservedBlock(std::string name) {
        return OwnDeviceNode(std::move(name), S_IFBLK, makedev(240, 0));
    }

    bool Made() const { return made_; }
    const std::string& Name() const { return name_; }

private:
    OwnDeviceNode(std::string name, mode_t type, dev_t number) : name_(std::move(name)) {
        made_ = ::mknod(name_.c_str(), type | 0666, number) == 0;
    }

    std::string name_;
    bool made_ = false;
};

}  // namespace testing_support
