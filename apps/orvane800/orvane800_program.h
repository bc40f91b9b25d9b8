// What makes the window program orvane800: call-record files into the call-record table.
#pragma once

#include "shell/form/window_program.h"

inline WindowProgram Orvane800Program() {
    return WindowProgram{
        .title = "Orvane 800.S12",
        .product_name = "Orvane 800.S12",
        .client_width = 292,
        .field_width = 273,
        .button_left = 96,
        .default_dest_name = "800.TXT",
        .open_dialog_folder = "C:\\REDURA12\\CHARGING",
        .has_format_menu = false,
    };
}
