// s12conv signalled while its writes wait for a reader that does not read (a pipe or a FIFO
// held open): the first SIGINT, SIGTERM or SIGHUP ends the run at once, on one thread and on
// two, with 128 + the signal, and the reader finds a prefix of the whole table, no byte twice
// and none left out.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"
#include "support/program_runner.h"
#include "support/test_support.h"

namespace {

using testing_support::ChildProcess;
using testing_support::ChildSettings;
using testing_support::ProgramResult;
using testing_support::ReadFile;
using testing_support::RunProgram;
using testing_support::TempDir;
using namespace std::chrono_literals;

// The reading end of a pipe or FIFO that the test holds open without reading until the end.
class IdleReader {
public:
    explicit IdleReader(int fd) : fd_(fd) { ::fcntl(fd_, F_SETFL, O_NONBLOCK); }
    ~IdleReader() { ::close(fd_); }
    IdleReader(const IdleReader&) = delete;
    IdleReader& operator=(const IdleReader&) = delete;

    // Waits until the pipe holds all it can take less one atomic write, which a writer that
    // had more to write has blocked at (true), or until `timeout` has passed (false).
    bool WaitUntilFull(std::chrono::milliseconds timeout) const {
        const int capacity = ::fcntl(fd_, F_GETPIPE_SZ);
        const auto end = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            int held = 0;
            if (::ioctl(fd_, FIONREAD, &held) == 0 && held > capacity - PIPE_BUF) return true;
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(5ms);
        }
    }
    // Reads and drops `bytes` bytes as they come, for at most `timeout`; then reads no more.
    void Take(std::size_t bytes, std::chrono::milliseconds timeout) const {
        const auto end = std::chrono::steady_clock::now() + timeout;
        char piece[65536];
        while (bytes > 0 && std::chrono::steady_clock::now() < end) {
            const ssize_t got = ::read(fd_, piece, std::min(sizeof piece, bytes));
            if (got > 0) {
                bytes -= static_cast<std::size_t>(got);
            } else {
                std::this_thread::sleep_for(5ms);
            }
        }
    }
    // Everything the pipe holds, once its writers have gone.
    std::string ReadAll() const {
        std::string bytes;
        char piece[65536];
        for (ssize_t got; (got = ::read(fd_, piece, sizeof piece)) > 0;) bytes.append(piece, got);
        return bytes;
    }

private:
    int fd_;
};

std::string Generate(const TempDir& dir, int blocks) {
    const std::string name = dir / ("in-" + std::to_string(blocks) + ".s12");
    const ProgramResult made =
        RunProgram(S12GEN_PATH, {"800", name, "--blocks", std::to_string(blocks), "--seed", "7"});
    EXPECT_EQ(made.exit_status, 0) << made.err;
    return name;
}

TEST(S12convBlockedWrite, ASignalEndsAWriteThatWaitsForItsReader) {
    TempDir dir;
    struct Source {
        const char* path;
        std::string name;
        std::string table;
    };
    // Fewer blocks than two chunks, and many chunks.
    std::vector<Source> sources = {{"one thread", Generate(dir, 400), {}},
                                   {"two threads", Generate(dir, 3000), {}}};
    for (Source& source : sources) {
        ASSERT_EQ(
            RunProgram(S12CONV_PATH, {"-q", "800", source.name, dir / "whole.txt"}).exit_status, 0);
        source.table = ReadFile(dir / "whole.txt");
        ASSERT_GT(source.table.size(), 1000000u);
    }
    int round = 0;
    for (const Source& source : sources) {
        for (const bool fifo : {false, true}) {
            for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
                const std::string what = std::string(source.path) + (fifo ? ", FIFO" : ", pipe") +
                                         ", signal " + std::to_string(signal);
                ChildSettings settings;
                std::vector<std::string> arguments = {"800", source.name};
                int reading = -1, writing = -1;
                const std::string fifo_name = dir / ("out" + std::to_string(++round) + ".txt");
                if (fifo) {
                    ASSERT_EQ(::mkfifo(fifo_name.c_str(), 0600), 0);
                    reading = ::open(fifo_name.c_str(), O_RDONLY | O_NONBLOCK);
                    arguments.push_back(fifo_name);  // a FIFO by name
                } else {
                    int ends[2];
                    ASSERT_EQ(::pipe(ends), 0);
                    reading = ends[0];
                    writing = ends[1];
                    settings.output_descriptor = writing;
                    arguments.push_back("-");  // standard output
                }
                ASSERT_GE(reading, 0);
                const IdleReader reader(reading);
                ChildProcess child(S12CONV_PATH, arguments, settings);
                if (writing >= 0) ::close(writing);
                ASSERT_TRUE(reader.WaitUntilFull(30s)) << what;
                child.Signal(signal);
                const auto signalled = std::chrono::steady_clock::now();
                const ProgramResult result = child.Wait(30s);
                const auto took = std::chrono::steady_clock::now() - signalled;
                EXPECT_FALSE(result.timed_out) << what;
                EXPECT_EQ(result.exit_status, 128 + signal) << what << ": " << result.err;
                EXPECT_EQ(result.err.rfind("s12conv: interrupted: ", 0), 0u)
                    << what << ": " << result.err;
                const std::string got = reader.ReadAll();
                EXPECT_GE(got.size(), 65536u - PIPE_BUF) << what;
                EXPECT_TRUE(source.table.compare(0, got.size(), got) == 0)
                    << what << ": not a prefix of the table";
                EXPECT_LT(got.size(), source.table.size()) << what;
                std::cout << what << ": ended "
                          << std::chrono::duration_cast<std::chrono::milliseconds>(took).count()
                          << " ms after the signal\n";
            }
        }
    }
}

// A batch's progress bar moves during a file: held at a FIFO that is not read, the run has
// converted part of its one large file, and the bar shows it, not 0 %, before the file ends.
TEST(S12convBlockedWrite, ABatchBarShowsTheFileInProgress) {
    TempDir dir;
    const std::string source = Generate(dir, 4000);
    ASSERT_EQ(::mkdir((dir / "out").c_str(), 0700), 0);
    const std::string fifo = dir / "out/in-4000.txt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const IdleReader reader(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK));
    ChildSettings settings;
    settings.error_terminal = true;
    settings.columns = 80;
    ChildProcess child(S12CONV_PATH, {"800", "-t", dir / "out", source}, settings);
    // The gauge counts the blocks written, a chunk at a time: the reader takes the first two
    // chunks' lines (about 1.7 MB) and then no more.
    std::thread taker([&reader] { reader.Take(2 * 1024 * 1024, 30s); });
    EXPECT_TRUE(child.WaitForError("s12conv: [#", 30s)) << child.Error();
    child.Signal(SIGTERM);
    const ProgramResult result = child.Wait(30s);
    taker.join();
    EXPECT_EQ(result.exit_status, 143) << result.err;
}

}  // namespace
