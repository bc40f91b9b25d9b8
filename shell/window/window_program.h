// What sets one window program apart from the other: texts, widths, names, the open dialog's
// folder, the layout menu, the converter's start-up step and the picture.
#pragma once

#include <QFont>
#include <QString>
#include <string>

struct WindowProgram {
    QString title;                  // application title and window caption
    QString product_name;           // shown in the About box
    int client_width;               // of the main window; the client height is 140 for both
    int field_width;                // of the two file-name fields and the gauge
    int button_left;                // of the start button
    std::string default_dest_name;  // "800.TXT": beside the program, for one argument
    QString open_dialog_folder;     // as written on Windows: "C:\REDURA12\CHARGING"
    bool has_format_menu;           // "Формат" with "Столбец" and "Таблица"
    void (*init_converter)();       // the converter's start-up step
    QString picture;                // resource name of the 80 x 80 picture
};

// The open dialog's initial folder on this system: on Windows as written, elsewhere without
// its drive prefix and with "/" between folders ("C:\temp\803" gives "/temp/803").
QString HostDialogFolder(const QString& windows_folder);

// The font of both windows: "MS Sans Serif" 11 pixels high, or the nearest sans-serif font.
QFont WindowFont();
