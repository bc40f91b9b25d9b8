/*
 * Converts UTF-8 texts for the wide Windows calls and creates child controls that carry the
 * caller's font.
 */
#include "shell/win32/win32_controls.h"

#include "shell/files/win32_text.h"

std::wstring Wide(const std::string& text) {
    std::wstring wide;
    WideFromUtf8(text, wide);
    return wide;
}

HWND MakeControl(HWND parent, DWORD ex_style, const wchar_t* window_class, const wchar_t* text,
                 DWORD style, int id, ControlPlace place, HFONT font) {
    // For a child window the menu argument holds the control's identifier, which GetDlgItem and
    // WM_COMMAND use. A failed creation is returned as null.
    HWND control = ::CreateWindowExW(ex_style, window_class, text, WS_CHILD | WS_VISIBLE | style,
                                     place.left, place.top, place.width, place.height, parent,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                     ::GetModuleHandleW(nullptr), nullptr);
    ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}
