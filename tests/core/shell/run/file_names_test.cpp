#include "shell/run/file_names.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr PathSyntax kWin = PathSyntax::kWindows;
constexpr PathSyntax kPosix = PathSyntax::kPosix;

const char* SyntaxName(PathSyntax syntax) {
    return syntax == kWin ? "windows" : "posix";
}

// Rules D, F and the extension of rule X, which look at the text alone.
TEST(FileNamesTest, DirectoryFolderPartAndTxtExtension) {
    struct Case {
        PathSyntax syntax;
        const char* name;
        const char* directory;  // rule D
        const char* folder;     // rule F
        const char* txt;        // the extension replaced by ".txt"
    };
    const Case cases[] = {
        {kWin, R"(C:\TOOLS\ORVANE.EXE)", R"(C:\TOOLS)", R"(C:\TOOLS\)", R"(C:\TOOLS\ORVANE.txt)"},
        // In a drive's root the separator stays.
        {kWin, R"(C:\ORVANE.EXE)", R"(C:\)", R"(C:\)", R"(C:\ORVANE.txt)"},
        {kWin, R"(D:\IN\A0001.s12)", R"(D:\IN)", R"(D:\IN\)", R"(D:\IN\A0001.txt)"},
        {kWin, R"(D:\IN\A0001)", R"(D:\IN)", R"(D:\IN\)", R"(D:\IN\A0001.txt)"},
        // A "." before the last separator is no extension.
        {kWin, R"(D:\IN.V2\A0001)", R"(D:\IN.V2)", R"(D:\IN.V2\)", R"(D:\IN.V2\A0001.txt)"},
        {kWin, R"(D:\IN\A.B.s12)", R"(D:\IN)", R"(D:\IN\)", R"(D:\IN\A.B.txt)"},
        {kWin, "OUT.TXT", "", "", "OUT.txt"},
        {kWin, "", "", "", ".txt"},
        // ":" separates too: a drive-relative name.
        {kWin, "C:ORVANE.EXE", "C:", "C:", "C:ORVANE.txt"},
        {kWin, "C:IN.V2", "C:", "C:", "C:IN.txt"},
        {kWin, R"(\ORVANE.EXE)", R"(\)", R"(\)", R"(\ORVANE.txt)"},
        {kWin, R"(\\SRV\SHARE\ORVANE.EXE)", R"(\\SRV\SHARE)", R"(\\SRV\SHARE\)",
         R"(\\SRV\SHARE\ORVANE.txt)"},
        // A separator after another one is kept by rule D.
        {kWin, R"(C:\TOOLS\\ORVANE.EXE)", R"(C:\TOOLS\\)", R"(C:\TOOLS\\)",
         R"(C:\TOOLS\\ORVANE.txt)"},
        {kWin, R"(C:\TOOLS\)", R"(C:\TOOLS)", R"(C:\TOOLS\)", R"(C:\TOOLS\.txt)"},
        {kWin, R"(IN.V2\A0001)", "IN.V2", R"(IN.V2\)", R"(IN.V2\A0001.txt)"},
        // "/" is no separator in the Windows rules, and "\" and ":" none in the POSIX ones.
        {kWin, "D:/IN.V2/A0001", "D:", "D:", "D:/IN.txt"},
        {kPosix, R"(D:\IN.V2\A0001)", "", "", R"(D:\IN.txt)"},
        {kPosix, "/opt/orvane/orvane800", "/opt/orvane", "/opt/orvane/",
         "/opt/orvane/orvane800.txt"},
        {kPosix, "/orvane800", "/", "/", "/orvane800.txt"},
        {kPosix, "/in/a0001.s12", "/in", "/in/", "/in/a0001.txt"},
        {kPosix, "/in.v2/a0001", "/in.v2", "/in.v2/", "/in.v2/a0001.txt"},
        {kPosix, "/in/a.b.s12", "/in", "/in/", "/in/a.b.txt"},
        {kPosix, "OUT.TXT", "", "", "OUT.txt"},
        {kPosix, "in/a.s12", "in", "in/", "in/a.txt"},
        {kPosix, "//a.s12", "//", "//", "//a.txt"},
        {kPosix, "/in/", "/in", "/in/", "/in/.txt"},
        {kPosix, "/home/u/.s12", "/home/u", "/home/u/", "/home/u/.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(SyntaxName(c.syntax)) + " \"" + c.name + "\"");
        EXPECT_EQ(DirectoryOf(c.name, c.syntax), c.directory);
        EXPECT_EQ(FolderPart(c.name, c.syntax), c.folder);
        EXPECT_EQ(WithTxtExtension(c.name, c.syntax), c.txt);
    }
}

