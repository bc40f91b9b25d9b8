// What sets one window program apart from the other: texts, widths, names, the open dialog's
// folder and the layout menu. Texts are UTF-8. The program's picture is each view's own: a Qt
// resource that the program hands to RunWindowProgram, a Win32 resource of the program.
#pragma once

#include <string>

#include "shell/run/file_names.h"

struct WindowProgram {
    std::string title;               // application title and window caption
    std::string product_name;        // shown in the About box
    int client_width;                // of the main window; the client height is 140 for both
    int field_width;                 // of the two file-name fields and the gauge
    int button_left;                 // of the start button
    std::string default_dest_name;   // "800.TXT": beside the program, for one argument
    std::string open_dialog_folder;  // as written on Windows: "C:\REDURA12\CHARGING"
    bool has_format_menu;            // "Формат" with "Столбец" and "Таблица"
};

inline constexpr int kClientHeight = 140;

// The open dialog's initial folder in a path syntax: on Windows as written, on POSIX without
// its drive prefix and with "/" between folders ("C:\temp\803" gives "/temp/803").
std::string HostDialogFolder(const std::string& windows_folder, PathSyntax syntax = kHostSyntax);
