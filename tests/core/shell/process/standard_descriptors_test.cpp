// A process's start-up: the standard descriptors it was started without opened on the null
// device and remembered, and the signals of a failed write (SIGPIPE, SIGXFSZ) ignored, each in
// a child process of its own.
#include "shell/process/standard_descriptors.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "support/test_support.h"

namespace {

using testing_support::TempDir;

// In a child started without some of descriptors 0 to 2: afterwards each of them is open on
// the null device (0 for reading, 1 and 2 for writing) and an open one is left as it was. The
// null device is the file that /dev/null names as the child looks, whatever others do to it.
TEST(StandardDescriptors, ClosedOnesAreOpenedOnTheNullDevice) {
    for (const int kept : {-1, 0, 1, 2}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int kept_copy = -1;
            if (kept >= 0) kept_copy = ::fcntl(kept, F_DUPFD, 10);
            for (int fd = 0; fd <= 2; ++fd) ::close(fd);
            if (kept >= 0 && ::dup2(kept_copy, kept) != kept) ::_exit(10);
            OpenClosedStandardDescriptors();
            struct stat null_device {};
            if (::stat("/dev/null", &null_device) != 0) ::_exit(11);
            for (int fd = 0; fd <= 2; ++fd) {
                struct stat info {};
                if (::fstat(fd, &info) != 0) ::_exit(20 + fd);
                if (StandardDescriptorWasClosed(fd) != (fd != kept)) ::_exit(70 + fd);
                if (fd == kept) {
                    struct stat original {};
                    ::fstat(kept_copy, &original);
                    if (info.st_ino != original.st_ino) ::_exit(30 + fd);
                    continue;
                }
                if (info.st_dev != null_device.st_dev || info.st_ino != null_device.st_ino) {
                    ::_exit(40 + fd);
                }
                const int mode = ::fcntl(fd, F_GETFL) & O_ACCMODE;
                if (mode != (fd == 0 ? O_RDONLY : O_WRONLY)) ::_exit(50 + fd);
            }
            // The next file the program opens lies above them.
            if (::open("/dev/null", O_RDONLY) <= 2) ::_exit(60);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "kept " << kept;
    }
}

// A write into a pipe that nobody reads any more fails with EPIPE; the program goes on.
TEST(StandardDescriptors, BrokenPipesAreErrorsNotTheEnd) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        IgnoreBrokenPipes();
        int ends[2];
        if (::pipe(ends) != 0) ::_exit(10);
        ::close(ends[0]);
        const ssize_t written = ::write(ends[1], "x", 1);
        ::_exit(written == -1 && errno == EPIPE ? 0 : 20);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A write past the process's file-size limit fails with EFBIG; the program goes on.
TEST(StandardDescriptors, AWritePastTheFileSizeLimitIsAnErrorNotTheEnd) {
    TempDir dir;
    const std::string name = dir / "limited.txt";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        IgnoreFileSizeLimitSignal();
        const rlimit limit{1000, 1000};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(10);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0) ::_exit(11);
        const std::string bytes(1500, 'x');
        if (::write(fd, bytes.data(), bytes.size()) != 1000) ::_exit(20);
        const ssize_t written = ::write(fd, bytes.data(), 500);
        ::_exit(written == -1 && errno == EFBIG ? 0 : 30);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
