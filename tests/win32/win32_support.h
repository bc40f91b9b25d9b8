// Helpers of the Win32 window tests: dialogs answered in advance, a window of either program
// with its converter and a faulty file layer, the event loop run until it is idle, sample
// files, and a check of the next real modal box from inside its own loop.
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/block_converter.h"
#include "shell/files/file_layers.h"
#include "shell/win32/win32_dialogs.h"
#include "shell/win32/win32_main_window.h"
#include "support/faulty_file_layer.h"

namespace win32_testing {

struct ShownMessage {
    MessageKind kind;
    std::string title;
    std::string text;
    HWND owner;
};

// Records every box instead of showing it; file dialogs take the answers queued in advance
// and cancel when none is left.
class ScriptedDialogs final : public Win32Dialogs {
public:
    std::vector<ShownMessage> messages;
    std::vector<FileDialogSetup> file_dialogs;
    std::deque<std::vector<std::string>> answers;
    int about_boxes = 0;
    // Called while a message is "shown".
    std::function<void(const ShownMessage&)> on_message;

    void Message(HWND owner, MessageKind kind, const std::string& title,
                 const std::string& text) override;
    std::vector<std::string> ChooseFiles(HWND owner, const FileDialogSetup& setup) override;
    void ShowAboutBox(HWND, const WindowProgram&, HFONT) override { ++about_boxes; }
    std::vector<std::string> Texts() const;
};

enum class Program { k800, k803 };
WindowProgram ProgramData(Program program);

// One main window of either program.
class Window {
public:
    Window(Program program, std::vector<std::string> arguments,
           std::string program_file = "C:\\orvane\\orvane800.exe");
    Win32MainWindow* operator->() { return window_.get(); }
    Win32MainWindow& view() { return *window_; }
    // Shows the window and runs the event loop until it is idle: the first size notification
    // and the unattended run, if there is one, have been handled.
    void ShowAndSettle();
    // Sends a menu command or clicks the button, and runs the event loop until it is idle.
    void Command(int id);
    // "maximum/position" of the gauge.
    std::string Gauge() const;

    ScriptedDialogs dialogs;
    testing_support::FaultyFileLayer files{HostFileLayer()};

private:
    WindowProgram data_;
    std::unique_ptr<BlockConverter> converter_;
    std::unique_ptr<Win32MainWindow> window_;
};

// Runs the thread's event loop until no message has come for a while.
void RunUntilIdle();

// The text of a window, in UTF-8.
std::string TextOf(HWND window);
// A window's place in the client area of its parent.
RECT PlaceInParent(HWND window);

// The columns that text takes, counted from the left edge of what was looked at: the first and
// the last that hold a pixel of another colour than the top left one; both -1 when none does.
struct InkColumns {
    int first = -1;
    int last = -1;
    int Width() const { return last < 0 ? 0 : last - first + 1; }
};
// The ink of `rect` of a window as it stands on the screen: `rect` in the coordinates of the
// whole window, its frame and menu bar included.
InkColumns WindowInk(HWND window, RECT rect);
// The ink of `text` drawn alone in `font`, with room on every side: on one line, or with
// `width` given, broken into lines of that width as a static control breaks its text.
InkColumns TextInk(HFONT font, const std::wstring& text, int width = 0);

// Writes a sample file of `blocks` blocks of the program's kind and `extra` bytes more.
void MakeSample(Program program, const std::string& name, int blocks, int extra = 0);
// The output of the core's run, with no window, for the same source and layout.
std::string CoreOutput(Program program, const std::string& source, const std::string& dest,
                       bool table_layout = false);

// Calls `answer` with the next window of class `window_class` that the thread shows (a
// message box, a file dialog, the About box), from inside its modal loop; `answer` must close
// it. Returns a flag that tells whether it came.
std::shared_ptr<bool> AnswerNextBox(const wchar_t* window_class, std::function<void(HWND)> answer);

}  // namespace win32_testing
