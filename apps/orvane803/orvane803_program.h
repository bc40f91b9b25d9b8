// What makes the window program orvane803: meter files into a column or table listing.
#pragma once

#include "shell/form/window_program.h"

inline WindowProgram Orvane803Program() {
    return WindowProgram{
        .title = "Orvane 803.S12",
        .product_name = "Orvane 803.S12",
        .client_width = 322,
        .field_width = 305,
        .button_left = 120,
        .default_dest_name = "803.TXT",
        .open_dialog_folder = "C:\\temp\\803",
        .has_format_menu = true,
    };
}
