// The modal boxes of the Win32 window programs behind one small interface: message boxes, the
// common file dialogs and the About box. The programs use RealWin32Dialogs; tests answer in
// advance. Texts and names are UTF-8.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "shell/form/file_dialog_setup.h"
#include "shell/form/window_program.h"
#include "shell/run/run_outcome.h"

class Win32Dialogs {
public:
    virtual ~Win32Dialogs() = default;

    // A modal box over `owner` with the kind's icon, `title` as caption and one OK button.
    virtual void Message(HWND owner, MessageKind kind, const std::string& title,
                         const std::string& text) = 0;
    // The names chosen, in the order the dialog gives them; empty when the user cancelled.
    virtual std::vector<std::string> ChooseFiles(HWND owner, const FileDialogSetup& setup) = 0;
    // Shows the About box modally until it is closed.
    virtual void ShowAboutBox(HWND owner, const WindowProgram& program, HFONT font) = 0;
};

// The real boxes: MessageBoxW, GetOpenFileNameW and GetSaveFileNameW, and the About box.
class RealWin32Dialogs final : public Win32Dialogs {
public:
    void Message(HWND owner, MessageKind kind, const std::string& title,
                 const std::string& text) override;
    std::vector<std::string> ChooseFiles(HWND owner, const FileDialogSetup& setup) override;
    void ShowAboutBox(HWND owner, const WindowProgram& program, HFONT font) override;
};

// The filter of a file dialog as Windows takes it: pairs of description and pattern, each
// ended by a NUL, and a NUL after the last pair. Empty when there is no filter.
std::wstring DialogFilter(const std::vector<FileFilter>& filters);

// The names of a dialog's answer: a single full name, or with several files chosen the folder
// followed by the file names, each ended by a NUL.
std::vector<std::wstring> SplitDialogAnswer(const wchar_t* answer);
