// A folder of the program's own in the system's temporary folder ($TMPDIR or /tmp; on Windows
// the user's), readable by its owner only, removed with everything in it when the object goes.
#pragma once

#include <filesystem>
#include <string>

class TemporaryFolder {
public:
    // Makes the folder; throws IoError (operation "create", the folder's name, or none when the
    // system's temporary folder cannot be found) when it cannot be made.
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // The UTF-8 name of `leaf` in the folder.
    std::string NameOf(const std::string& leaf) const;

private:
    std::filesystem::path path_;
};
