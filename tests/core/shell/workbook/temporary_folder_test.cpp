// The workbooks' temporary folder on POSIX: made in $TMPDIR with its owner's permissions only
// from the start, whatever the umask, and removed with what it holds.
#include "shell/workbook/temporary_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "shell/run/io_error.h"
#include "support/test_support.h"

namespace {

using testing_support::TempDir;
using testing_support::WriteFile;

// Sets TMPDIR (and the umask) for the life of the object, then puts back what was there.
class TemporaryFolderSettings {
public:
    TemporaryFolderSettings(const std::string& tmpdir, mode_t mask) : mask_(::umask(mask)) {
        if (const char* old = std::getenv("TMPDIR")) old_ = old;
        ::setenv("TMPDIR", tmpdir.c_str(), 1);
    }
    ~TemporaryFolderSettings() {
        ::umask(mask_);
        if (old_) {
            ::setenv("TMPDIR", old_->c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
    }

private:
    mode_t mask_;
    std::optional<std::string> old_;
};

TEST(TemporaryFolder, IsTheOwnersAloneFromTheStartAndGoesWithWhatItHolds) {
    TempDir dir;
    std::filesystem::path made;
    {
        const TemporaryFolderSettings settings(dir.Path(), 0);
        TemporaryFolder folder;
        made = folder.Path();
        EXPECT_EQ(made.parent_path(), std::filesystem::path(dir.Path()));
        struct stat info {};
        ASSERT_EQ(::stat(made.c_str(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(info.st_mode & 07777, 0700u);
        WriteFile(folder.NameOf("sheet1.xml"), "rows");
    }
    EXPECT_FALSE(std::filesystem::exists(made));
}

TEST(TemporaryFolder, AMissingTemporaryFolderIsAnError) {
    TempDir dir;
    const TemporaryFolderSettings settings(dir / "missing", 022);
    try {
        TemporaryFolder folder;
        FAIL() << "made " << folder.Path();
    } catch (const IoError& error) {
        EXPECT_EQ(error.Operation(), "create");
    }
}

}  // namespace