// Making a name absolute, and rule X on top of it.
TEST(FileNamesTest, AbsoluteNameAndDerivedDestination) {
    struct Case {
        PathSyntax syntax;
        const char* current_dir;
        const char* name;
        const char* absolute;
        const char* derived;  // rule X
    };
    const Case cases[] = {
        {kWin, R"(C:\WORK)", R"(D:\IN\A0001.s12)", R"(D:\IN\A0001.s12)", R"(D:\IN\A0001.txt)"},
        {kWin, R"(C:\WORK)", R"(D:\IN\A0001)", R"(D:\IN\A0001)", R"(D:\IN\A0001.txt)"},
        {kWin, R"(C:\WORK)", R"(D:\IN.V2\A0001)", R"(D:\IN.V2\A0001)", R"(D:\IN.V2\A0001.txt)"},
        {kWin, R"(C:\WORK)", R"(D:\IN\A.B.s12)", R"(D:\IN\A.B.s12)", R"(D:\IN\A.B.txt)"},
        // Relative to the current folder.
        {kWin, R"(D:\WORK)", R"(IN\A0001.s12)", R"(D:\WORK\IN\A0001.s12)",
         R"(D:\WORK\IN\A0001.txt)"},
        {kWin, R"(D:\WORK\IN)", R"(.\A.s12)", R"(D:\WORK\IN\A.s12)", R"(D:\WORK\IN\A.txt)"},
        {kWin, R"(D:\WORK\IN)", R"(..\IN.V2\A0001)", R"(D:\WORK\IN.V2\A0001)",
         R"(D:\WORK\IN.V2\A0001.txt)"},
        {kWin, R"(D:\WORK\IN)", R"(..\..\..\..\A.s12)", R"(D:\A.s12)", R"(D:\A.txt)"},
        {kWin, R"(D:\)", "A.s12", R"(D:\A.s12)", R"(D:\A.txt)"},
        {kWin, R"(D:\WORK)", "..", R"(D:\)", R"(D:\.txt)"},
        // A closing separator stays, as in the system's full paths.
        {kWin, R"(D:\WORK)", R"(IN\)", R"(D:\WORK\IN\)", R"(D:\WORK\IN\.txt)"},
        {kWin, R"(D:\WORK)", R"(IN\.)", R"(D:\WORK\IN)", R"(D:\WORK\IN.txt)"},
        {kWin, R"(D:\WORK)", R"(IN\..\)", R"(D:\WORK\)", R"(D:\WORK\.txt)"},
        // Root-relative: the current drive's root.
        {kWin, R"(D:\WORK\IN)", R"(\A.s12)", R"(D:\A.s12)", R"(D:\A.txt)"},
        // Drive-relative: the current folder on the current drive, the root on another one.
        {kWin, R"(D:\WORK)", "D:A.s12", R"(D:\WORK\A.s12)", R"(D:\WORK\A.txt)"},
        {kWin, R"(D:\WORK)", "d:A.s12", R"(D:\WORK\A.s12)", R"(D:\WORK\A.txt)"},
        {kWin, R"(D:\WORK)", "D:", R"(D:\WORK)", R"(D:\WORK.txt)"},
        {kWin, R"(D:\WORK)", "E:A.s12", R"(E:\A.s12)", R"(E:\A.txt)"},
        {kWin, R"(D:\WORK)", R"(E:\IN\.\X\..\A.s12)", R"(E:\IN\A.s12)", R"(E:\IN\A.txt)"},
        {kWin, R"(D:\WORK)", "E:/IN/A.s12", R"(E:\IN\A.s12)", R"(E:\IN\A.txt)"},
        // UNC names: ".." stops at the share.
        {kWin, R"(D:\WORK)", R"(\\SRV\SHARE\IN\..\A.s12)", R"(\\SRV\SHARE\A.s12)",
         R"(\\SRV\SHARE\A.txt)"},
        {kWin, R"(D:\WORK)", R"(\\SRV\SHARE\..\A.s12)", R"(\\SRV\SHARE\A.s12)",
         R"(\\SRV\SHARE\A.txt)"},
        {kWin, R"(\\SRV\SHARE\WORK)", "A.s12", R"(\\SRV\SHARE\WORK\A.s12)",
         R"(\\SRV\SHARE\WORK\A.txt)"},
        {kWin, R"(\\SRV\SHARE\WORK)", R"(\A.s12)", R"(\\SRV\SHARE\A.s12)", R"(\\SRV\SHARE\A.txt)"},
        // A server or a share alone stays as it is, as the system's full path does.
        {kWin, R"(D:\WORK)", R"(\\SRV)", R"(\\SRV)", R"(\\SRV.txt)"},
        {kWin, R"(D:\WORK)", R"(\\SRV\)", R"(\\SRV\)", R"(\\SRV\.txt)"},
        {kWin, R"(D:\WORK)", R"(\\SRV\SHARE)", R"(\\SRV\SHARE)", R"(\\SRV\SHARE.txt)"},
        {kPosix, "/home/staff", "/in/a0001.s12", "/in/a0001.s12", "/in/a0001.txt"},
        {kPosix, "/home/staff", "in/a0001.s12", "/home/staff/in/a0001.s12",
         "/home/staff/in/a0001.txt"},
        {kPosix, "/home/staff/in", "./a.s12", "/home/staff/in/a.s12", "/home/staff/in/a.txt"},
        // ".." stays for the system: behind a symbolic link it leads elsewhere than the text
        // suggests, and "missing/.." names nothing.
        {kPosix, "/home/staff/in", "../in.v2/a0001", "/home/staff/in/../in.v2/a0001",
         "/home/staff/in/../in.v2/a0001.txt"},
        {kPosix, "/home/staff/in", "../../../../a.s12", "/home/staff/in/../../../../a.s12",
         "/home/staff/in/../../../../a.txt"},
        {kPosix, "/home/staff", "/x/./y/../a.s12", "/x/y/../a.s12", "/x/y/../a.txt"},
        {kPosix, "/home/staff", "missing/../x.txt", "/home/staff/missing/../x.txt",
         "/home/staff/missing/../x.txt"},
        {kPosix, "/home/staff", "//x//a.s12", "/x/a.s12", "/x/a.txt"},
        {kPosix, "/", "a.s12", "/a.s12", "/a.txt"},
        {kPosix, "/home/staff/in", "..", "/home/staff/in/..", "/home/staff/in/..txt"},
        // A closing separator, also of a closing ".", stays: the name still names a folder.
        {kPosix, "/home/staff", "newname/", "/home/staff/newname/", "/home/staff/newname/.txt"},
        {kPosix, "/home/staff", "newname/.", "/home/staff/newname/", "/home/staff/newname/.txt"},
        {kPosix, "/home/staff", ".", "/home/staff/", "/home/staff/.txt"},
        {kPosix, "/home/staff", "/", "/", "/.txt"},
        // A "\" is an ordinary character in a POSIX name.
        {kPosix, "/home/staff", R"(IN\A.s12)", R"(/home/staff/IN\A.s12)",
         R"(/home/staff/IN\A.txt)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(SyntaxName(c.syntax)) + " \"" + c.name + "\" in \"" +
                     c.current_dir + "\"");
        EXPECT_EQ(AbsoluteName(c.name, c.current_dir, c.syntax), c.absolute);
        EXPECT_EQ(WithTxtExtension(AbsoluteName(c.name, c.current_dir, c.syntax), c.syntax),
                  c.derived);
    }
}

