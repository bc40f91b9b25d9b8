// The About box of the Win32 window programs: a fixed dialog border, centred on the screen at
// every opening, with the program's picture, product name, version and the maker's details on
// an etched panel, and OK as its default button; its texts and places (caption "About",
// client area 298 x 213) from AboutBoxFactsOf (shell/form/window_facts.h).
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

// Shows the box modally over `owner` until OK, Return, Escape or its close box closes it.
void ShowWin32AboutBox(HWND owner, const WindowProgram& program, HFONT font);
