#include "shell/workbook/temporary_folder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <system_error>

#include "shell/files/utf8_path.h"
#include "shell/run/io_error.h"

TemporaryFolder::TemporaryFolder() {
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) throw IoError(error, "create", "");
#if defined(_WIN32)
    // The user's own temporary folder, which other users cannot enter.
    std::random_device device;
    std::mt19937_64 random(device());
    for (int tries = 0;; ++tries) {
        char leaf[40];
        std::snprintf(leaf, sizeof leaf, "s12conv-%016llx",
                      static_cast<unsigned long long>(random()));
        const std::filesystem::path path = base / leaf;
        if (std::filesystem::create_directory(path, error)) {
            path_ = path;
            return;
        }
        if (error || tries == 100) {
            if (!error) error = ErrnoCode(EEXIST);
            throw IoError(error, "create", Utf8OfPath(path));
        }
    }
#else
    // Made with its owner's permissions only in one step: a shared /tmp gives no one else a
    // moment to put anything into it.
    std::string name = (base / "s12conv-XXXXXX").string();
    if (::mkdtemp(name.data()) == nullptr) {
        throw IoError(ErrnoCode(errno), "create", Utf8OfPath(base / "s12conv-XXXXXX"));
    }
    path_ = name;
#endif
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TemporaryFolder::NameOf(const std::string& leaf) const {
    return Utf8OfPath(path_ / leaf);
}
