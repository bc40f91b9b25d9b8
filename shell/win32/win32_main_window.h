// The Win32 view of the main window: it builds the controls and the menu of TForm1 with plain
// Win32 (wide functions), draws them and forwards their events to the form, which decides
// everything. Outer frame at (280, 167), fixed border with no maximise box.
//
// The end of the session (as SIGTERM, 143): during a run, the gauge step takes the messages
// sent to the window (PeekMessage with PM_QS_SENDMESSAGE, when the percentage changes or 50 ms
// have passed; nothing posted is taken) and answers WM_QUERYENDSESSION by stopping the run
// (TForm1::SessionEndAsked), not the program; after that the run takes no sent message, so
// WM_ENDSESSION waits until both files are closed. The stopped run's message first takes what
// was sent, so WM_ENDSESSION with TRUE ends the process (the program's ExitProcess) before any
// box, as it does at once between runs; FALSE, or none, leaves the window with that message.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/block_converter.h"
#include "shell/form/form1.h"
#include "shell/form/form_view.h"
#include "shell/form/window_facts.h"
#include "shell/form/window_program.h"
#include "shell/run/file_layer.h"
#include "shell/win32/win32_dialogs.h"
#include "shell/win32/win32_gauge.h"

// The menu commands' identifiers (WM_COMMAND), the menu items in FormMenuItem's order; none
// is IDOK or IDCANCEL, which the dialog keys send.
enum MainMenuCommand : int {
    kSourceMenu = 101,
    kDestMenu,
    kColumnMenu,
    kTableMenu,
    kAboutMenu,
    kExitMenu,
    kButton1,
    kEditSource,
    kEditDest,
};

constexpr int CommandOf(FormMenuItem item) {
    return kSourceMenu + static_cast<int>(item);
}
static_assert(CommandOf(FormMenuItem::kExitMenu) == kExitMenu);

class Win32MainWindow final : public FormView {
public:
    // Builds the window hidden and makes its form, which runs FormCreate.
    Win32MainWindow(const WindowProgram& program, BlockConverter& converter, FileLayer& files,
                    Win32Dialogs& dialogs, ProcessStart process);
    ~Win32MainWindow() override;
    Win32MainWindow(const Win32MainWindow&) = delete;
    Win32MainWindow& operator=(const Win32MainWindow&) = delete;

    // Shows the window; the first size notification follows once it has been drawn.
    void Show();
    // Handles one message of the event loop: the dialog keys (Tab between the controls, Return
    // and space on the button) go to the controls, the rest is dispatched.
    void Dispatch(MSG& message);
    // False once the window has been destroyed.
    bool IsOpen() const { return window_ != nullptr; }

    TForm1& Form() { return *form_; }
    HWND Handle() const { return window_; }
    HWND Button1() const { return button_; }
    HWND EditSource() const { return edit_source_; }
    HWND EditDest() const { return edit_dest_; }
    const Win32Gauge& ProgressBar1() const { return *gauge_; }
    HMENU Menu() const { return menu_; }

    // FormView.
    std::string FieldText(FormControl field) override;
    void SetFieldText(FormControl field, const std::string& text) override;
    void RepaintNow(FormControl control) override;
    void SetChecked(FormMenuItem item, bool checked) override;
    void SetGaugeMax(std::uint64_t max) override { gauge_->SetMaxValue(max); }
    // Also, when the percentage shown changes or some tens of milliseconds have passed since
    // the last time, handles what other threads and processes send to the window (the end of
    // the session), taking nothing posted, input included.
    void SetGaugePosition(std::uint64_t position) override;
    void ShowMessage(MessageKind kind, const std::string& title, const std::string& text) override;
    std::vector<std::string> ChooseFiles(const FileDialogSetup& setup) override;
    void ShowAboutBox() override;
    void CloseWindow() override;
    void DropInput() override;
    void EndProgram() override { ::PostQuitMessage(0); }
    // Makes the form and the window watch `stop`: a run asks it before each block, a timer
    // looks at it between runs, and the end of the session makes it.
    void WatchStopRequest(StopRequest& stop);
    // What ends the process when the session ends (WM_ENDSESSION), with the exit status; the
    // system may end it at any time after that message has been answered. The program passes
    // ExitProcess; by default the event loop is only told to end.
    void SetSessionEnd(std::function<void(int status)> end) { session_end_ = std::move(end); }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam);
    void BuildControls();
    // The menu bar's commands and "Формат", drawn by the window in the system's menu font and
    // measured as that font draws them (MeasureMenuBarItem, DrawMenuBarItem).
    void BuildMenu();
    void MeasureMenuBarItem(MEASUREITEMSTRUCT& item) const;
    void DrawMenuBarItem(const DRAWITEMSTRUCT& item) const;
    void FitClientArea();
    void Command(int id);
    void Dropped(HDROP drop);
    HWND Edit(FormControl field) const;
    void TakeSentMessages(bool percent_changed);
    LRESULT OnMessageDuringRun(UINT message, WPARAM wparam, LPARAM lparam);
    void RequestStop();
    void EndSession();

    const WindowProgram& program_;
    const MainWindowFacts facts_;
    Win32Dialogs& dialogs_;
    HFONT font_ = nullptr;
    HFONT menu_font_ = nullptr;               // the system's menu font
    std::vector<std::wstring> bar_captions_;  // by the bar items' data
    HWND window_ = nullptr;
    HWND button_ = nullptr;
    HWND edit_source_ = nullptr;
    HWND edit_dest_ = nullptr;
    HWND focus_ = nullptr;  // the control that has the focus while the window is inactive
    HMENU menu_ = nullptr;
    std::unique_ptr<Win32Gauge> gauge_;
    std::unique_ptr<TForm1> form_;
    bool shown_ = false;
    StopRequest* stop_ = nullptr;
    std::function<void(int status)> session_end_;
    ULONGLONG last_sent_check_ = 0;
    bool in_run_check_ = false;  // the run's gauge step is handling the sent messages
};

// The window's font: "MS Sans Serif", 11 pixels high.
HFONT CreateWindowFont();
