// The standard streams as a run's files, through real pipes: standard input read as a stream
// (blocks as they come, the rest counted, a wait cut short by a stop request), standard output
// written and never cut, both pipes given the larger buffer, a reader that has gone, the
// source itself refused; and the stop signals.
#include "shell/files/standard_stream_layer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include "shell/files/descriptor_io.h"
#include "shell/files/file_layers.h"
#include "shell/files/stop_signals.h"
#include "shell/files/stream_text_file.h"
#include "shell/run/conversion_run.h"
#include "support/converter_cases.h"
#include "support/test_support.h"

namespace {

using testing_support::ConverterKind;
using testing_support::CorrectOutput;
using testing_support::kAllConverterKinds;
using testing_support::KindName;
using testing_support::MakeConverter;
using testing_support::ReadFile;
using testing_support::RecordingHost;
using testing_support::SampleSource;
using testing_support::TempDir;
using testing_support::WriteFile;

// Both ends of a pipe, closed when they go.
struct Pipe {
    int read = -1, write = -1;
    Pipe() { EXPECT_EQ(::pipe(&read), 0); }
    ~Pipe() {
        CloseRead();
        CloseWrite();
    }
    void CloseRead() {
        if (read >= 0) ::close(std::exchange(read, -1));
    }
    void CloseWrite() {
        if (write >= 0) ::close(std::exchange(write, -1));
    }
};

// Writes `bytes` in pieces of `piece` bytes, then closes the writing end.
void Feed(Pipe& pipe, const std::string& bytes, std::size_t piece) {
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        const std::string part = bytes.substr(at, piece);
        ASSERT_EQ(::write(pipe.write, part.data(), part.size()), static_cast<ssize_t>(part.size()));
    }
    pipe.CloseWrite();
}

std::string Drain(int fd) {
    std::string text;
    char buffer[65536];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
}

TEST(StandardStreams, StandardInputIsReadAsAStreamToItsEnd) {
    TempDir dir;
    struct Case {
        int blocks;
        std::size_t extra;
        std::size_t piece;  // the writer's pieces: smaller and larger than a block
    };
    for (ConverterKind kind : kAllConverterKinds) {
        for (const Case c :
             {Case{0, 0, 100}, Case{0, 1500, 7}, Case{3, 0, 1000}, Case{70, 1599, 65536 + 13}}) {
            const std::string source = SampleSource(kind, c.blocks, c.extra);
            Pipe pipe;
            std::thread writer(Feed, std::ref(pipe), source, c.piece);
            StandardStreamLayer files(HostFileLayer(), nullptr, pipe.read, -1);
            RecordingHost host;
            host.source = "-";
            host.dest = dir / "out.txt";
            host.table_layout = kind == ConverterKind::kMeterTable;
            auto converter = MakeConverter(kind);
            RunCounts counts;
            const RunOutcome outcome = RunConversion(host, *converter, files, &counts);
            writer.join();
            const std::string where = std::string(KindName(kind)) + ", " +
                                      std::to_string(c.blocks) + " blocks + " +
                                      std::to_string(c.extra);
            EXPECT_EQ(outcome, RunOutcome::kSucceeded) << where;
            EXPECT_EQ(ReadFile(host.dest), CorrectOutput(kind, source)) << where;
            EXPECT_EQ(counts.blocks, static_cast<std::uint64_t>(c.blocks)) << where;
            EXPECT_EQ(counts.bytes_after_last_block, c.extra) << where;
            EXPECT_EQ(counts.total_blocks, BlockFile::kUnknownBlockCount) << where;
            EXPECT_EQ(host.events.front(),
                      "gauge max " + std::to_string(BlockFile::kUnknownBlockCount))
                << where;
        }
    }
}

