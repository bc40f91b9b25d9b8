// s12conv interrupted by SIGINT, SIGTERM or SIGHUP: a single run stops at the next block with
// what it converted written out, clears its progress line, says how far it came and exits with
// 128 + the signal; a batch stops every running conversion, starts no other and lists the
// files finished, interrupted and not started. A signal ignored from the start stays ignored.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <regex>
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

void Generate(const std::string& name, int blocks, int seed) {
    const ProgramResult made = RunProgram(
        S12GEN_PATH,
        {"800", name, "--blocks", std::to_string(blocks), "--seed", std::to_string(seed)});
    ASSERT_EQ(made.exit_status, 0) << made.err;
}

// The first `blocks` blocks' part of a whole table: its opening lines and 34 lines a block.
std::string TablePrefix(const std::string& table, std::uint64_t blocks) {
    std::size_t at = 0;
    for (std::uint64_t line = 0; line < 4 + 34 * blocks; ++line) at = table.find("\r\n", at) + 2;
    return table.substr(0, at);
}

// A call-record file of three blocks in `dir` (in.s12), and its whole table converted by name.
struct ThreeBlocks {
    explicit ThreeBlocks(const TempDir& dir) {
        Generate(dir / "in.s12", 3, 1);
        blocks = ReadFile(dir / "in.s12");
        EXPECT_EQ(
            RunProgram(S12CONV_PATH, {"-q", "800", dir / "in.s12", dir / "whole.txt"}).exit_status,
            0);
        table = ReadFile(dir / "whole.txt");
    }
    std::string blocks;
    std::string table;
};

TEST(S12convInterrupt, AStreamStopsWhileItWaitsForInput) {
    TempDir dir;
    const ThreeBlocks source(dir);
    const std::string& three_blocks = source.blocks;
    const std::string& whole = source.table;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        ChildSettings settings;
        settings.input_pipe = true;
        ChildProcess child(S12CONV_PATH, {"800", "-", dir / "out.txt"}, settings);
        child.Write(three_blocks + "12345");  // and the writer stays
        // Once the child waits for more, it has converted the three blocks.
        ASSERT_TRUE(child.WaitUntilInputTaken(20s)) << signal;
        child.Signal(signal);
        // Standard input stays open until the child has answered: its end would end the run.
        EXPECT_TRUE(child.WaitForError("interrupted", 20s)) << signal;
        const ProgramResult result = child.Wait(20s);
        EXPECT_EQ(result.exit_status, 128 + signal) << signal << ": " << result.err;
        EXPECT_EQ(result.err, "s12conv: interrupted: " + (dir / "out.txt") + " holds 3 blocks\n")
            << signal;
        EXPECT_EQ(ReadFile(dir / "out.txt"), TablePrefix(whole, 3)) << signal;
    }
}

// Started with a signal ignored (as by nohup), s12conv leaves it ignored: the run goes on.
TEST(S12convInterrupt, ASignalIgnoredAtTheStartStaysIgnored) {
    TempDir dir;
    const ThreeBlocks source(dir);
    const std::string& three_blocks = source.blocks;
    const std::string& whole = source.table;
    for (const int signal : {SIGHUP, SIGINT, SIGTERM}) {
        ChildSettings settings;
        settings.input_pipe = true;
        settings.ignored = {signal};
        ChildProcess child(S12CONV_PATH, {"800", "-", dir / "out.txt"}, settings);
        child.Write(three_blocks.substr(0, 2 * 2048 + 100));
        ASSERT_TRUE(child.WaitUntilInputTaken(20s)) << signal;
        child.Signal(signal);
        child.Write(three_blocks.substr(2 * 2048 + 100));
        const ProgramResult result = child.Wait(20s);
        EXPECT_EQ(result.exit_status, 0) << signal << ": " << result.err;
        EXPECT_EQ(result.err.find("interrupted"), std::string::npos)
            << signal << ": " << result.err;
        EXPECT_TRUE(ReadFile(dir / "out.txt") == whole) << signal;  // no dump of the table
    }
}

