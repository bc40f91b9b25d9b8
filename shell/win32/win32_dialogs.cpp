#include "shell/win32/win32_dialogs.h"

#include <commdlg.h>

#include <algorithm>

#include "shell/files/win32_text.h"
#include "shell/win32/win32_about_box.h"
#include "shell/win32/win32_controls.h"
#include "shell/win32/win32_text_ink.h"

namespace {

// Room for many names chosen at once.
constexpr std::size_t kAnswerSize = 64 * 1024;

}  // namespace

std::wstring DialogFilter(const std::vector<FileFilter>& filters) {
    std::wstring filter;
    for (const FileFilter& entry : filters) {
        // Adding the character L'\0' really appends a NUL, where a literal L"\0" would add
        // nothing. "Text" with "*.txt" becomes Text, NUL, *.txt, NUL.
        filter += Wide(entry.description) + L'\0' + Wide(entry.pattern) + L'\0';
    }
    if (!filter.empty()) filter += L'\0';
    return filter;
}

std::vector<std::wstring> SplitDialogAnswer(const wchar_t* answer) {
    std::vector<std::wstring> parts;
    // Each step skips a part and its NUL; an empty part ends the list, so the answer must close
    // with two NULs.
    for (const wchar_t* part = answer; *part != L'\0'; part += parts.back().size() + 1) {
        parts.emplace_back(part);
    }
    if (parts.size() <= 1) return parts;
    std::wstring folder = parts.front();
    if (folder.back() != L'\\') folder += L'\\';
    std::vector<std::wstring> names;
    for (std::size_t i = 1; i < parts.size(); ++i) names.push_back(folder + parts[i]);
    return names;
}

namespace {

// The control of a message box that holds its text.
constexpr int kMessageTextId = 0xFFFF;

HHOOK message_hook = nullptr;

// A window's place in its parent's client area.
RECT PlaceInParent(HWND window) {
    RECT place{};
    ::GetWindowRect(window, &place);
    ::MapWindowPoints(HWND_DESKTOP, ::GetParent(window), reinterpret_cast<POINT*>(&place), 2);
    return place;
}

// Moves a window by `dx` pixels in its parent.
void MoveBy(HWND window, int dx) {
    const RECT place = PlaceInParent(window);
    ::SetWindowPos(window, nullptr, place.left + dx, place.top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Widens the text of a message box, which the system sizes to its characters' advances, to the
// width that its glyphs are drawn in. The box grows with it where the text would take more than
// half of its right margin, keeping its centre and its buttons centred.
void FitMessageText(HWND box) {
    HWND text = ::GetDlgItem(box, kMessageTextId);
    if (text == nullptr) return;
    const RECT place = PlaceInParent(text);
    const int width = place.right - place.left;
    std::wstring content(static_cast<std::size_t>(::GetWindowTextLengthW(text)) + 1, L'\0');
    content.resize(static_cast<std::size_t>(
        ::GetWindowTextW(text, content.data(), static_cast<int>(content.size()))));
    const auto font = reinterpret_cast<HFONT>(::SendMessageW(text, WM_GETFONT, 0, 0));
    const int more = DrawnTextWidth(font, content, DT_WORDBREAK | DT_EXPANDTABS, width) - width;
    if (more <= 0) return;
    ::SetWindowPos(text, nullptr, 0, 0, width + more, place.bottom - place.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT client{};
    ::GetClientRect(box, &client);
    const int grow = std::max(0, more - static_cast<int>(client.right - place.right) / 2);
    if (grow == 0) return;
    RECT outer{};
    ::GetWindowRect(box, &outer);
    ::SetWindowPos(box, nullptr, outer.left - grow / 2, outer.top, outer.right - outer.left + grow,
                   outer.bottom - outer.top, SWP_NOZORDER | SWP_NOACTIVATE);
    for (HWND child = ::GetWindow(box, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[16] = {};
        ::GetClassNameW(child, name, 16);
        if (::lstrcmpiW(name, L"Button") == 0) MoveBy(child, grow / 2);
    }
}

// The first dialog that the thread sets up after the hook is set is the message box: fitted
// once its own set-up has sized its controls, before it is shown.
LRESULT CALLBACK MessageBoxHook(int code, WPARAM wparam, LPARAM lparam) {
    const LRESULT next = ::CallNextHookEx(message_hook, code, wparam, lparam);
    const auto* call = reinterpret_cast<const CWPRETSTRUCT*>(lparam);
    if (code == HC_ACTION && call->message == WM_INITDIALOG && message_hook != nullptr) {
        ::UnhookWindowsHookEx(message_hook);
        message_hook = nullptr;
        FitMessageText(call->hwnd);
    }
    return next;
}

}  // namespace

void RealWin32Dialogs::Message(HWND owner, MessageKind kind, const std::string& title,
                               const std::string& text) {
    const UINT icon = kind == MessageKind::kError ? MB_ICONERROR : MB_ICONINFORMATION;
    message_hook =
        ::SetWindowsHookExW(WH_CALLWNDPROCRET, MessageBoxHook, nullptr, ::GetCurrentThreadId());
    ::MessageBoxW(owner, Wide(text).c_str(), Wide(title).c_str(), MB_OK | icon);
    if (message_hook != nullptr) ::UnhookWindowsHookEx(message_hook);
    message_hook = nullptr;
}

std::vector<std::string> RealWin32Dialogs::ChooseFiles(HWND owner, const FileDialogSetup& setup) {
    std::wstring answer(kAnswerSize, L'\0');
    const std::wstring preset = Wide(setup.file_name);
    // Overwrites as many zeros as the preset has characters, so up to 65,534 of them leave the
    // buffer's size unchanged with at least two NULs behind.
    answer.replace(0, std::min(preset.size(), kAnswerSize - 2), preset);
    const std::wstring filter = DialogFilter(setup.filters);
    const std::wstring folder = Wide(setup.initial_folder);

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = answer.data();
    // Counted in characters, not bytes.
    dialog.nMaxFile = static_cast<DWORD>(answer.size());
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    // No title and no default extension of their own; no read-only check box; resizable.
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING;
    BOOL chosen = FALSE;
    if (setup.kind == FileDialogKind::kOpen) {
        dialog.Flags |= OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_SHAREAWARE;
        // Together with OFN_EXPLORER this gives NUL-separated names, the form SplitDialogAnswer
        // reads.
        if (setup.multi_select) dialog.Flags |= OFN_ALLOWMULTISELECT;
        chosen = ::GetOpenFileNameW(&dialog);
    } else {
        chosen = ::GetSaveFileNameW(&dialog);  // no question before an existing file
    }
    std::vector<std::string> names;
    // A dialog that fails, for instance because the names do not fit the buffer, ends here just
    // like a cancelled one.
    if (!chosen) return names;
    for (const std::wstring& name : SplitDialogAnswer(answer.c_str())) {
        names.push_back(Utf8FromWide(name));
    }
    return names;
}

void RealWin32Dialogs::ShowAboutBox(HWND owner, const WindowProgram& program, HFONT font) {
    ShowWin32AboutBox(owner, program, font);
}
