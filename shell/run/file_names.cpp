#include "shell/run/file_names.h"

#include <vector>

namespace {

bool IsSeparator(char c, PathSyntax syntax) {
    return syntax == PathSyntax::kWindows ? (c == '\\' || c == ':') : c == '/';
}

// Position (from 0) of the last separator, or npos.
std::size_t LastSeparator(std::string_view name, PathSyntax syntax) {
    for (std::size_t i = name.size(); i > 0; --i) {
        if (IsSeparator(name[i - 1], syntax)) return i - 1;
    }
    return std::string_view::npos;
}

bool IsDriveLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Joins the folder names of `rest` onto `root`, resolving "." and ".." by the text, as the
// Windows system does; ".." never climbs above the root.
std::string ResolveWindows(std::string root, std::string_view rest, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= rest.size()) {
        std::size_t end = rest.find(separator, start);
        if (end == std::string_view::npos) end = rest.size();
        std::string_view part = rest.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) root += separator;
        root += parts[i];
    }
    return root;
}

// "." and empty segments dropped, ".." kept: only the system knows where ".." leads from a
// folder that is a symbolic link. A name that ends in a separator or in "." keeps a closing
// separator, so that it still names a folder.
std::string AbsolutePosix(std::string_view name, std::string_view current_dir) {
    std::string joined;
    if (name.front() != '/') {
        joined.assign(current_dir);
        joined += '/';
    }
    joined += name;
    std::string result = "/";
    std::size_t start = 0;
    bool closing = false;
    while (start <= joined.size()) {
        std::size_t end = joined.find('/', start);
        if (end == std::string::npos) end = joined.size();
        const std::string_view part = std::string_view(joined).substr(start, end - start);
        closing = part.empty() || part == ".";
        if (!closing) {
            if (result.back() != '/') result += '/';
            result += part;
        }
        start = end + 1;
    }
    if (closing && result.back() != '/') result += '/';
    return result;
}

// The root of a Windows name ("C:\", "\\server\share\") and the rest behind it.
struct WindowsRoot {
    std::string root;
    std::string_view rest;
};

WindowsRoot SplitWindowsRoot(std::string_view name) {
    if (name.size() >= 2 && name[0] == '\\' && name[1] == '\\') {  // \\server\share\...
        std::size_t server_end = name.find('\\', 2);
        if (server_end == std::string_view::npos) return {std::string(name) + "\\", {}};
        std::size_t share_end = name.find('\\', server_end + 1);
        if (share_end == std::string_view::npos) return {std::string(name) + "\\", {}};
        return {std::string(name.substr(0, share_end + 1)), name.substr(share_end + 1)};
    }
    return {std::string(name.substr(0, 2)) + "\\", name.substr(name.size() > 2 ? 3 : 2)};
}

std::string AbsoluteWindows(std::string_view raw_name, std::string_view current_dir) {
    std::string name(raw_name);
    for (char& c : name) {
        if (c == '/') c = '\\';
    }
    std::string cwd(current_dir);
    for (char& c : cwd) {
        if (c == '/') c = '\\';
    }
    std::string full;
    const bool has_drive = name.size() >= 2 && IsDriveLetter(name[0]) && name[1] == ':';
    if (name.size() >= 2 && name[0] == '\\' && name[1] == '\\') {
        full = name;  // UNC name
    } else if (has_drive && name.size() >= 3 && name[2] == '\\') {
        full = name;         // C:\dir
    } else if (has_drive) {  // C:dir, relative to that drive's folder
        const bool same_drive = cwd.size() >= 2 && (cwd[0] | 0x20) == (name[0] | 0x20);
        full = same_drive ? cwd + "\\" + name.substr(2) : name.substr(0, 2) + "\\" + name.substr(2);
    } else if (!name.empty() && name[0] == '\\') {  // \dir, on the current drive
        full = SplitWindowsRoot(cwd).root + name.substr(1);
    } else {
        full = cwd + "\\" + name;
    }
    WindowsRoot root = SplitWindowsRoot(full);
    // A server's name, or a share's without a separator behind it, is full as it is.
    if (root.root.size() > full.size()) return full;
    std::string result = ResolveWindows(root.root, root.rest, '\\');
    // As the system does, a name that ends in a separator keeps it.
    if (name.back() == '\\' && result.back() != '\\') result += '\\';
    return result;
}

}  // namespace

char FolderSeparator(PathSyntax syntax) {
    return syntax == PathSyntax::kWindows ? '\\' : '/';
}

std::string DirectoryOf(std::string_view name, PathSyntax syntax) {
    std::size_t i = LastSeparator(name, syntax);
    if (i == std::string_view::npos) return {};
    std::size_t length = i + 1;  // the separator included
    if (i > 0 && name[i] == FolderSeparator(syntax) && !IsSeparator(name[i - 1], syntax)) {
        length = i;  // drop the closing separator, unless it is all that is left of a root
    }
    return std::string(name.substr(0, length));
}

std::string FolderPart(std::string_view name, PathSyntax syntax) {
    std::size_t i = LastSeparator(name, syntax);
    return i == std::string_view::npos ? std::string() : std::string(name.substr(0, i + 1));
}

std::string WithTxtExtension(std::string_view name, PathSyntax syntax) {
    std::size_t separator = LastSeparator(name, syntax);
    std::size_t dot = name.rfind('.');
    if (dot != std::string_view::npos && (separator == std::string_view::npos || dot > separator)) {
        name = name.substr(0, dot);
    }
    return std::string(name) + ".txt";
}

std::string AbsoluteName(std::string_view name, std::string_view current_dir, PathSyntax syntax) {
    if (name.empty()) return {};
    return syntax == PathSyntax::kWindows ? AbsoluteWindows(name, current_dir)
                                          : AbsolutePosix(name, current_dir);
}

bool HasControlCharacter(std::string_view name) {
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return true;
    }
    return false;
}

bool HasChargingFileExtension(std::string_view name, PathSyntax syntax) {
    if (syntax == PathSyntax::kWindows) {
        // The system drops dots and spaces at the end of a name: "A.s12. " is "A.s12".
        const std::size_t last = name.find_last_not_of(". ");
        name = name.substr(0, last == std::string_view::npos ? 0 : last + 1);
    }
    const std::size_t separator = LastSeparator(name, syntax);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || (separator != std::string_view::npos && dot < separator)) {
        return false;
    }
    const std::string_view extension = name.substr(dot);
    if (extension.size() != 4) return false;
    return (extension[1] == 's' || extension[1] == 'S') && extension.substr(2) == "12";
}

std::string DerivedDestination(FileLayer& files, const std::string& source) {
    return WithTxtExtension(files.FullPath(source));
}

std::string DefaultDestination(std::string_view program_file, std::string_view file_name,
                               PathSyntax syntax) {
    std::string result = DirectoryOf(program_file, syntax);
    if (result.empty() || result.back() != FolderSeparator(syntax)) {
        result += FolderSeparator(syntax);
    }
    result += file_name;
    return result;
}
