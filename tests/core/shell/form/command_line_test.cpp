/*
 * Checks how ReadCommandLine turns an argument list, the program's path, a default file name and a
 * file layer into a source and a destination. A single argument puts the default name in the
 * program's folder; with two, the given destination stands if its folder exists. Otherwise the
 * destination is derived from the source, as an absolute path ending in .txt. The tests create
 * folders at most, since the named files themselves need not exist.
 */
#include "shell/form/command_line.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "shell/files/file_layers.h"
#include "shell/run/file_layer.h"
#include "support/faulty_file_layer.h"
#include "support/test_support.h"

namespace {

using testing_support::TempDir;

TEST(ReadCommandLine, FillsTheFieldsByTheNumberOfArguments) {
    TempDir dir;
    ::mkdir((dir / "out").c_str(), 0755);
    // A derived destination is absolute even for a relative source, so the expected text depends
    // on where the test is started.
    const std::string cwd = std::filesystem::current_path().string();
    ::mkdir((dir / "bin").c_str(), 0755);
    const std::string program = dir / "bin/orvane800";
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::string source;
        std::string dest;
    };
    // Only the last extension is replaced: /data/A.B.s12 gives /data/A.B.txt. The dot in the
    // folder IN.V2 is no extension, so A0001 there just gains .txt. A bare OUT.TXT is dropped like
    // a destination in a missing folder.
    const Case cases[] = {
        {"none", {}, "", ""},
        {"one relative", {"A0001.s12"}, "A0001.s12", dir / "bin/800.TXT"},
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

// One argument to a program in a folder where its user may not make files (an installed
// program): the destination derived from the source, as for two arguments whose destination
// folder is missing.
TEST(ReadCommandLine, OneArgumentToAProgramInAFolderItsUserMayNotWrite) {
    TempDir dir;
    const std::string cwd = std::filesystem::current_path().string();
    testing_support::FaultyFileLayer files(HostFileLayer());
    // Fixed here because the real answer depends on the user: root may write to /usr/bin.
    files.writable_folders["/usr/bin"] = false;
    struct Case {
        const char* name;
        std::string program, source, dest;
    };
    // The last program's folder is never created, which leads to the same derived destination.
    const Case cases[] = {
        {"installed", "/usr/bin/orvane800", "/data/IN/A0001.s12", "/data/IN/A0001.txt"},
        {"relative source", "/usr/bin/orvane800", "IN/A0001.s12", cwd + "/IN/A0001.txt"},
        {"folder missing", dir / "none/orvane800", "/data/A.B.s12", "/data/A.B.txt"},
    };
    for (const Case& c : cases) {
        FileNameFields fields = ReadCommandLine({c.source}, c.program, "800.TXT", files);
        EXPECT_EQ(fields.source, c.source) << c.name;
        EXPECT_EQ(fields.dest, c.dest) << c.name;
    }
}

TEST(ReadCommandLine, ProgramInTheRootFolder) {
    testing_support::FaultyFileLayer files(HostFileLayer());
    files.writable_folders["/"] = true;  // whoever runs the test
    FileNameFields fields = ReadCommandLine({"a.s12"}, "/orvane803", "803.TXT", files);
    // The root folder already ends in a slash, so joining must not give //803.TXT.
    EXPECT_EQ(fields.dest, "/803.TXT");
}

}  // namespace
