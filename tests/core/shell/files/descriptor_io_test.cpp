// The pipe buffer that a run asks for: a pipe grown to it from either end where the system
// allows it, and never made smaller; a FIFO grown too; a regular file left alone.
#include "shell/files/descriptor_io.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "support/test_support.h"

namespace {

using testing_support::TempDir;

// Whether this process may give a pipe a buffer of `size` bytes: asked of a pipe of its own.
bool Allowed(int size) {
    int ends[2];
    if (::pipe(ends) != 0) return false;
    const bool allowed = ::fcntl(ends[0], F_SETPIPE_SZ, size) >= size;
    ::close(ends[0]);
    ::close(ends[1]);
    return allowed;
}

TEST(GrowPipe, APipeGetsTheLargerBufferFromEitherEndAndKeepsALargerOne) {
    for (const bool from_writer : {false, true}) {
        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        const int before = ::fcntl(ends[0], F_GETPIPE_SZ);
        descriptor_io::GrowPipe(ends[from_writer ? 1 : 0]);
        const int after = ::fcntl(ends[0], F_GETPIPE_SZ);
        if (Allowed(descriptor_io::kPipeBytes)) {
            EXPECT_EQ(after, descriptor_io::kPipeBytes) << "from the writer: " << from_writer;
        } else {
            EXPECT_EQ(after, before) << "a refusal leaves it";
        }
        ::close(ends[0]);
        ::close(ends[1]);
    }
    if (Allowed(2 * descriptor_io::kPipeBytes)) {
        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        ASSERT_EQ(::fcntl(ends[1], F_SETPIPE_SZ, 2 * descriptor_io::kPipeBytes),
                  2 * descriptor_io::kPipeBytes);
        descriptor_io::GrowPipe(ends[0]);
        EXPECT_EQ(::fcntl(ends[0], F_GETPIPE_SZ), 2 * descriptor_io::kPipeBytes);
        ::close(ends[0]);
        ::close(ends[1]);
    }
}

TEST(GrowPipe, AFifoIsGrownAndARegularFileLeftAlone) {
    if (!Allowed(descriptor_io::kPipeBytes)) GTEST_SKIP() << "no pipe may grow so far";
    TempDir dir;
    const std::string fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    descriptor_io::GrowPipe(reader);
    EXPECT_EQ(::fcntl(reader, F_GETPIPE_SZ), descriptor_io::kPipeBytes);
    ::close(reader);

    const std::string file = dir / "file";
    const int regular = ::open(file.c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(regular, 0);
    descriptor_io::GrowPipe(regular);
    struct stat info {};
    ASSERT_EQ(::fstat(regular, &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_size, 0);
    ::close(regular);
}

}  // namespace
