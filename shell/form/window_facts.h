// The main window and its About box described once: the places and texts of their controls,
// the menu and its first check mark, the window's position. Both views (Qt and Win32) build
// from this table; what differs between the programs comes from their WindowProgram. Texts
// are UTF-8; places are pixels.
#pragma once

#include <string>
#include <vector>

#include "shell/form/form_view.h"
#include "shell/form/window_program.h"

struct FormPlace {
    int left;
    int top;
    int width;
    int height;
};

// A control's text and place in its parent's client area.
struct ControlFacts {
    std::string text;
    FormPlace place;
};

// An item of the menu bar: a command, or a popup menu with command items of its own.
struct MenuFacts {
    std::string caption;
    FormMenuItem command;          // for a command; unused for a popup
    std::vector<MenuFacts> items;  // a popup's items; empty for a command
};

struct MainWindowFacts {
    // The whole window, frame included, on the screen.
    int left;
    int top;
    int client_width;
    int client_height;
    // In the client area; the fields show their texts until FormCreate empties them. The
    // button comes first in the tab order and holds the focus at the start.
    ControlFacts button1;
    ControlFacts edit_source;
    ControlFacts edit_dest;
    FormPlace gauge;
    // The menu bar, left to right; "Формат" only in a program with the layout menu.
    std::vector<MenuFacts> menu_bar;
    // The layout item checked when the window is made (the form sets the mark).
    FormMenuItem first_layout;
};

// The About box: a fixed dialog centred on the screen, the program's picture, product name,
// version and the maker's details on an etched panel, and an OK button.
struct AboutBoxFacts {
    std::string title;
    int client_width;
    int client_height;
    FormPlace panel;  // in the client area
    // In the panel. A one-line label's size is the box Win32 draws its text in; Qt sizes a
    // one-line label to its text and places it at the same corner.
    FormPlace picture;       // 80 x 80
    FormPlace product_name;  // its text: the program's product_name
    ControlFacts version;
    ControlFacts copyright;
    ControlFacts comments;   // wrapped in its box
    ControlFacts ok_button;  // in the client area; the default button
};

MainWindowFacts MainWindowFactsOf(const WindowProgram& program);
AboutBoxFacts AboutBoxFactsOf();