TEST(StandardStreams, AStopRequestEndsAWaitForInput) {
    TempDir dir;
    Pipe pipe;
    const std::string two_blocks = SampleSource(ConverterKind::kCalls, 2, 100);
    ASSERT_EQ(::write(pipe.write, two_blocks.data(), two_blocks.size()),
              static_cast<ssize_t>(two_blocks.size()));
    StopRequest stop;
    StandardStreamLayer files(HostFileLayer(), &stop, pipe.read, -1);
    RecordingHost host;
    host.source = "-";
    host.dest = dir / "out.txt";
    // The writer stays: the run waits for more until the request comes.
    std::thread requester([&stop] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        stop.Request(SIGTERM);
    });
    auto converter = MakeConverter(ConverterKind::kCalls);
    RunCounts counts;
    EXPECT_EQ(RunConversion(host, *converter, files, &counts), RunOutcome::kInterrupted);
    requester.join();
    EXPECT_EQ(counts.blocks, 2u);
    EXPECT_TRUE(host.Messages().empty());
    EXPECT_EQ(ReadFile(host.dest), CorrectOutput(ConverterKind::kCalls, two_blocks, false));
}

TEST(StandardStreams, StandardOutputIsWrittenAndNeverCut) {
    TempDir dir;
    const std::string source = SampleSource(ConverterKind::kMeterTable, 300, 5);
    WriteFile(dir / "in.s12", source);
    // Through a pipe, read as it comes.
    {
        Pipe pipe;
        std::string read;
        std::thread reader([&] { read = Drain(pipe.read); });
        StandardStreamLayer files(HostFileLayer(), nullptr, -1, pipe.write);
        RecordingHost host;
        host.source = dir / "in.s12";
        host.dest = "-";
        host.table_layout = true;
        auto converter = MakeConverter(ConverterKind::kMeterTable);
        EXPECT_EQ(RunConversion(host, *converter, files), RunOutcome::kSucceeded);
        pipe.CloseWrite();
        reader.join();
        EXPECT_EQ(read, CorrectOutput(ConverterKind::kMeterTable, source));
    }
    // Into a file opened for appending (">>"): what it held stays.
    {
        WriteFile(dir / "log.txt", "before\n");
        const int fd = ::open((dir / "log.txt").c_str(), O_WRONLY | O_APPEND);
        ASSERT_GE(fd, 0);
        StandardStreamLayer files(HostFileLayer(), nullptr, -1, fd);
        RecordingHost host;
        host.source = dir / "in.s12";
        host.dest = "-";
        auto converter = MakeConverter(ConverterKind::kMeterColumn);
        EXPECT_EQ(RunConversion(host, *converter, files), RunOutcome::kSucceeded);
        ::close(fd);
        EXPECT_EQ(ReadFile(dir / "log.txt"),
                  "before\n" + CorrectOutput(ConverterKind::kMeterColumn, source));
    }
}

// Both pipes of a run, standard input and standard output, get the larger buffer (where the
// system allows it), so that the programs on their other ends wait less for the run.
TEST(StandardStreams, ARunGivesItsPipesTheLargerBuffer) {
    Pipe probe;
    if (::fcntl(probe.read, F_SETPIPE_SZ, descriptor_io::kPipeBytes) < descriptor_io::kPipeBytes) {
        GTEST_SKIP() << "the system keeps its pipes smaller";
    }
    Pipe in, out;
    const std::string source = SampleSource(ConverterKind::kCalls, 3, 1);
    std::thread writer(Feed, std::ref(in), source, 1000);
    std::string read;
    std::thread reader([&] { read = Drain(out.read); });
    StandardStreamLayer files(HostFileLayer(), nullptr, in.read, out.write);
    RecordingHost host;
    host.source = "-";
    host.dest = "-";
    auto converter = MakeConverter(ConverterKind::kCalls);
    EXPECT_EQ(RunConversion(host, *converter, files), RunOutcome::kSucceeded);
    writer.join();
    EXPECT_EQ(::fcntl(in.read, F_GETPIPE_SZ), descriptor_io::kPipeBytes);
    EXPECT_EQ(::fcntl(out.write, F_GETPIPE_SZ), descriptor_io::kPipeBytes);
    out.CloseWrite();
    reader.join();
    EXPECT_EQ(read, CorrectOutput(ConverterKind::kCalls, source));
}