TEST(S12convInterrupt, AFileStopsAtTheNextBlockAndClearsItsProgressLine) {
    TempDir dir;
    constexpr int kBlocks = 40000;
    Generate(dir / "big.s12", kBlocks, 2);
    ChildSettings settings;
    settings.error_terminal = true;
    ChildProcess child(S12CONV_PATH, {"800", dir / "big.s12", dir / "big.txt"}, settings);
    ASSERT_TRUE(child.WaitForError("s12conv: [", 20s)) << child.Error();
    child.Signal(SIGINT);
    const ProgramResult result = child.Wait(20s);
    ASSERT_EQ(result.exit_status, 130) << result.err;
    const std::regex said("\r {56}\rs12conv: interrupted: " + (dir / "big.txt") +
                          " holds ([0-9]+) of 40000 blocks\n$");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(result.err, match, said)) << result.err;
    const std::uint64_t blocks = std::stoull(match[1]);
    EXPECT_LT(blocks, static_cast<std::uint64_t>(kBlocks));
    const std::string kept = ReadFile(dir / "big.txt");
    ASSERT_EQ(
        RunProgram(S12CONV_PATH, {"-q", "800", dir / "big.s12", dir / "whole.txt"}).exit_status, 0);
    EXPECT_EQ(kept, TablePrefix(ReadFile(dir / "whole.txt"), blocks));
}

TEST(S12convInterrupt, ABatchStopsItsRunsAndStartsNoOther) {
    TempDir dir;
    const std::vector<std::string> names = {"a.s12", "b.s12", "c.s12", "d.s12", "e.s12"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        Generate(dir / names[i], 16000, static_cast<int>(i));
    }
    std::filesystem::create_directory(dir / "out");
    std::vector<std::string> arguments = {"800", "-j", "2", "-t", "out"};
    arguments.insert(arguments.end(), names.begin(), names.end());
    ChildSettings settings;
    settings.working_dir = dir.Path();
    ChildProcess child(S12CONV_PATH, arguments, settings);
    // Once a destination is there, the conversions have begun.
    const auto deadline = std::chrono::steady_clock::now() + testing_support::kProgramTimeLimit;
    while (std::filesystem::is_empty(dir / "out") && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(5ms);
    }
    ASSERT_FALSE(std::filesystem::is_empty(dir / "out")) << "no conversion began";
    child.Signal(SIGTERM);
    const ProgramResult result = child.Wait(60s);
    ASSERT_EQ(result.exit_status, 143) << result.err;

    // The last three lines list every file once.
    const std::regex lists(
        "s12conv: ([0-9]) finished:?((?: [a-e]\\.s12)*)\n"
        "s12conv: ([0-9]) interrupted:?((?: [a-e]\\.s12)*)\n"
        "s12conv: ([0-9]) not started:?((?: [a-e]\\.s12)*)\n$");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(result.err, match, lists)) << result.err;
    EXPECT_EQ(std::stoi(match[1]) + std::stoi(match[3]) + std::stoi(match[5]), 5) << result.err;
    EXPECT_GE(std::stoi(match[3]) + std::stoi(match[5]), 1) << "all had finished: " << result.err;
    const std::string whole_dir = dir / "whole";
    for (const std::string& name : names) {
        const std::string out = dir / ("out/" + name.substr(0, 1) + ".txt");
        if (std::string(match[6]).find(name) != std::string::npos) {
            EXPECT_FALSE(std::filesystem::exists(out)) << name << " was not started";
            continue;
        }
        ASSERT_EQ(
            RunProgram(S12CONV_PATH, {"-q", "800", dir / name, dir / "whole.txt"}).exit_status, 0);
        const std::string whole = ReadFile(dir / "whole.txt");
        if (std::string(match[2]).find(name) != std::string::npos) {
            EXPECT_EQ(ReadFile(out), whole) << name;
            continue;
        }
        ASSERT_NE(std::string(match[4]).find(name), std::string::npos) << name << result.err;
        const std::regex held("s12conv: " + name + ": interrupted: " + out +
                              " holds ([0-9]+) of 16000 blocks\n");
        std::smatch blocks;
        ASSERT_TRUE(std::regex_search(result.err, blocks, held)) << name << ": " << result.err;
        EXPECT_EQ(ReadFile(out), TablePrefix(whole, std::stoull(blocks[1]))) << name;
    }
}

