// A batch's or an answer's sources as the user names them: a folder stands for its charging
// files (".s12" in any case), in name order and joined to the folder as it was given, never for
// a subfolder, whatever its name, or a file of another extension; other names stay; a folder
// without a charging file is refused by name. On both systems.
#include "shell/files/source_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "shell/run/file_names.h"
#include "support/test_support.h"

namespace {

using testing_support::TempDir;
using testing_support::WriteFile;

TEST(SourceNames, AFolderStandsForItsChargingFilesOnly) {
    TempDir dir;
    std::filesystem::create_directory(dir / "in");
    for (const char* name : {"b.s12", "A.S12", "c.txt", "d.s12.bak"}) {
        WriteFile(dir / ("in/" + std::string(name)), "x");
    }
    // A subfolder named like a charging file, holding one, is no source.
    std::filesystem::create_directory(dir / "in/sub.s12");
    WriteFile(dir / "in/sub.s12/e.s12", "x");
    std::filesystem::create_directory(dir / "empty");
    WriteFile(dir / "empty/notes.txt", "x");
    const std::string in = dir / "in";
    const std::string sep(1, FolderSeparator(kHostSyntax));

    std::vector<std::string> names = {in, "other.s12", "-"};
    ASSERT_FALSE(ExpandSourceNames(names));
    EXPECT_EQ(names,
              (std::vector<std::string>{in + sep + "A.S12", in + sep + "b.s12", "other.s12", "-"}));
    // Given with its separator, the folder is joined as it was given.
    names = {in + sep};
    ASSERT_FALSE(ExpandSourceNames(names));
    EXPECT_EQ(names, (std::vector<std::string>{in + sep + "A.S12", in + sep + "b.s12"}));

    names = {in, dir / "empty"};
    const std::optional<std::string> why = ExpandSourceNames(names);
    ASSERT_TRUE(why);
    EXPECT_EQ(*why, (dir / "empty") + ": the folder holds no charging file (*.s12)");
    EXPECT_EQ(names, (std::vector<std::string>{in, dir / "empty"})) << "left as it was";
}

}  // namespace
