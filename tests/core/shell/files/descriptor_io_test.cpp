// Writing a pipe, FIFO or terminal: everything once a reader reads; and, whether the descriptor
// blocks or not, a stop ends a write whose reader does not read with the bytes written so far a
// prefix of the data: a blocking descriptor is written in pieces that never wait for room once
// poll found some, and the stop is asked again whenever no room came. The pipe buffer that a
// run asks for: a pipe grown to it from either end where the system allows it, and never made
// smaller; a FIFO grown too; a regular file left alone. POSIX.
#include "shell/files/descriptor_io.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "support/test_support.h"

namespace {

using namespace std::chrono_literals;
using testing_support::TempDir;

std::string Data(std::size_t size) {
    std::string data(size, '\0');
    for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<char>(i * 31 + i / 4099);
    return data;
}

// A pipe of the test's own, both ends closed at the end.
struct Pipe {
    int ends[2] = {-1, -1};
    Pipe() { EXPECT_EQ(::pipe(ends), 0); }
    ~Pipe() {
        for (int fd : ends) {
            if (fd >= 0) ::close(fd);
        }
    }
    // What the pipe holds now, without waiting.
    std::string Drain() const {
        ::fcntl(ends[0], F_SETFL, ::fcntl(ends[0], F_GETFL) | O_NONBLOCK);
        std::string got;
        char buffer[65536];
        for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;) got.append(buffer, n);
        return got;
    }
};

TEST(DescriptorIo, AWriteThatNoReaderTakesEndsWithAStopAndAPrefixWritten) {
    const std::string data = Data(1 << 20);  // far more than a pipe holds
    for (const bool nonblocking : {false, true}) {
        for (const bool stop_first : {true, false}) {
            SCOPED_TRACE(std::string(nonblocking ? "nonblocking" : "blocking") +
                         (stop_first ? ", stop before" : ", stop while it waits"));
            Pipe pipe;
            if (nonblocking) {
                ::fcntl(pipe.ends[1], F_SETFL, ::fcntl(pipe.ends[1], F_GETFL) | O_NONBLOCK);
            }
            StopRequest stop;
            if (stop_first) stop.Request(15);
            std::future<bool> interrupted = std::async(std::launch::async, [&] {
                try {
                    descriptor_io::WriteToStream(pipe.ends[1], data.data(), data.size(), &stop,
                                                 nonblocking);
                } catch (const RunInterrupted&) {
                    return true;
                }
                return false;
            });
            if (!stop_first) {
                std::this_thread::sleep_for(200ms);
                stop.Request(15);
            }
            if (interrupted.wait_for(30s) != std::future_status::ready) {
                // A write that waits for ever for room: read everything so that it ends.
                std::thread reader([&] {
                    while (interrupted.wait_for(10ms) != std::future_status::ready) pipe.Drain();
                });
                reader.join();
                ADD_FAILURE() << "the write did not end at the stop";
                continue;
            }
            EXPECT_TRUE(interrupted.get());
            const std::string held = pipe.Drain();
            EXPECT_GT(held.size(), 0u);
            EXPECT_LT(held.size(), data.size());
            EXPECT_TRUE(held == data.substr(0, held.size())) << "not a prefix of the data";
        }
    }
}

TEST(DescriptorIo, AReaderThatReadsTakesEverything) {
    const std::string data = Data(1 << 20);
    for (const bool nonblocking : {false, true}) {
        Pipe pipe;
        if (nonblocking) {
            ::fcntl(pipe.ends[1], F_SETFL, ::fcntl(pipe.ends[1], F_GETFL) | O_NONBLOCK);
        }
        std::string got;
        std::thread reader([&] {
            char buffer[3000];
            for (ssize_t n; (n = ::read(pipe.ends[0], buffer, sizeof buffer)) > 0;) {
                got.append(buffer, n);
            }
        });
        StopRequest stop;
        EXPECT_EQ(descriptor_io::WriteToStream(pipe.ends[1], data.data(), data.size(), &stop,
                                               nonblocking),
                  0);
        ::close(pipe.ends[1]);
        pipe.ends[1] = -1;
        reader.join();
        EXPECT_TRUE(got == data) << (nonblocking ? "nonblocking" : "blocking");
    }
}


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
