#include "shell/workbook/temporary_folder.h"

#include <cstdio>
#include <random>
#include <system_error>

#include "shell/files/utf8_path.h"
#include "shell/run/io_error.h"

TemporaryFolder::TemporaryFolder() {
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) throw IoError(error, "create", "");
    std::random_device device;
    std::mt19937_64 random(device());
    for (int tries = 0;; ++tries) {
        char leaf[40];
        std::snprintf(leaf, sizeof leaf, "s12conv-%016llx",
                      static_cast<unsigned long long>(random()));
        const std::filesystem::path path = base / leaf;
        if (std::filesystem::create_directory(path, error)) {
            path_ = path;
            std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::replace, error);
            return;
        }
        if (error || tries == 100) {
            if (!error) error = ErrnoCode(EEXIST);
            throw IoError(error, "create", Utf8OfPath(path));
        }
    }
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TemporaryFolder::NameOf(const std::string& leaf) const {
    return Utf8OfPath(path_ / leaf);
}
