// The program's arguments: its own name left out, each argument as it came (on POSIX its bytes,
// whatever they are). The Windows side (the wide command line, the console) is checked by the
// console tests under Wine.
#include "shell/process/utf8_process.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

#if !defined(_WIN32)
TEST(Utf8Process, TheArgumentsAreArgvWithoutTheProgramsName) {
    std::string program = "s12conv", a = "800", b = "\xFF\x1B[2J.s12", empty;
    char* argv[] = {program.data(), a.data(), b.data(), empty.data(), nullptr};
    EXPECT_EQ(ProgramArguments(4, argv), (std::vector<std::string>{"800", b, ""}));
    EXPECT_TRUE(ProgramArguments(1, argv).empty());
}
#endif

}  // namespace
