// How a file dialog is shown: what the open and the save dialog hold between two showings.
#pragma once

#include <string>
#include <vector>

enum class FileDialogKind { kOpen, kSave };

// One entry of a dialog's filter: its description and its pattern, as Windows writes them
// ("s12", "*.s12"); "*.*" lists every file.
struct FileFilter {
    std::string description;
    std::string pattern;
    bool operator==(const FileFilter&) const = default;
};

struct FileDialogSetup {
    FileDialogKind kind = FileDialogKind::kOpen;
    std::vector<FileFilter> filters;  // the first is selected; empty: every file
    std::string initial_folder;       // empty: the dialog's usual folder
    std::string file_name;            // the preset name: the name last chosen in this dialog
    bool multi_select = false;
};
