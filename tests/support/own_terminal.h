// A pseudo-terminal that a test opens for itself (POSIX): its second end is a character
// device that no other program uses, so that a test of how character devices are treated
// needs no device of the system's.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

namespace testing_support {

class OwnTerminal {
public:
    OwnTerminal() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        const char* name = master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0
                               ? ::ptsname(master_)
                               : nullptr;
        if (name == nullptr) {
            if (master_ >= 0) ::close(master_);
            throw std::runtime_error("cannot open a pseudo-terminal");
        }
        name_ = name;
    }
    ~OwnTerminal() { ::close(master_); }
    OwnTerminal(const OwnTerminal&) = delete;
    OwnTerminal& operator=(const OwnTerminal&) = delete;

    // The name of the character device, e.g. /dev/pts/3; held open here until the end.
    const std::string& DeviceName() const { return name_; }

private:
    int master_ = -1;
    std::string name_;
};

}  // namespace testing_support
