/*
 * Turns the sources as given into a plain list of file names: a folder becomes the charging files
 * directly in it, a pattern on Windows the files it matches, and other names pass through
 * unchecked. The names are taken in the order given and gathered in a separate list. The first
 * failure ends the walk with a translated message.
 */
#include "shell/files/source_names.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "common/translation.h"
#include "shell/files/utf8_path.h"
#include "shell/run/file_names.h"
#include "shell/run/quoted_name.h"

#if defined(_WIN32)
#include <windows.h>

#include "shell/files/win32_text.h"
#endif

namespace {

namespace fs = std::filesystem;

// The folder as it was given, ready for a file name to be joined to it.
std::string WithSeparator(const std::string& folder) {
    // "data/" is all folder part and takes a file name as it is; "data" needs the separator first.
    if (FolderPart(folder) == folder) return folder;
    return folder + FolderSeparator(kHostSyntax);
}

bool IsFolder(const std::string& name) {
    // With the error code, a name that is missing or cannot be examined counts as no folder
    // instead of throwing.
    const std::optional<fs::path> path = PathOfUtf8(name);
    std::error_code error;
    return path && fs::is_directory(*path, error);
}

// The charging files in `folder`, in name order: false when it cannot be read.
bool ChargingFilesIn(const std::string& folder, std::vector<std::string>& found) {
    // Set by the opening and by each step; a failure also ends the loop, so only the check after
    // it tells a broken listing from a complete one. The path is dereferenced unchecked: IsFolder
    // must have accepted `folder` before.
    std::error_code error;
    std::vector<std::string> names;
    for (fs::directory_iterator entry(*PathOfUtf8(folder), error), end; !error && entry != end;
         entry.increment(error)) {
        // Kept apart from `error`, so that one entry of unknown kind is skipped without failing
        // the folder.
        std::error_code kind_error;
        if (!entry->is_regular_file(kind_error)) continue;
        const std::string name = Utf8OfPath(entry->path().filename());
        if (HasChargingFileExtension(name)) names.push_back(name);
    }
    if (error) return false;
    // The listing has no promised order. Names compare as text: "10.s12" comes before "9.s12".
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) found.push_back(WithSeparator(folder) + name);
    return true;
}

#if defined(_WIN32)
bool IsPattern(const std::string& name) {
    const std::string own = name.substr(FolderPart(name).size());
    return own.find_first_of("*?") != std::string::npos;
}

// The files that the system matches with `pattern`, in name order.
std::vector<std::string> Matches(const std::string& pattern) {
    std::vector<std::string> names;
    std::wstring wide;
    if (!WideFromUtf8(pattern, wide)) return names;
    WIN32_FIND_DATAW data{};
    const HANDLE search =
        ::FindFirstFileExW(wide.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            names.push_back(Utf8FromWide(data.cFileName));
        }
    } while (::FindNextFileW(search, &data));
    ::FindClose(search);
    std::sort(names.begin(), names.end());
    // The search gives bare file names, so the pattern's folder is put back.
    const std::string folder = FolderPart(pattern);
    for (std::string& name : names) name = folder + name;
    return names;
}
#endif

}  // namespace

std::optional<std::string> ExpandSourceNames(std::vector<std::string>& names) {
    std::vector<std::string> expanded;
    for (const std::string& name : names) {
#if defined(_WIN32)
        if (IsPattern(name)) {
            const std::vector<std::string> matches = Matches(name);
            if (matches.empty())
                return TrFilled("{1}: no file matches this pattern", {QuotedName(name)});
            expanded.insert(expanded.end(), matches.begin(), matches.end());
            continue;
        }
#endif
        if (!IsFolder(name)) {
            expanded.push_back(name);
            continue;
        }
        // Earlier sources may already be in the list, so growth, not emptiness, shows whether this
        // folder gave any.
        const std::size_t before = expanded.size();
        if (!ChargingFilesIn(name, expanded)) {
            return TrFilled("{1}: the folder cannot be read", {QuotedName(name)});
        }
        if (expanded.size() == before) {
            return TrFilled("{1}: the folder holds no charging file (*.s12)", {QuotedName(name)});
        }
    }
    // Reached only when every name was expanded; until then the caller's list is untouched.
    // Duplicates stay.
    names = std::move(expanded);
    return std::nullopt;
}
