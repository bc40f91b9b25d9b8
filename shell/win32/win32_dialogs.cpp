/*
 * Shows message boxes, file dialogs and the About box, turning UTF-8 into UTF-16 on the way in and
 * chosen names back on the way out. ChooseFiles builds the filter with DialogFilter, lets the
 * common dialog write into one large buffer, and has SplitDialogAnswer cut that buffer into full
 * names.
 */
#include "shell/win32/win32_dialogs.h"

#include <commdlg.h>

#include "shell/files/win32_text.h"
#include "shell/win32/win32_about_box.h"
#include "shell/win32/win32_controls.h"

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

void RealWin32Dialogs::Message(HWND owner, MessageKind kind, const std::string& title,
                               const std::string& text) {
    const UINT icon = kind == MessageKind::kError ? MB_ICONERROR : MB_ICONINFORMATION;
    ::MessageBoxW(owner, Wide(text).c_str(), Wide(title).c_str(), MB_OK | icon);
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
