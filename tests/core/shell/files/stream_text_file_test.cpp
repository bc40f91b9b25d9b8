// A destination on a descriptor the process was given: a file behind it is written and flushed,
// the descriptor never closed; a pipe whose reader has gone is a failure that says so. POSIX.
#include "shell/files/stream_text_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "support/test_support.h"

namespace {

TEST(StreamTextFile, AFileBehindTheDescriptorIsWrittenAndTheDescriptorStaysOpen) {
    testing_support::TempDir dir;
    const int fd = ::open((dir / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    {
        StreamTextFile file(fd, "standard output");
        file.WriteLine("a");
        file.WriteThrough("b\r\n");
        file.WriteText("c");
        file.Close();
    }
    EXPECT_EQ(::write(fd, "d", 1), 1) << "the descriptor is the process's: left open";
    ::close(fd);
    EXPECT_EQ(testing_support::ReadFile(dir / "out.txt"), "a\r\nb\r\ncd");
}

TEST(StreamTextFile, APipeWithoutAReaderIsAFailureThatSaysSo) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    try {
        StreamTextFile file(ends[1], "standard output");
        file.WriteLine("a");
        file.Close();
        ADD_FAILURE() << "nothing thrown";
    } catch (const IoError& error) {
        EXPECT_EQ(error.File(), "standard output");
        EXPECT_EQ(error.Operation(), "write");
        EXPECT_EQ(error.Reason(), "Broken pipe: the program reading it has ended");
    }
    std::signal(SIGPIPE, previous);
    ::close(ends[1]);
}

}  // namespace