TEST(StandardStreams, AReaderThatHasGoneIsABrokenPipe) {
    const auto previous = std::signal(SIGPIPE, SIG_IGN);  // as s12conv does
    Pipe pipe;
    pipe.CloseRead();
    StreamTextFile file(pipe.write, "standard output");
    file.WriteLine("text");
    try {
        file.Close();
        ADD_FAILURE() << "no error";
    } catch (const IoError& error) {
        EXPECT_EQ(error.code(), ErrnoCode(EPIPE));
        EXPECT_EQ(error.File(), "standard output");
        EXPECT_EQ(error.Reason(), "Broken pipe: the program reading it has ended");
    }
    std::signal(SIGPIPE, previous);
}

TEST(StandardStreams, StandardOutputThatIsTheSourceIsRefused) {
    TempDir dir;
    const std::string source = SampleSource(ConverterKind::kCalls, 2);
    WriteFile(dir / "in.s12", source);
    for (const bool stream_source : {false, true}) {
        const int in = ::open((dir / "in.s12").c_str(), O_RDONLY);
        const int out = ::open((dir / "in.s12").c_str(), O_WRONLY | O_APPEND);
        ASSERT_GE(in, 0);
        ASSERT_GE(out, 0);
        StandardStreamLayer files(HostFileLayer(), nullptr, in, out);
        RecordingHost host;
        host.source = stream_source ? "-" : dir / "in.s12";
        host.dest = "-";
        auto converter = MakeConverter(ConverterKind::kCalls);
        EXPECT_EQ(RunConversion(host, *converter, files), RunOutcome::kDestNotCreated)
            << stream_source;
        ::close(in);
        ::close(out);
        EXPECT_EQ(ReadFile(dir / "in.s12"), source);
    }
}

// A stop request ends a write that waits for a reader that does not read: the write in hand
// and the close that follows end with RunInterrupted, and the pipe holds a prefix of what was
// written, whether the lines go out through the output buffer or a chunk at once.
TEST(StandardStreams, AStopRequestEndsAWriteThatWaitsForItsReader) {
    std::string text;
    for (int line = 0; text.size() < 3 * 1024 * 1024; ++line) {
        text += "line " + std::to_string(line) + "\r\n";
    }
    for (const bool through : {false, true}) {
        Pipe pipe;
        StopRequest stop;
        StreamTextFile file(pipe.write, "standard output");
        file.WatchStop(&stop);
        // Once the pipe is full, the writer waits: then the stop is requested. A writer that
        // still waits long after is freed by the reader's going away, and the test fails.
        std::atomic<bool> returned{false};
        std::thread requester([&] {
            const int capacity = ::fcntl(pipe.read, F_GETPIPE_SZ);
            for (int held = 0;
                 ::ioctl(pipe.read, FIONREAD, &held) == 0 && held <= capacity - PIPE_BUF;) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            stop.Request(SIGTERM);
            for (int waited = 0; waited < 6000 && !returned; ++waited) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            if (!returned) pipe.CloseRead();
        });
        bool interrupted = false;
        try {
            if (through) {
                file.WriteThrough(text);
            } else {
                file.WriteText(text);
            }
            file.Close();
        } catch (const RunInterrupted&) {
            interrupted = true;
        } catch (const IoError&) {
        }
        returned = true;
        requester.join();
        EXPECT_TRUE(interrupted) << through;
        EXPECT_NO_THROW(file.Close()) << "closed already";
        pipe.CloseWrite();
        const std::string got = Drain(pipe.read);
        EXPECT_GT(got.size(), 0u) << through;
        EXPECT_LT(got.size(), text.size()) << through;
        EXPECT_EQ(got, text.substr(0, got.size())) << through;
    }
}

}  // namespace
