/*
 * Rewrites a Windows folder name for the path syntax asked for.
 */
#include "shell/form/window_program.h"

std::string HostDialogFolder(const std::string& windows_folder, PathSyntax syntax) {
    if (syntax == PathSyntax::kWindows) return windows_folder;
    std::string folder = windows_folder;
    // The size test keeps folder[1] within an empty name's bounds.
    if (folder.size() >= 2 && folder[1] == ':') folder.erase(0, 2);
    for (char& c : folder) {
        if (c == '\\') c = '/';
    }
    return folder;
}
