// Names as a careless or hostile user gives them to the real s12conv: ".." behind a symbolic
// link means what the system means, a charging file is no destination, and every refusal
// names its real reason, with names that would not be seen (empty, control characters) quoted.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "printed_messages.h"
#include "support/converter_cases.h"
#include "support/program_runner.h"
#include "support/test_support.h"

namespace {

using printed::kDestWrong;
using printed::kFolderWrong;
using printed::kSourceWrong;
using testing_support::ConverterKind;
using testing_support::ProgramResult;
using testing_support::ReadFile;
using testing_support::RunProgram;
using testing_support::TempDir;
using testing_support::WriteFile;

bool Exists(const std::string& name) {
    struct stat info {};
    return ::lstat(name.c_str(), &info) == 0;
}

// With `work/in` a symbolic link to `../store/charging`, "in/.." is `store`, not `work`.
TEST(S12convNames, DotDotIsResolvedByTheSystem) {
    TempDir dir;
    for (const char* folder : {"store", "store/charging", "store/out", "work", "work/out"}) {
        ASSERT_EQ(::mkdir((dir / folder).c_str(), 0755), 0) << folder;
    }
    ASSERT_EQ(::symlink("../store/charging", (dir / "work/in").c_str()), 0);
    const std::string source = testing_support::SampleSource(ConverterKind::kCalls, 2);
    const std::string output = testing_support::CorrectOutput(ConverterKind::kCalls, source);
    WriteFile(dir / "store/charging/A1.s12", source);
    const std::string work = dir / "work";

    struct Case {
        const char* name;
        std::vector<std::string> arguments;  // run in `work`
        int status;
        std::string err;      // all of standard error
        std::string written;  // the file that holds the output; empty: none is written
    };
    const Case cases[] = {
        {"destination through the link",
         {"-q", "800", "in/A1.s12", "in/../out/A1.txt"},
         0,
         "",
         dir / "store/out/A1.txt"},
        {"derived destination through the link",
         {"-q", "800", "in/../charging/A1.s12"},
         0,
         "",
         dir / "store/charging/A1.txt"},
        {"a missing folder before ..",
         {"800", "in/A1.s12", "missing/../A1.txt"},
         1,
         kFolderWrong + "s12conv: " + work + "/missing/../: no such folder\n",
         ""},
        {"a closing separator",
         {"800", "in/A1.s12", "newname/"},
         1,
         kFolderWrong + "s12conv: " + work + "/newname/: no such folder\n",
         ""},
        {"a closing .",
         {"800", "in/A1.s12", "newname/."},
         1,
         kFolderWrong + "s12conv: " + work + "/newname/: no such folder\n",
         ""},
    };
    for (const Case& c : cases) {
        WriteFile(dir / "work/out/A1.txt", "kept");
        const ProgramResult result = RunProgram(S12CONV_PATH, c.arguments, work);
        EXPECT_EQ(result.exit_status, c.status) << c.name << ": " << result.err;
        EXPECT_EQ(result.err, c.err) << c.name;
        if (!c.written.empty()) {
            EXPECT_TRUE(ReadFile(c.written) == output) << c.name;
            std::filesystem::remove(c.written);
        }
        // Never the names that ".." dropped as text would give.
        EXPECT_EQ(ReadFile(dir / "work/out/A1.txt"), "kept") << c.name;
        EXPECT_FALSE(Exists(dir / "work/A1.txt")) << c.name;
        EXPECT_FALSE(Exists(dir / "work/charging")) << c.name;
        EXPECT_FALSE(Exists(dir / "work/newname")) << c.name;
    }
}

// `s12conv 800 *.s12` in a folder with two charging files must not turn the second into text.
TEST(S12convNames, ChargingFileAsTheDestinationIsRefused) {
    TempDir dir;
    const std::string source = testing_support::SampleSource(ConverterKind::kCalls, 1);
    WriteFile(dir / "A1.s12", source);
    WriteFile(dir / "A2.s12", "the second charging file");
    for (const std::string dest : {"A2.s12", "new.S12", "NEW.s12", ".s12"}) {
        // Most likely two sources meant: a usage error that says how to convert both.
        const ProgramResult result = RunProgram(S12CONV_PATH, {"800", "A1.s12", dest}, dir.Path());
        EXPECT_EQ(result.exit_status, 2) << dest;
        EXPECT_EQ(result.err, "s12conv: DEST '" + dest +
                                  "' has the extension of a charging file; to convert 'A1.s12' "
                                  "and '" +
                                  dest +
                                  "' each into its own table, give --each or -t DIR\n"
                                  "Try 's12conv --help' for more information.\n")
            << dest;
    }
    EXPECT_EQ(ReadFile(dir / "A2.s12"), "the second charging file");
    EXPECT_TRUE(ReadFile(dir / "A1.s12") == source);
    EXPECT_FALSE(Exists(dir / "new.S12"));
    EXPECT_FALSE(Exists(dir / "NEW.s12"));
    EXPECT_FALSE(Exists(dir / ".s12"));
    // Only the extension counts: ".s12" inside a name is no extension.
    const ProgramResult inside =
        RunProgram(S12CONV_PATH, {"-q", "800", "A1.s12", "A1.s12.txt"}, dir.Path());
    EXPECT_EQ(inside.exit_status, 0) << inside.err;
}

TEST(S12convNames, RefusalsNameTheirRealReason) {
    TempDir dir;
    WriteFile(dir / "in.s12", testing_support::SampleSource(ConverterKind::kCalls, 1));
    ASSERT_EQ(::mkdir((dir / "folder").c_str(), 0755), 0);
    struct Case {
        const char* name;
        std::vector<std::string> arguments;  // run in `dir`
        std::string err;                     // all of standard error
    };
    const Case cases[] = {
        {"missing source",
         {"800", "none.s12", "out.txt"},
         kSourceWrong + "s12conv: none.s12: no such file\n"},
        {"a folder as the source",
         {"800", "folder", "out.txt"},
         kSourceWrong + "s12conv: folder: is a folder\n"},
        {"a file as a folder",
         {"800", "in.s12/x.s12", "out.txt"},
         kSourceWrong + "s12conv: in.s12/x.s12: Not a directory\n"},
        {"empty source name", {"800", "", "out.txt"}, kSourceWrong + "s12conv: '': no such file\n"},
        {"empty destination name",
         {"800", "in.s12", ""},
         kFolderWrong + "s12conv: '': no such folder\n"},
        {"a line end in the source name",
         {"800", "a\nb.s12", "out.txt"},
         kSourceWrong + "s12conv: 'a'$'\\n''b.s12': no such file\n"},
        {"a file as the destination's folder",
         {"800", "in.s12", "in.s12/out.txt"},
         kFolderWrong + "s12conv: " + (dir / "in.s12/") + ": Not a directory\n"},
    };
    for (const Case& c : cases) {
        const ProgramResult result = RunProgram(S12CONV_PATH, c.arguments, dir.Path());
        EXPECT_EQ(result.exit_status, 1) << c.name;
        EXPECT_EQ(result.err, c.err) << c.name;
    }
    EXPECT_FALSE(Exists(dir / "out.txt"));
}

// A folder that the user may not search: the system says "Permission denied", not that the
// file or folder behind it does not exist. Run as a user without root rights.
TEST(S12convNames, UnsearchableFolderIsNamedAsSuch) {
    TempDir dir;
    const std::string program = testing_support::CopyForEveryone(S12CONV_PATH, dir);
    WriteFile(dir / "in.s12", testing_support::SampleSource(ConverterKind::kCalls, 1));
    ASSERT_EQ(::chmod((dir / "in.s12").c_str(), 0644), 0);
    ASSERT_EQ(::mkdir((dir / "closed").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((dir / "closed/sub").c_str(), 0777), 0);
    WriteFile(dir / "closed/in.s12", testing_support::SampleSource(ConverterKind::kCalls, 1));
    ASSERT_EQ(::chmod((dir / "closed").c_str(), 0666), 0);  // readable, not searchable

    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::string err;
    };
    const Case cases[] = {
        {"source in the folder",
         {"800", dir / "closed/in.s12", dir / "out.txt"},
         kSourceWrong + "s12conv: " + (dir / "closed/in.s12") + ": Permission denied\n"},
        {"destination folder below it",
         {"800", dir / "in.s12", dir / "closed/sub/out.txt"},
         kFolderWrong + "s12conv: " + (dir / "closed/sub/") + ": Permission denied\n"},
    };
    for (const Case& c : cases) {
        const auto result = testing_support::RunUnprivileged(program, c.arguments);
        if (!result) GTEST_SKIP() << "running as root and cannot become the user nobody";
        EXPECT_EQ(result->exit_status, 1) << c.name;
        EXPECT_EQ(result->err, c.err) << c.name;
    }
    ASSERT_EQ(::chmod((dir / "closed").c_str(), 0755), 0);
    EXPECT_FALSE(Exists(dir / "out.txt"));
    EXPECT_FALSE(Exists(dir / "closed/sub/out.txt"));
}

}  // namespace
