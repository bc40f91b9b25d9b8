// Files that go by other names: a destination that is a link to a charging file or to a
// source, hard links, folders reached through links. The real s12conv compares what the names
// open, and refuses a clash before any file is opened for writing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "printed_messages.h"
#include "support/converter_cases.h"
#include "support/program_runner.h"
#include "support/test_support.h"

namespace {

using testing_support::ConverterKind;
using testing_support::ProgramResult;
using testing_support::ReadFile;
using testing_support::RunProgram;
using testing_support::TempDir;
using testing_support::WriteFile;

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

bool Exists(const std::string& name) {
    struct stat info {};
    return ::lstat(name.c_str(), &info) == 0;
}

// a.s12, b.s12 (one block each, different), folders out/, o2/ and sub/ with its link sublink.
class S12convIdentity : public ::testing::Test {
protected:
    void SetUp() override {
        a_ = testing_support::SampleSource(ConverterKind::kCalls, 1, 3);
        b_ = testing_support::SampleSource(ConverterKind::kCalls, 2, 5);
        WriteFile(dir_ / "a.s12", a_);
        WriteFile(dir_ / "b.s12", b_);
        for (const char* folder : {"out", "o2", "sub"}) {
            ASSERT_EQ(::mkdir((dir_ / folder).c_str(), 0755), 0) << folder;
        }
        ASSERT_EQ(::symlink("sub", (dir_ / "sublink").c_str()), 0);
    }

    ProgramResult Run(std::vector<std::string> arguments) {
        return RunProgram(S12CONV_PATH, arguments, dir_.Path());
    }

    TempDir dir_;
    std::string a_, b_;
};

TEST_F(S12convIdentity, ALinkToAChargingFileIsNoDestination) {
    ASSERT_EQ(::symlink("b.s12", (dir_ / "link.txt").c_str()), 0);
    ASSERT_EQ(::symlink("link.txt", (dir_ / "link2.txt").c_str()), 0);  // a chain of two
    ASSERT_EQ(::symlink("new.s12", (dir_ / "dangling.txt").c_str()), 0);
    for (const char* dest : {"link.txt", "link2.txt", "dangling.txt"}) {
        const ProgramResult result = Run({"800", "a.s12", dest});
        EXPECT_EQ(result.exit_status, 1) << dest << ": " << result.err;
        EXPECT_TRUE(Contains(result.err, printed::kDestWrong)) << result.err;
        EXPECT_TRUE(Contains(result.err, ": create: leads to the charging file ")) << result.err;
    }
    EXPECT_EQ(ReadFile(dir_ / "b.s12"), b_);
    EXPECT_FALSE(Exists(dir_ / "new.s12"));
    // In a batch the file fails alone, and the others are converted.
    ASSERT_EQ(::symlink("../b.s12", (dir_ / "out/a.txt").c_str()), 0);
    WriteFile(dir_ / "c.s12", a_);
    const ProgramResult batch = Run({"-q", "-j1", "800", "-t", "out", "a.s12", "c.s12"});
    EXPECT_EQ(batch.exit_status, 1) << batch.err;
    EXPECT_TRUE(Contains(batch.err, "leads to the charging file")) << batch.err;
    EXPECT_EQ(ReadFile(dir_ / "b.s12"), b_);
    EXPECT_EQ(ReadFile(dir_ / "out/c.txt"),
              testing_support::CorrectOutput(ConverterKind::kCalls, a_));
}

// Every clash is a usage error (exit 2), found before any destination is opened, so every
// file keeps its bytes and no destination is made.
TEST_F(S12convIdentity, ClashesUnderOtherNamesAreRefusedBeforeAnythingIsWritten) {
    WriteFile(dir_ / "sub/k.s12", a_);
    WriteFile(dir_ / "sub/k.txt", "a source that is text");
    WriteFile(dir_ / "o2/a.txt", "one file");
    ASSERT_EQ(::link((dir_ / "o2/a.txt").c_str(), (dir_ / "o2/b.txt").c_str()), 0);
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::string reason;     // part of standard error
        std::string hard_link;  // made to b.s12 before the run and removed after it
        std::string soft_link;  // made to ../b.s12 before the run and removed after it
    };
    const Case cases[] = {
        {"destination a link to another source",
         {"-j1", "800", "-t", "out", "a.s12", "b.s12"},
         "s12conv: a.s12 would be converted into " + (dir_ / "out/a.txt") +
             ", which is the source b.s12\n",
         "",
         "out/a.txt"},
        {"destination a hard link of another source",
         {"-j2", "800", "-t", "out", "a.s12", "b.s12"},
         "which is the source b.s12\n",
         "out/a.txt",
         ""},
        {"destination through a linked folder that is another source",
         {"800", "--each", "sublink/k.s12", "sub/k.txt"},
         "which is the source sub/k.txt\n",
         "",
         ""},
        {"two destinations that are hard links of each other",
         {"-j1", "800", "-t", "o2", "a.s12", "b.s12"},
         "s12conv: a.s12 and b.s12 would both be converted into " + (dir_ / "o2/b.txt") +
             ", the same file as " + (dir_ / "o2/a.txt") + "\n",
         "",
         ""},
        {"two new destinations, one through a linked folder",
         {"800", "--each", "sub/k.s12", "sublink/k.s12"},
         "would both be converted into",
         "",
         ""},
        {"single run into a hard link of its source",
         {"800", "b.s12", "hard.txt"},
         "s12conv: b.s12 would be converted into " + (dir_ / "hard.txt") +
             ", which is that source itself\n",
         "hard.txt",
         ""},
        {"single run into a link of its source through a linked folder",
         {"800", "sub/k.txt", "sublink/k.txt"},
         "which is that source itself",
         "",
         ""},
    };
    for (const Case& c : cases) {
        if (!c.hard_link.empty()) {
            ASSERT_EQ(::link((dir_ / "b.s12").c_str(), (dir_ / c.hard_link).c_str()), 0);
        }
        if (!c.soft_link.empty()) {
            ASSERT_EQ(::symlink("../b.s12", (dir_ / c.soft_link).c_str()), 0);
        }
        const ProgramResult result = Run(c.arguments);
        EXPECT_EQ(result.exit_status, 2) << c.name << ": " << result.err;
        EXPECT_TRUE(Contains(result.err, c.reason)) << c.name << ": " << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 2) << result.err;
        EXPECT_TRUE(Contains(result.err, "\nTry 's12conv --help' for more information.\n"))
            << c.name;
        EXPECT_EQ(ReadFile(dir_ / "b.s12"), b_) << c.name;
        EXPECT_EQ(ReadFile(dir_ / "a.s12"), a_) << c.name;
        EXPECT_EQ(ReadFile(dir_ / "sub/k.txt"), "a source that is text") << c.name;
        EXPECT_EQ(ReadFile(dir_ / "o2/a.txt"), "one file") << c.name;
        EXPECT_FALSE(Exists(dir_ / "sub/k.txt.txt")) << c.name;
        for (const std::string& made : {c.hard_link, c.soft_link}) {
            if (!made.empty()) ::unlink((dir_ / made).c_str());
        }
        EXPECT_FALSE(Exists(dir_ / "out/a.txt")) << c.name;
        EXPECT_FALSE(Exists(dir_ / "out/b.txt")) << c.name;
    }
}
}  // namespace
