// Real faults through the real s12conv: a full device, folders and files without permission
// (run as a user without root rights), a destination that is a folder, a destination that is
// the source under another name, and a file-size limit (ulimit -f).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "shell/run/run_outcome.h"
#include "support/child_process.h"
#include "support/program_runner.h"
#include "support/test_support.h"

namespace {

using testing_support::ChildProcess;
using testing_support::ChildSettings;
using testing_support::ProgramResult;
using testing_support::ReadFile;
using testing_support::RunProgram;
using testing_support::RunUnprivileged;
using testing_support::TempDir;

const std::string kFailed = std::string("s12conv: ") + run_text::kFailed;
const std::string kDestWrong = std::string("s12conv: ") + run_text::kDestNameWrong;
const std::string kDone = run_text::kDone;

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

void Generate(const std::string& type, const std::string& name, int blocks) {
    const ProgramResult made =
        RunProgram(S12GEN_PATH, {type, name, "--blocks", std::to_string(blocks), "--extra", "9"});
    ASSERT_EQ(made.exit_status, 0) << made.err;
}

mode_t Mode(const std::string& name) {
    struct stat info {};
    return ::lstat(name.c_str(), &info) == 0 ? info.st_mode : 0;
}

// The system refuses to let the destination grow past 1 KiB, less than any of these outputs.
TEST(S12convRealFaults, AFailedWriteIsAWriteErrorWithExitStatus1) {
    TempDir dir;
    struct Case {
        std::vector<std::string> type;
        int blocks;  // 1: the error comes when the destination is closed; 200: in mid-run
    };
    const Case cases[] = {{{"800"}, 1},   {{"800"}, 200},          {{"803"}, 1},
                          {{"803"}, 200}, {{"803", "--table"}, 1}, {{"803", "--table"}, 200}};
    for (const Case& c : cases) {
        const std::string source = dir / (c.type[0] + "-" + std::to_string(c.blocks) + ".s12");
        Generate(c.type[0], source, c.blocks);
        const std::string before = ReadFile(source);
        std::vector<std::string> arguments = c.type;
        arguments.push_back(source);
        const std::string dest = dir / "out.txt";
        arguments.push_back(dest);
        const ProgramResult result =
            testing_support::RunWithFileSizeLimit(S12CONV_PATH, arguments, {}, 1024);
        const std::string where = arguments[0] + " " + arguments[1] + ", " +
                                  std::to_string(c.blocks) + " blocks: " + result.err;
        EXPECT_EQ(result.exit_status, 1) << where;
        EXPECT_TRUE(Contains(result.err, kFailed)) << where;
        EXPECT_TRUE(Contains(result.err, "s12conv: " + dest + ": write: File too large\n"))
            << where;
        EXPECT_FALSE(Contains(result.err, kDone)) << where;
        EXPECT_EQ(ReadFile(source), before) << where;
    }
}

TEST(S12convRealFaults, PermissionFaultsAsAUserWithoutRootRights) {
    TempDir dir;
    // The program and its files must be reachable by the user the test becomes.
    const std::string program = testing_support::CopyForEveryone(S12CONV_PATH, dir);
    const std::string source = dir / "in.s12";
    Generate("800", source, 2);
    ASSERT_EQ(::chmod(source.c_str(), 0644), 0);
    const std::string content = ReadFile(source);
    ASSERT_EQ(::mkdir((dir / "closed").c_str(), 0555), 0);
    testing_support::WriteFile(dir / "readonly.txt", "kept");
    ASSERT_EQ(::chmod((dir / "readonly.txt").c_str(), 0444), 0);
    const std::string unreadable = dir / "unreadable.s12";
    Generate("800", unreadable, 1);
    ASSERT_EQ(::chmod(unreadable.c_str(), 0), 0);

    struct Case {
        const char* name;
        std::string source;
        std::string dest;
        std::string message;  // a part of what is printed on standard error
        bool run_message;     // false: the run shows none of its own messages
    };
    const Case cases[] = {
        {"destination in a folder without write permission", source, dir / "closed/out.txt",
         kDestWrong + "\n", true},
        {"destination a read-only file", source, dir / "readonly.txt", kDestWrong + "\n", true},
        {"unreadable source", unreadable, dir / "out.txt", "open: Permission denied", false},
    };
    for (const Case& c : cases) {
        const auto result = RunUnprivileged(program, {"800", c.source, c.dest});
        if (!result) GTEST_SKIP() << "running as root and cannot become the user nobody";
        EXPECT_EQ(result->exit_status, 1) << c.name << ": " << result->err;
        EXPECT_TRUE(Contains(result->err, c.message)) << c.name << ": " << result->err;
        EXPECT_TRUE(Contains(result->err, "Permission denied")) << c.name << ": " << result->err;
        EXPECT_FALSE(Contains(result->err, kDone)) << c.name;
        if (!c.run_message) {
            EXPECT_FALSE(Contains(result->err, "Ошибка")) << c.name;
            EXPECT_FALSE(Contains(result->err, "неправильно")) << c.name;
        }
    }
    EXPECT_EQ(ReadFile(source), content);
    EXPECT_EQ(Mode(source) & 07777, 0644u);
    EXPECT_EQ(Mode(unreadable) & 07777, 0u);
    EXPECT_FALSE(std::filesystem::exists(dir / "closed/out.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir / "out.txt"));
    EXPECT_EQ(ReadFile(dir / "readonly.txt"), "kept");
}

TEST(S12convRealFaults, DestinationThatIsAFolderOrTheSourceIsRefused) {
    TempDir dir;
    // Named without ".s12", which a destination may not have: the file itself is refused here.
    const std::string source = dir / "in.dat";
    Generate("803", source, 2);
    const std::string content = ReadFile(source);
    ASSERT_EQ(::chmod(source.c_str(), 0640), 0);
    ASSERT_EQ(::mkdir((dir / "folder").c_str(), 0755), 0);
    ASSERT_EQ(::link(source.c_str(), (dir / "hard.dat").c_str()), 0);
    ASSERT_EQ(::symlink("in.dat", (dir / "soft.dat").c_str()), 0);
    ASSERT_EQ(::symlink(source.c_str(), (dir / "folder/far.dat").c_str()), 0);

    for (const std::string& dest :
         {dir / "folder", dir / "folder/", source, dir / "folder/../in.dat", dir / "hard.dat",
          dir / "soft.dat", dir / "folder/far.dat"}) {
        for (const std::vector<std::string>& type :
             {std::vector<std::string>{"803"}, std::vector<std::string>{"803", "--table"}}) {
            std::vector<std::string> arguments = type;
            arguments.push_back(source);
            arguments.push_back(dest);
            const ProgramResult result = RunProgram(S12CONV_PATH, arguments);
            // The source under another name is found before anything is opened: a usage error.
            const bool folder =
                dest.rfind(dir / "folder", 0) == 0 && dest.size() <= (dir / "folder/").size();
            EXPECT_EQ(result.exit_status, folder ? 1 : 2) << dest << ": " << result.err;
            EXPECT_TRUE(
                Contains(result.err, folder ? kDestWrong + "\n" : "which is that source itself\n"))
                << dest << ": " << result.err;
            EXPECT_FALSE(Contains(result.err, kDone)) << dest;
        }
    }
    EXPECT_EQ(ReadFile(source), content);
    EXPECT_EQ(Mode(source) & 07777, 0640u);
    EXPECT_TRUE(S_ISLNK(Mode(dir / "soft.dat")));
    EXPECT_TRUE(S_ISLNK(Mode(dir / "folder/far.dat")));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder"));
}

// Under a file-size limit, a write past it is that destination's write failure: no signal ends
// the program, a single run ends with 1, and a batch goes on with its other files.
TEST(S12convRealFaults, AFileSizeLimitIsAWriteFailureOfThatFile) {
    TempDir dir;
    constexpr long long kLimit = 200000;
    Generate("800", dir / "big.s12", 400);  // a table of more than 1 MB
    Generate("800", dir / "small.s12", 2);
    ASSERT_EQ(RunProgram(S12CONV_PATH, {"-q", "800", dir / "small.s12", dir / "small-whole.txt"})
                  .exit_status,
              0);
    const std::string too_large = ": write: File too large\n";
    {
        ChildSettings settings;
        settings.file_size_limit = kLimit;
        ChildProcess child(S12CONV_PATH, {"800", dir / "big.s12", dir / "x.txt"}, settings);
        const ProgramResult result = child.Wait();
        EXPECT_EQ(child.TermSignal(), 0);
        EXPECT_EQ(result.exit_status, 1) << result.err;
        EXPECT_EQ(result.err, kFailed + "\ns12conv: " + (dir / "x.txt") + too_large);
        EXPECT_LE(std::filesystem::file_size(dir / "x.txt"), static_cast<std::uintmax_t>(kLimit));
    }
    std::filesystem::create_directory(dir / "out");
    ChildSettings settings;
    settings.file_size_limit = kLimit;
    settings.working_dir = dir.Path();
    ChildProcess child(S12CONV_PATH, {"800", "-j2", "-t", "out", "big.s12", "small.s12"}, settings);
    const ProgramResult result = child.Wait();
    EXPECT_EQ(child.TermSignal(), 0);
    EXPECT_EQ(result.exit_status, 1) << result.err;
    EXPECT_TRUE(Contains(result.err, "s12conv: big.s12: " + std::string(run_text::kFailed) +
                                         "\ns12conv: " + (dir / "out/big.txt") + too_large))
        << result.err;
    EXPECT_TRUE(Contains(result.err, "s12conv: 1 file converted, 1 failed;")) << result.err;
    EXPECT_EQ(ReadFile(dir / "out/small.txt"), ReadFile(dir / "small-whole.txt"));
}

}  // namespace
