// Files that are not what a conversion expects, through the real s12conv: sources that are no
// regular files (refused without waiting for a writer), FIFOs as destinations, a destination
// that another s12conv holds, and a source cut while a run reads it. Every run has a time
// limit, so that a hang fails the test instead of holding it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "printed_messages.h"
#include "support/child_process.h"
#include "support/converter_cases.h"
#include "support/held_files.h"
#include "support/own_device_node.h"
#include "support/own_terminal.h"
#include "support/program_runner.h"
#include "support/test_support.h"

namespace {

using printed::kDestWrong;
using printed::kDone;
using printed::kFailed;
using printed::kSourceWrong;
using testing_support::ConverterKind;
using testing_support::HeldProgram;
using testing_support::ProgramResult;
using testing_support::ReadFile;
using testing_support::RunProgram;
using testing_support::TempDir;
using testing_support::WriteFile;

constexpr std::chrono::seconds kShortLimit{20};

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A descriptor closed at the end of the scope.
struct Descriptor {
    int fd;
    explicit Descriptor(int descriptor) : fd(descriptor) {}
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

bool HeldByAnother(const std::string& name) {
    return testing_support::HeldByChild(name, kShortLimit);
}

TEST(S12convFileKinds, SourceThatIsNoRegularFileIsRefusedWithoutWaiting) {
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((dir / "fed").c_str(), 0600), 0);
    // Both ends held here: s12conv finds a FIFO with a writer and bytes in it.
    const Descriptor fed(::open((dir / "fed").c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
    ASSERT_GE(fed.fd, 0);
    const std::string block(2048, '\xFF');
    ASSERT_EQ(::write(fed.fd, block.data(), block.size()), 2048);
    ASSERT_EQ(::mkdir((dir / "folder").c_str(), 0755), 0);
    const Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socket_name = dir / "socket";
    ASSERT_LT(socket_name.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socket_name.c_str());
    ASSERT_EQ(::bind(socket.fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    // Devices of this test's own: no device of the system's is named.
    const testing_support::OwnTerminal terminal;
    const auto block_device = testing_support::OwnDeviceNode::UnservedBlock(dir / "block");

    struct Case {
        std::string source;
        const char* kind;
        std::string input;  // standard input; empty: none (at its end at once)
    };
    std::vector<Case> cases = {
        {dir / "fifo", "is a FIFO", ""},
        {dir / "fed", "is a FIFO", ""},
        {terminal.DeviceName(), "is a character device", ""},
        {"/dev/stdin", "is a character device", terminal.DeviceName()},
        {dir / "folder", "is a folder", ""},
        {socket_name, "is a socket", ""},
    };
    if (block_device.Made()) cases.push_back({block_device.Name(), "is a block device", ""});
    for (const Case& c : cases) {
        testing_support::ChildSettings settings;
        settings.input_file = c.input;
        const ProgramResult result = testing_support::ChildProcess(
                                         S12CONV_PATH, {"800", c.source, dir / "out.txt"}, settings)
                                         .Wait(kShortLimit);
        EXPECT_FALSE(result.timed_out) << c.source;
        EXPECT_EQ(result.exit_status, 1) << c.source;
        EXPECT_EQ(result.err, kSourceWrong + "s12conv: " + c.source + ": " + c.kind + "\n")
            << c.source;
        EXPECT_FALSE(std::filesystem::exists(dir / "out.txt")) << c.source;
    }
}

TEST(S12convFileKinds, FifoAsTheDestinationIsWrittenOnlyWhenSomeoneReads) {
    TempDir dir;
    const std::string source = testing_support::SampleSource(ConverterKind::kCalls, 1);
    WriteFile(dir / "in.s12", source);
    const std::string fifo = dir / "out.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    const ProgramResult unread =
        RunProgram(S12CONV_PATH, {"800", "in.s12", "out.fifo"}, dir.Path(), kShortLimit);
    EXPECT_FALSE(unread.timed_out);
    EXPECT_EQ(unread.exit_status, 1);
    EXPECT_EQ(unread.err,
              kDestWrong + "s12conv: " + fifo + ": create: is a FIFO that no program reads\n");

    // With a reader the whole output goes through; it fits in the FIFO, read after the run.
    const Descriptor reader(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    ASSERT_GE(reader.fd, 0);
    const ProgramResult read =
        RunProgram(S12CONV_PATH, {"-q", "800", "in.s12", "out.fifo"}, dir.Path(), kShortLimit);
    EXPECT_FALSE(read.timed_out);
    EXPECT_EQ(read.exit_status, 0) << read.err;
    std::string received;
    char buffer[4096];
    for (ssize_t got; (got = ::read(reader.fd, buffer, sizeof buffer)) > 0;) {
        received.append(buffer, static_cast<std::size_t>(got));
    }
    EXPECT_TRUE(received == testing_support::CorrectOutput(ConverterKind::kCalls, source));
}

// A device as the destination is refused with the destination's message, under its own name or
// a link's, and nothing is made or written; the null device takes the whole run and keeps
// nothing, in a single run and in a batch.
TEST(S12convFileKinds, DevicesAsTheDestinationAreRefusedButTheNullDeviceDiscards) {
    TempDir dir;
    WriteFile(dir / "in.s12", testing_support::SampleSource(ConverterKind::kCalls, 2));
    // Devices of this test's own: a terminal, a block device and a null device; no device of
    // the system's is named or written.
    const testing_support::OwnTerminal terminal;
    const auto block = testing_support::OwnDeviceNode::UnservedBlock(dir / "block");
    const auto null_device = testing_support::OwnDeviceNode::Null(dir / "null");
    if (!null_device.Made()) GTEST_SKIP() << "no right to make device nodes";
    ASSERT_EQ(::symlink(terminal.DeviceName().c_str(), (dir / "full.txt").c_str()), 0);
    ASSERT_EQ(::symlink("null", (dir / "null.txt").c_str()), 0);
    struct Case {
        std::string dest;
        const char* kind;
    };
    std::vector<Case> cases = {
        {terminal.DeviceName(), "is a character device"},
        {dir / "full.txt", "is a character device"},
    };
    if (block.Made()) cases.push_back({block.Name(), "is a block device"});
    for (const Case& c : cases) {
        const ProgramResult result =
            RunProgram(S12CONV_PATH, {"800", "in.s12", c.dest}, dir.Path(), kShortLimit);
        EXPECT_EQ(result.exit_status, 1) << c.dest;
        EXPECT_EQ(result.err, kDestWrong + "s12conv: " + c.dest + ": create: " + c.kind + "\n")
            << c.dest;
    }
    for (const std::string& dest : {null_device.Name(), dir / "null.txt"}) {
        const ProgramResult result =
            RunProgram(S12CONV_PATH, {"800", "in.s12", dest}, dir.Path(), kShortLimit);
        EXPECT_EQ(result.exit_status, 0) << dest << ": " << result.err;
        EXPECT_TRUE(Contains(result.err, kDone)) << dest << ": " << result.err;
    }
    // A batch's destination beside its source, a link to a device.
    WriteFile(dir / "full.s12", testing_support::SampleSource(ConverterKind::kCalls, 1));
    WriteFile(dir / "null.s12", testing_support::SampleSource(ConverterKind::kCalls, 1));
    const ProgramResult batch = RunProgram(S12CONV_PATH, {"800", "--each", "full.s12", "null.s12"},
                                           dir.Path(), kShortLimit);
    EXPECT_EQ(batch.exit_status, 1) << batch.err;
    EXPECT_TRUE(Contains(batch.err, std::string("s12conv: full.s12: ") + run_text::kDestNameWrong +
                                        "\ns12conv: " + (dir / "full.txt") +
                                        ": create: is a character device\n"))
        << batch.err;
    EXPECT_TRUE(Contains(batch.err, std::string("s12conv: null.s12: ") + run_text::kDone))
        << batch.err;
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        left.push_back(entry.path().filename().string());
    }
    std::sort(left.begin(), left.end());
    std::vector<std::string> made = {"full.s12", "full.txt", "in.s12",
                                     "null",     "null.s12", "null.txt"};
    if (block.Made()) made.insert(made.begin(), "block");
    EXPECT_EQ(left, made);
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "full.txt"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "null.txt"));
}

// The first s12conv is held at its first progress bar, inside its run; the second one, given
// the same destination meanwhile, is refused and leaves it alone.
TEST(S12convFileKinds, DestinationHeldByAnotherRunIsRefused) {
    TempDir dir;
    const std::string big = testing_support::SampleSource(ConverterKind::kCalls, 300);
    WriteFile(dir / "big.s12", big);
    WriteFile(dir / "other.s12", testing_support::SampleSource(ConverterKind::kMeterColumn, 2));

    HeldProgram first(S12CONV_PATH, {"800", "big.s12", "same.txt"}, dir.Path());
    ASSERT_TRUE(HeldByAnother(dir / "same.txt"));
    const ProgramResult second =
        RunProgram(S12CONV_PATH, {"-q", "803", "other.s12", "same.txt"}, dir.Path(), kShortLimit);
    EXPECT_TRUE(first.Running());  // it held the destination all the while
    EXPECT_EQ(second.exit_status, 1);
    EXPECT_EQ(second.err, kDestWrong + "s12conv: " + (dir / "same.txt") +
                              ": create: in use by another conversion\n");

    const ProgramResult done = first.Release();
    EXPECT_FALSE(done.timed_out);
    EXPECT_EQ(done.exit_status, 0) << done.err;
    EXPECT_TRUE(Contains(done.err, kDone)) << done.err;
    EXPECT_TRUE(ReadFile(dir / "same.txt") ==
                testing_support::CorrectOutput(ConverterKind::kCalls, big));
    // Released with the end of the first run: now the second one converts.
    const ProgramResult again =
        RunProgram(S12CONV_PATH, {"-q", "803", "other.s12", "same.txt"}, dir.Path(), kShortLimit);
    EXPECT_EQ(again.exit_status, 0) << again.err;
}

// The source is cut to a block and a half while the run is held at the first drawing of its
// bar: before its first read (1 block converted) or, when that drawing goes through at once,
// at the next, once its first chunk (256 blocks) is written, so that the second chunk, read
// after the cut, finds it. (When the second thread has read the second chunk before the cut,
// every block is converted as it was read.)
TEST(S12convFileKinds, SourceCutDuringTheRunIsReportedWithTheBlocksConverted) {
    TempDir dir;
    const std::string source = testing_support::SampleSource(ConverterKind::kCalls, 300);
    WriteFile(dir / "in.s12", source);
    HeldProgram run(S12CONV_PATH, {"800", "in.s12", "out.txt"}, dir.Path());
    ASSERT_TRUE(HeldByAnother(dir / "out.txt"));
    ASSERT_EQ(::truncate((dir / "in.s12").c_str(), 2048 + 1024), 0);

    const ProgramResult result = run.Release();
    EXPECT_FALSE(result.timed_out);
    if (result.exit_status == 0) {
        EXPECT_TRUE(ReadFile(dir / "out.txt") ==
                    testing_support::CorrectOutput(ConverterKind::kCalls, source));
        return;
    }
    EXPECT_EQ(result.exit_status, 1);
    const std::size_t converted = Contains(result.err, "; 256 of 300 blocks converted\n") ? 256 : 1;
    EXPECT_TRUE(Contains(result.err, kFailed +
                                         "s12conv: in.s12: read: became shorter during the run; " +
                                         std::to_string(converted) + " of 300 blocks converted\n"))
        << result.err;
    EXPECT_TRUE(ReadFile(dir / "out.txt") ==
                testing_support::CorrectOutput(ConverterKind::kCalls,
                                               source.substr(0, converted * 2048), false));
}

}  // namespace
