// The Windows error codes as errors and texts, run on Windows or under Wine.
#if defined(_WIN32)

#include "shell/files/win32_error.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "shell/run/io_error.h"

namespace {

TEST(Win32ErrorTextTest, SystemTextWithoutItsLineEnd) {
    const std::string text = Win32Code(ERROR_FILE_NOT_FOUND).message();
    EXPECT_FALSE(text.empty());
    EXPECT_NE(text, "error 2");
    EXPECT_NE(text.back(), '\n');
    EXPECT_NE(text.back(), '.');
    EXPECT_EQ(Win32Code(0x1234567).message(), "error 19088743");
    const IoError error(Win32Code(ERROR_ACCESS_DENIED), "create", "C:\\OUT.TXT");
    EXPECT_EQ(error.code(), Win32Code(ERROR_ACCESS_DENIED));
    EXPECT_EQ(std::string(error.what()),
              "cannot create \"C:\\OUT.TXT\": " + Win32Code(ERROR_ACCESS_DENIED).message());
}

}  // namespace

#endif  // _WIN32