// A destination with the extension of the exchange's charging files is refused by the run.
TEST(FileNamesTest, ChargingFileExtension) {
    struct Case {
        PathSyntax syntax;
        const char* name;
        bool charging;
    };
    const Case cases[] = {
        {kPosix, "/in/A0001.s12", true},
        {kPosix, "/in/A0001.S12", true},
        {kPosix, "a.S12", true},
        {kPosix, ".s12", true},
        {kPosix, "/in/a.s12.txt", false},
        {kPosix, "/in.s12/a", false},
        {kPosix, "/in/a.s1", false},
        {kPosix, "/in/a.s123", false},
        {kPosix, "/in/a.s12/", false},
        {kPosix, "/in/a.s12.", false},  // a POSIX name keeps its closing "."
        {kPosix, "/in/s12", false},
        {kPosix, "", false},
        // Only the letter is taken in either case: control bytes are no digits.
        {kPosix, "a.s\x11" "2", false},
        {kPosix, "a.S1\x12", false},
        {kWin, R"(D:\IN\A0001.S12)", true},
        {kWin, "C:A.s12", true},
        {kWin, R"(D:\IN\A0001.s12. .)", true},  // the system drops the closing dots and spaces
        {kWin, R"(D:\IN.S12\A0001)", false},
        {kWin, "D:A.s12:stream", false},
        {kWin, "...", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HasChargingFileExtension(c.name, c.syntax), c.charging)
            << SyntaxName(c.syntax) << " \"" << c.name << "\"";
    }
}

// The destination of a program started with one argument, beside the program's file.
TEST(FileNamesTest, DefaultDestinationBesideTheProgram) {
    struct Case {
        PathSyntax syntax;
        const char* program;
        const char* dest;
    };
    const Case cases[] = {
        {kWin, R"(C:\TOOLS\ORVANE.EXE)", R"(C:\TOOLS\800.TXT)"},
        {kWin, R"(C:\ORVANE.EXE)", R"(C:\800.TXT)"},
        {kWin, R"(\\SRV\SHARE\ORVANE.EXE)", R"(\\SRV\SHARE\800.TXT)"},
        {kPosix, "/opt/orvane/orvane800", "/opt/orvane/800.TXT"},
        {kPosix, "/orvane800", "/800.TXT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(SyntaxName(c.syntax)) + " \"" + c.program + "\"");
        EXPECT_EQ(DefaultDestination(c.program, "800.TXT", c.syntax), c.dest);
    }
}

}  // namespace
