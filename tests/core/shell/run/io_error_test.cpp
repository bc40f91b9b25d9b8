// The file layer's one error: the operation, the file and the reason, the system's text of the
// code unless the layer knows better, and the message made of them.
#include "shell/run/io_error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace {

TEST(IoError, TheMessageNamesTheOperationTheFileAndTheReason) {
    const IoError read(ErrnoCode(EIO), "read", "/data/a.s12");
    EXPECT_EQ(read.Operation(), "read");
    EXPECT_EQ(read.File(), "/data/a.s12");
    EXPECT_EQ(read.Reason(), std::generic_category().message(EIO));
    EXPECT_EQ(read.code(), ErrnoCode(EIO));
    EXPECT_EQ(std::string(read.what()),
              "cannot read \"/data/a.s12\": " + std::generic_category().message(EIO));
    // A check of a name has no operation; a reason of the layer's own replaces the system's.
    const IoError check(ErrnoCode(EINVAL), "", "x.s12", "has the extension of a charging file");
    EXPECT_EQ(check.Reason(), "has the extension of a charging file");
    EXPECT_EQ(std::string(check.what()), "\"x.s12\": has the extension of a charging file");
}

}  // namespace
