// What the Win32 windows share when they build their controls: UTF-8 texts as wide strings,
// and a child control made with the window's font. Internal to shell/win32. Windows only.
#pragma once

#include <windows.h>

#include <string>

// The UTF-16 form of a UTF-8 text; empty when the text is not valid UTF-8.
std::wstring Wide(const std::string& text);

// Where a control stands in its parent's client area, in pixels.
struct ControlPlace {
    int left;
    int top;
    int width;
    int height;
};

// Makes a visible child control of `parent` with the identifier `id` and sets its font.
HWND MakeControl(HWND parent, DWORD ex_style, const wchar_t* window_class, const wchar_t* text,
                 DWORD style, int id, ControlPlace place, HFONT font);
