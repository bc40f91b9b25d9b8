// The About box of the Win32 window programs: caption "About", a fixed dialog border, centred
// on the screen at every opening, client area 298 x 213, with the program's picture, product
// name, version and the maker's details on an etched panel, and OK as its default button.
#pragma once

#include <windows.h>

#include "shell/form/window_program.h"

// The controls' identifiers, for GetDlgItem.
enum AboutBoxControl : int {
    kAboutPanel = 100,
    kAboutProgramIcon,
    kAboutProductName,
    kAboutVersion,
    kAboutCopyright,
    kAboutComments,
    kAboutOkButton = IDOK,
};

inline constexpr int kAboutClientWidth = 298;
inline constexpr int kAboutClientHeight = 213;

// Shows the box modally over `owner` until OK, Return, Escape or its close box closes it.
void ShowWin32AboutBox(HWND owner, const WindowProgram& program, HFONT font);