// A signal that comes when every conversion of a batch has ended cuts nothing short: the lists
// say so and the exit status is that of the conversions.
TEST(S12convInterrupt, ABatchSignalledAfterItsLastConversionEndsAsConverted) {
    TempDir dir;
    const std::vector<std::string> names = {"a.s12", "b.s12"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        Generate(dir / names[i], 20, static_cast<int>(i));
        ASSERT_EQ(
            RunProgram(S12CONV_PATH, {"-q", "800", dir / names[i], dir / (names[i] + ".whole")})
                .exit_status,
            0);
    }
    std::filesystem::create_directory(dir / "out");
    // The batch's first write to its terminal, the bar at 0 %, waits until Resume; the
    // conversions go on meanwhile and then wait to print their lines.
    ChildSettings settings;
    settings.working_dir = dir.Path();
    settings.error_terminal = true;
    settings.columns = 80;
    settings.error_suspended = true;
    ChildProcess child(S12CONV_PATH, {"800", "-j", "2", "-t", "out", "a.s12", "b.s12"}, settings);
    const auto converted = [&] {
        for (const std::string& name : names) {
            const std::string out = dir / ("out/" + name.substr(0, 1) + ".txt");
            std::error_code error;
            if (!std::filesystem::exists(out, error) ||
                ReadFile(out) != ReadFile(dir / (name + ".whole"))) {
                return false;
            }
        }
        return true;
    };
    const auto deadline = std::chrono::steady_clock::now() + testing_support::kProgramTimeLimit;
    while (!converted() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(5ms);
    }
    ASSERT_TRUE(converted());
    // To a worker: the waiting write of the bar is not cut short.
    ASSERT_TRUE(child.SignalOtherThread(SIGTERM));
    const ProgramResult result = child.Wait(60s);
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_NE(result.err.find("s12conv: 2 finished: a.s12 b.s12\n"
                              "s12conv: 0 interrupted\n"
                              "s12conv: 0 not started\n"),
              std::string::npos)
        << result.err;
}

// A batch on one worker stopped during its first file: that file is interrupted, the others
// are not started and their existing destinations keep their bytes; the totals count the
// files each way and the blocks and filler records that the interrupted destination holds
// (none of a chunk that it does not hold, which the converter had converted).
TEST(S12convInterrupt, AStoppedBatchCountsWhatHappened) {
    TempDir dir;
    Generate(dir / "a.s12", 40000, 1);
    Generate(dir / "b.s12", 3, 2);
    Generate(dir / "c.s12", 3, 3);
    std::filesystem::create_directory(dir / "out");
    const std::string kept = "an earlier table\r\n";
    testing_support::WriteFile(dir / "out/b.txt", kept);
    testing_support::WriteFile(dir / "out/c.txt", kept);
    // The first destination is a FIFO that the test holds without reading: the first file's run
    // is surely under way, and waiting, when the signal comes, however loaded the machine is.
    ASSERT_EQ(::mkfifo((dir / "out/a.txt").c_str(), 0600), 0);
    const int reader = ::open((dir / "out/a.txt").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    ChildSettings settings;
    settings.working_dir = dir.Path();
    ChildProcess child(S12CONV_PATH, {"800", "-j", "1", "-t", "out", "a.s12", "b.s12", "c.s12"},
                       settings);
    pollfd written{reader, POLLIN, 0};
    ASSERT_EQ(::poll(&written, 1, 60000), 1) << "the first run wrote nothing";
    child.Signal(SIGINT);
    const ProgramResult result = child.Wait(60s);
    ::close(reader);
    ASSERT_EQ(result.exit_status, 130) << result.err;
    const std::regex held("s12conv: a\\.s12: interrupted: " + (dir / "out/a.txt") +
                          " holds ([0-9]+) of 40000 blocks\n"
                          "s12conv: 0 files converted, 0 failed, 1 interrupted, 2 not started; "
                          "([0-9]+) blocks, ([0-9]+) call records \\(([0-9]+) filler records\\)");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(result.err, match, held)) << result.err;
    EXPECT_EQ(match[1], match[2]) << result.err;
    EXPECT_EQ(std::stoull(match[3]), std::stoull(match[2]) * 34) << result.err;
    ASSERT_EQ(RunProgram(S12CONV_PATH, {"-q", "800", dir / "a.s12", dir / "whole.txt"}).exit_status,
              0);
    const std::string held_table = TablePrefix(ReadFile(dir / "whole.txt"), std::stoull(match[2]));
    std::uint64_t fillers = 0;
    for (std::size_t at = held_table.find("FFFFFFFF"); at != std::string::npos;
         at = held_table.find("FFFFFFFF", held_table.find("\r\n", at))) {
        ++fillers;
    }
    EXPECT_EQ(std::stoull(match[4]), fillers) << result.err;
    EXPECT_TRUE(result.err.find("s12conv: 2 not started: b.s12 c.s12\n") != std::string::npos)
        << result.err;
    EXPECT_EQ(ReadFile(dir / "out/b.txt"), kept);
    EXPECT_EQ(ReadFile(dir / "out/c.txt"), kept);
}

}  // namespace
