// UTF-8 names as paths of the standard library's file functions and back: Cyrillic letters and
// box-drawing characters survive the way there and back and name the same file. On both systems
// (on Windows the path is wide, and a name that is not UTF-8 is none).
#include "shell/files/utf8_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/test_support.h"

namespace {

TEST(Utf8Path, NamesGoThereAndBackAndOpenTheirFile) {
    testing_support::TempDir dir;
    const std::string name = dir / "\xD0\x9C\xD0\xB0\xD1\x80\xD1\x82 \xE2\x94\x82 A0001.s12";
    const std::optional<std::filesystem::path> path = PathOfUtf8(name);
    ASSERT_TRUE(path);
    EXPECT_EQ(Utf8OfPath(*path), name);
    std::ofstream(*path) << "x";
    EXPECT_TRUE(std::filesystem::exists(*path));
    bool found = false;
    for (const auto& entry : std::filesystem::directory_iterator(*PathOfUtf8(dir.Path()))) {
        found = found || Utf8OfPath(entry.path().filename()) ==
                             "\xD0\x9C\xD0\xB0\xD1\x80\xD1\x82 \xE2\x94\x82 A0001.s12";
    }
    EXPECT_TRUE(found);
#if defined(_WIN32)
    EXPECT_FALSE(PathOfUtf8("\xFF.s12"));
#endif
}

}  // namespace
