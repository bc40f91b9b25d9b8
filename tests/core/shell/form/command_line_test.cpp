/*
 * Checks how zero to four command-line arguments fill the source and destination names: one puts
 * the default name in the program's folder, two keep the destination only if its folder exists and
 * otherwise derive it from the source, and the other counts leave both empty.
 */
#include "shell/form/command_line.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "shell/files/file_layers.h"
#include "shell/run/file_layer.h"
#include "support/test_support.h"

namespace {

using testing_support::TempDir;

TEST(ReadCommandLine, FillsTheFieldsByTheNumberOfArguments) {
    // Only "out" is created in it, so a destination under "none" has no folder.
    TempDir dir;
    ::mkdir((dir / "out").c_str(), 0755);
    // A destination derived from a relative source is absolute, while the source field stays as
    // typed.
    const std::string cwd = std::filesystem::current_path().string();
    const std::string program = "/opt/orvane/bin/orvane800";
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::string source;
        std::string dest;
    };
    // Only the file name's last extension is replaced: A.B.s12 gives A.B.txt, and the dot in the
    // folder IN.V2 does not count.
    const Case cases[] = {
        {"none", {}, "", ""},
        {"one relative", {"A0001.s12"}, "A0001.s12", "/opt/orvane/bin/800.TXT"},
        {"two, folder exists",
         {"in/A0001.s12", dir / "out/x.txt"},
         "in/A0001.s12",
         dir / "out/x.txt"},
        {"two, folder missing",
         {"/data/IN/A0001.s12", dir / "none/x.txt"},
         "/data/IN/A0001.s12",
         "/data/IN/A0001.txt"},
        {"two, bare destination", {"/data/A.B.s12", "OUT.TXT"}, "/data/A.B.s12", "/data/A.B.txt"},
        {"two, relative source",
         {"IN/A0001.s12", dir / "none/x.txt"},
         "IN/A0001.s12",
         cwd + "/IN/A0001.txt"},
        {"two, no extension",
         {"/data/IN.V2/A0001", "x"},
         "/data/IN.V2/A0001",
         "/data/IN.V2/A0001.txt"},
        {"three", {"a", "b", "c"}, "", ""},
        {"four", {"a", "b", "c", "d"}, "", ""},
    };
    for (const Case& c : cases) {
        FileNameFields fields = ReadCommandLine(c.arguments, program, "800.TXT", HostFileLayer());
        EXPECT_EQ(fields.source, c.source) << c.name;
        EXPECT_EQ(fields.dest, c.dest) << c.name;
    }
}

// The program's folder is "/" itself, so the joined name must have exactly one slash.
TEST(ReadCommandLine, ProgramInTheRootFolder) {
    FileNameFields fields = ReadCommandLine({"a.s12"}, "/orvane803", "803.TXT", HostFileLayer());
    EXPECT_EQ(fields.dest, "/803.TXT");
}

}  // namespace
