/*
 * Runs PosixFileLayer against real files in temporary folders, from opening a source to the bytes
 * found on disk. A source is opened with a block size, which decides both its block count and how
 * much each read takes. A text file is created with the source passed along and collects its text
 * in a buffer, so a failure to write can show up later than the call that supplied the text.
 * Failures arrive as IoError, whose code, operation and file name are checked one by one.
 */
#include "shell/files/posix_file_layer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "support/test_support.h"

namespace {

using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

TEST(PosixFileLayer, CountsBlocksOfSourcesOfFourGibibytesAndMore) {
    TempDir dir;
    const std::string name = dir / "big.s12";
    // Three blocks and 17 bytes beyond 5 GiB: 2621440 + 3 blocks of 2048, the 17 bytes not
    // counted. A size cut to 32 bits would lose 4 GiB and give 524291.
    const std::uint64_t size = (std::uint64_t{5} << 30) + 2048 * 3 + 17;  // sparse: no disk used
    WriteFile(name, "");
    ASSERT_EQ(::truncate(name.c_str(), static_cast<off_t>(size)), 0);
    PosixFileLayer files;
    auto source = files.OpenBlockFile(name, 2048);
    EXPECT_EQ(source->BlockCount(), size / 2048);
    auto meters = files.OpenBlockFile(name, 1600);
    EXPECT_EQ(meters->BlockCount(), size / 1600);
    EXPECT_GT(size / 2048, std::uint64_t{UINT32_MAX} / 2048);
}

TEST(PosixFileLayer, ReadsWholeBlocksAndCallsAShortOneAnError) {
    TempDir dir;
    const std::string name = dir / "in.s12";
    // Ten bytes in blocks of four: two whole blocks, then two bytes that must not pass for a
    // third.
    WriteFile(name, std::string(4, 'a') + std::string(4, 'b') + "cc");
    PosixFileLayer files;
    auto source = files.OpenBlockFile(name, 4);
    std::vector<std::uint8_t> block(4);
    source->ReadBlock(block.data());
    EXPECT_EQ(std::string(block.begin(), block.end()), "aaaa");
    source->ReadBlock(block.data());
    EXPECT_EQ(std::string(block.begin(), block.end()), "bbbb");
    try {
        source->ReadBlock(block.data());
        FAIL() << "a block cut short was read";
    } catch (const IoError& error) {
        EXPECT_EQ(error.Operation(), "read");
        EXPECT_EQ(error.File(), name);
    }
    source->Close();
}

TEST(PosixFileLayer, ErrorsCarryTheCodeTheOperationAndTheFile) {
    TempDir dir;
    PosixFileLayer files;
    WriteFile(dir / "in.s12", "x");
    // The source's content plays no part in the cases; it is open because CreateTextFile takes it
    // as an argument.
    auto source = files.OpenBlockFile(dir / "in.s12", 2048);
    struct Case {
        const char* name;
        std::function<void()> call;
        int code;
        const char* operation;
        std::string file;
    };
    const Case cases[] = {
        {"open a missing file", [&] { files.OpenBlockFile(dir / "none", 2048); }, ENOENT, "open",
         dir / "none"},
        {"create in a missing folder", [&] { files.CreateTextFile(dir / "none/out.txt", *source); },
         ENOENT, "create", dir / "none/out.txt"},
        {"create a folder", [&] { files.CreateTextFile(dir.Path(), *source); }, EISDIR, "create",
         dir.Path()},
        {"write to a full device",
         [&] {
             // /dev/full can be opened, but each write to it fails with ENOSPC. Close belongs to
             // the case because the buffered line may not reach the device before it.
             auto out = files.CreateTextFile("/dev/full", *source);
             out->WriteLine("x");
             out->Close();
         },
         ENOSPC, "write", "/dev/full"},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.name << ": no error";
        } catch (const IoError& error) {
            EXPECT_EQ(error.code(), ErrnoCode(c.code)) << c.name;
            EXPECT_EQ(error.Operation(), c.operation) << c.name;
            EXPECT_EQ(error.File(), c.file) << c.name;
            // The message itself must name the file as well, for callers that show nothing but
            // what().
            EXPECT_NE(std::string(error.what()).find(c.file), std::string::npos) << c.name;
        }
    }
}

TEST(PosixFileLayer, TextFileReleasedWithoutCloseKeepsWhatWasWritten) {
    TempDir dir;
    PosixFileLayer files;
    WriteFile(dir / "in.s12", "x");
    auto source = files.OpenBlockFile(dir / "in.s12", 2048);
    auto out = files.CreateTextFile(dir / "out.txt", *source);
    out->WriteLine("one");
    out->WriteText("two");
    EXPECT_EQ(ReadFile(dir / "out.txt"), "");  // nothing written before the buffer goes out
    // Destroying the writer has to send out the rest of its buffer. WriteText adds no line end, so
    // the file ends right after "two".
    out.reset();
    EXPECT_EQ(ReadFile(dir / "out.txt"), "one\r\ntwo");
}

TEST(PosixFileLayer, FullPathResolvesDotsAgainstTheCurrentFolder) {
    PosixFileLayer files;
    const std::string cwd = std::filesystem::current_path().string();
    // The dots are resolved in the text of the path: /a/b need not exist for the answer.
    EXPECT_EQ(files.FullPath("/a/./b/../c.s12"), "/a/c.s12");
    EXPECT_EQ(files.FullPath("x/../y.s12"), cwd + "/y.s12");
    EXPECT_FALSE(files.DirectoryExists(""));
    EXPECT_TRUE(files.DirectoryExists("/"));
}

}  // namespace
