// The Win32 main window, driven by messages as a user's clicks and menu commands send them,
// with the dialogs answered in advance: the window as it is made, the start sequence for 0 to
// 3 arguments, each run outcome with its message, the layout menu, a dropped file and the
// About box; and the real message box, About box and open dialog, answered from inside their
// own loops. Runs under Wine with a display.
#include <gtest/gtest.h>
#include <windows.h>
// These need windows.h first.
#include <commdlg.h>
#include <dlgs.h>
#include <sddl.h>
#include <shlobj.h>
#include <winver.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "shell/files/stop_signals.h"
#include "shell/files/win32_text.h"
#include "shell/run/file_names.h"
#include "shell/run/quoted_name.h"
#include "shell/win32/win32_about_box.h"
#include "shell/win32/win32_controls.h"
#include "shell/win32/win32_resources.h"
#include "support/test_support.h"
#include "win32_support.h"

bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

namespace {

using testing_support::TempDir;
using win32_testing::Program;
using win32_testing::TextOf;
using win32_testing::Window;
using Texts = std::vector<std::string>;

std::string MenuText(HMENU menu, int position) {
    wchar_t text[64] = {};
    ::GetMenuStringW(menu, static_cast<UINT>(position), text, 64, MF_BYPOSITION);
    return Utf8FromWide(text);
}

bool IsChecked(HMENU menu, int id) {
    return (::GetMenuState(menu, static_cast<UINT>(id), MF_BYCOMMAND) & MF_CHECKED) != 0;
}

class Win32WindowTest : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return dir / name; }
    TempDir dir;
};

TEST_F(Win32WindowTest, WindowAsMade) {
    struct Case {
        Program program;
        const char* caption;
        int width, field_width, button_left;
        Texts menu;
    };
    const Texts common = {"Источник", "Назначение", "О программе", "Выход"};
    for (const Case& c : {Case{Program::k800, "Orvane 800.S12", 292, 273, 96, common},
                          Case{Program::k803,
                               "Orvane 803.S12",
                               322,
                               305,
                               120,
                               {"Источник", "Назначение", "Формат", "О программе", "Выход"}}}) {
        SCOPED_TRACE(c.caption);
        Window window(c.program, {});
        HWND main = window->Handle();
        EXPECT_EQ(TextOf(main), c.caption);
        RECT outer{}, client{};
        ::GetWindowRect(main, &outer);
        ::GetClientRect(main, &client);
        EXPECT_EQ(outer.left, 280);  // the outer frame, not the client area
        EXPECT_EQ(outer.top, 167);
        EXPECT_EQ(client.right, c.width);
        EXPECT_EQ(client.bottom, 140);
        const LONG_PTR style = ::GetWindowLongPtrW(main, GWL_STYLE);
        EXPECT_NE(::GetClassLongPtrW(main, GCLP_HICON), 0);  // the program's icon
        EXPECT_TRUE(::GetWindowLongPtrW(main, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
        EXPECT_TRUE(style & WS_MINIMIZEBOX);
        EXPECT_TRUE(style & WS_SYSMENU);
        EXPECT_FALSE(style & WS_MAXIMIZEBOX);
        EXPECT_FALSE(style & WS_THICKFRAME);  // no resizing by dragging
        EXPECT_EQ(::GetSysColorBrush(COLOR_BTNFACE),
                  reinterpret_cast<HBRUSH>(::GetSysColorBrush(
                      static_cast<int>(::GetClassLongPtrW(main, GCLP_HBRBACKGROUND) - 1))));

        EXPECT_EQ(win32_testing::PlaceInParent(window->EditSource()),
                  (RECT{8, 8, c.field_width, 21}));
        EXPECT_EQ(win32_testing::PlaceInParent(window->EditDest()),
                  (RECT{8, 40, c.field_width, 21}));
        EXPECT_EQ(win32_testing::PlaceInParent(window->ProgressBar1().Handle()),
                  (RECT{8, 72, c.field_width, 17}));
        EXPECT_EQ(win32_testing::PlaceInParent(window->Button1()),
                  (RECT{c.button_left, 104, 81, 25}));
        EXPECT_EQ(TextOf(window->Button1()), "Старт");
        EXPECT_EQ(TextOf(window->EditSource()), "");
        EXPECT_EQ(TextOf(window->EditDest()), "");
        EXPECT_EQ(window.Gauge(), "100/0");

        // The tab order: the button, the source, the destination; the button has the focus.
        window.ShowAndSettle();
        ::SetForegroundWindow(main);
        win32_testing::RunUntilIdle();
        EXPECT_EQ(::GetFocus(), window->Button1());
        EXPECT_EQ(::GetNextDlgTabItem(main, window->Button1(), FALSE), window->EditSource());
        EXPECT_EQ(::GetNextDlgTabItem(main, window->EditSource(), FALSE), window->EditDest());
        EXPECT_EQ(::GetNextDlgTabItem(main, window->EditDest(), FALSE), window->Button1());

        // The commands on the menu bar, no accelerator letters; "Формат" holds check items.
        HMENU menu = ::GetMenu(main);
        Texts items;
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
            items.push_back(MenuText(menu, i));
            EXPECT_EQ(items.back().find('&'), std::string::npos);
            HMENU sub = ::GetSubMenu(menu, i);
            EXPECT_EQ(sub != nullptr, items.back() == "Формат");
            if (sub != nullptr) {
                EXPECT_EQ(MenuText(sub, 0), "Столбец");
                EXPECT_EQ(MenuText(sub, 1), "Таблица");
                EXPECT_TRUE(IsChecked(menu, kColumnMenu));
                EXPECT_FALSE(IsChecked(menu, kTableMenu));
            }
        }
        EXPECT_EQ(items, c.menu);
    }
}

TEST_F(Win32WindowTest, StartSequence) {
    const std::string in = Path("A0001.s12");
    win32_testing::MakeSample(Program::k800, in, 2);
    const std::string done = run_text::kDone;
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        std::string program_file, source, dest;
        Texts messages;
    };
    // The program's folder: one its user may write, and one that denies adding files (as
    // C:\\Program Files does to users).
    std::filesystem::create_directory(Path("bin"));
    PSECURITY_DESCRIPTOR denying = nullptr;
    ASSERT_TRUE(::ConvertStringSecurityDescriptorToSecurityDescriptorW(
        L"D:(D;OICI;0x6;;;WD)(A;OICI;FA;;;WD)", SDDL_REVISION_1, &denying, nullptr));
    SECURITY_ATTRIBUTES attributes{sizeof(attributes), denying, FALSE};
    ASSERT_TRUE(::CreateDirectoryW(Wide(Path("installed")).c_str(), &attributes));
    ::LocalFree(denying);
    const std::string derived = WithTxtExtension(HostFileLayer().FullPath("A0001.s12"));
    const std::vector<Case> cases = {
        {"0 arguments", {}, "C:\\x\\orvane800.exe", "", "", {}},
        {"1 argument",
         {"A0001.s12"},
         Path("bin\\orvane800.exe"),
         "A0001.s12",
         Path("bin\\800.TXT"),
         {run_text::kSourceNameWrong}},
        {"1 argument, the program's folder denies new files",
         {"A0001.s12"},
         Path("installed\\orvane800.exe"),
         "A0001.s12",
         derived,
         {run_text::kSourceNameWrong}},
        {"1 argument, the program's folder missing",
         {in},
         "C:\\x\\orvane800.exe",
         in,
         Path("A0001.txt"),
         {done}},
        {"2 arguments", {in, Path("out.txt")}, "C:\\x\\orvane800.exe", in, Path("out.txt"), {done}},
        {"2 arguments, folder missing",
         {in, Path("none\\out.txt")},
         "C:\\x\\orvane800.exe",
         in,
         Path("A0001.txt"),
         {done}},
        {"2 arguments, bare destination",
         {in, "OUT.TXT"},
         "C:\\x\\orvane800.exe",
         in,
         Path("A0001.txt"),
         {done}},
        {"3 arguments",
         {in, Path("out.txt"), "x"},
         "C:\\x\\orvane800.exe",
         "",
         "",
         {run_text::kSourceNameWrong}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Window window(Program::k800, c.arguments, c.program_file);
        EXPECT_EQ(TextOf(window->EditSource()), c.source);
        EXPECT_EQ(TextOf(window->EditDest()), c.dest);
        EXPECT_TRUE(window->Form().RunPending());
        bool visible_during_run = false;
        window.dialogs.on_message = [&](const win32_testing::ShownMessage&) {
            visible_during_run = ::IsWindowVisible(window->Handle()) != FALSE;
        };
        window.ShowAndSettle();
        EXPECT_EQ(window.dialogs.Texts(), c.messages);
        EXPECT_EQ(visible_during_run, !c.messages.empty());
        EXPECT_EQ(window->Form().RunPending(), c.arguments.empty());
        EXPECT_EQ(window->IsOpen(), c.messages != Texts{done});

        // Minimising and restoring starts nothing.
        if (window->IsOpen()) {
            ::ShowWindow(window->Handle(), SW_MINIMIZE);
            ::ShowWindow(window->Handle(), SW_RESTORE);
            win32_testing::RunUntilIdle();
        }
        EXPECT_EQ(window.dialogs.Texts(), c.messages);
    }
}

// Each run outcome with its message, the window closed or left open, the exit status.
TEST_F(Win32WindowTest, RunOutcomes) {
    struct Case {
        const char* what;
        const char* fail_operation;
        bool missing_source, missing_folder;
        std::string message;  // empty: the event loop's error report
        bool closes;
        std::string gauge;
    };
    const std::vector<Case> cases = {
        {"success", nullptr, false, false, run_text::kDone, true, "0/0"},
        {"main phase", "ReadBlock", false, false, run_text::kFailed, true, "3/2"},
        {"destination not created", "CreateTextFile", false, false, run_text::kDestNameWrong, false,
         "100/0"},
        {"destination folder", nullptr, false, true, run_text::kDestFolderWrong, false, "100/0"},
        {"source name", nullptr, true, false, run_text::kSourceNameWrong, false, "100/0"},
        {"source cannot be opened", "OpenBlockFile", false, false, "", false, "100/0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string in = Path(c.missing_source ? "none.s12" : "A0001.s12");
        win32_testing::MakeSample(Program::k803, Path("A0001.s12"), 3);
        // A destination folder that is gone by the time the run starts.
        std::filesystem::create_directory(Path("gone"));
        const std::vector<std::string> arguments = {in, Path("gone\\out.txt")};
        Window window(Program::k803, arguments, Path("none\\orvane803.exe"));
        if (c.missing_folder) std::filesystem::remove_all(Path("gone"));
        if (c.fail_operation != nullptr) {
            window.files.FailNthCall(c.fail_operation, c.message == run_text::kFailed ? 2 : 1,
                                     EACCES);
        }
        std::string gauge_at_message;
        window.dialogs.on_message = [&](const win32_testing::ShownMessage&) {
            gauge_at_message = window.Gauge();
        };
        window.ShowAndSettle();
        ASSERT_EQ(window.dialogs.messages.size(), 1u);
        const win32_testing::ShownMessage& shown = window.dialogs.messages[0];
        EXPECT_EQ(shown.title, "Orvane 803.S12");
        EXPECT_EQ(shown.kind,
                  c.message == run_text::kDone ? MessageKind::kInformation : MessageKind::kError);
        if (c.message.empty()) {
            const IoError error(ErrnoCode(EACCES), "injected OpenBlockFile", in);
            EXPECT_EQ(shown.text, std::string(error.what()) + ".");
        } else {
            EXPECT_EQ(shown.text, c.message);
        }
        if (c.message == run_text::kDone) {
            EXPECT_EQ(gauge_at_message, "3/3");
        }
        EXPECT_EQ(window->IsOpen(), !c.closes);
        EXPECT_EQ(window.Gauge(), c.gauge);
        EXPECT_EQ(window->Form().ExitStatus(), c.message == run_text::kDone ? 0 : 1);
    }
}

// A device or a data stream as the destination, in any folder, is refused with the
// destination's message and the window stays open; NUL takes the run and the window closes.
TEST_F(Win32WindowTest, DevicesAsTheDestination) {
    struct Case {
        std::string dest;
        std::string message;
    };
    const Case cases[] = {
        {Path("com1.txt"), run_text::kDestNameWrong},
        {Path("missing\\AUX.TXT"), run_text::kDestNameWrong},
        {Path("out.txt:stream"), run_text::kDestNameWrong},
        {Path("missing\\nul.txt"), run_text::kDone},
    };
    win32_testing::MakeSample(Program::k800, Path("A0001.s12"), 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dest);
        Window window(Program::k800, {Path("A0001.s12"), c.dest});
        window.ShowAndSettle();
        EXPECT_EQ(window.dialogs.Texts(), Texts{c.message});
        EXPECT_EQ(window->IsOpen(), c.message != run_text::kDone);
        EXPECT_EQ(window->Form().ExitStatus(), c.message == run_text::kDone ? 0 : 1);
        if (window->IsOpen()) {
            EXPECT_EQ(TextOf(window->EditDest()), c.dest);
        }
    }
    EXPECT_FALSE(std::filesystem::exists(Path("out.txt")));
    EXPECT_FALSE(std::filesystem::exists(Path("A0001.txt")));  // the derived destination
    EXPECT_FALSE(std::filesystem::exists(Path("missing")));
}

TEST_F(Win32WindowTest, LayoutMenuBetweenTwoRuns) {
    const std::string in = Path("m.s12");
    win32_testing::MakeSample(Program::k803, in, 2);
    Window window(Program::k803, {});
    window.ShowAndSettle();
    HMENU menu = window->Menu();
    ::SetWindowTextW(window->EditSource(), std::wstring(in.begin(), in.end()).c_str());
    const std::string column = Path("column.txt");
    ::SetWindowTextW(window->EditDest(), std::wstring(column.begin(), column.end()).c_str());
    window.Command(kButton1);

    window.Command(kTableMenu);
    EXPECT_TRUE(IsChecked(menu, kTableMenu));
    EXPECT_FALSE(IsChecked(menu, kColumnMenu));
    window.Command(kTableMenu);  // already checked: as it was
    EXPECT_TRUE(IsChecked(menu, kTableMenu));
    EXPECT_FALSE(IsChecked(menu, kColumnMenu));
    const std::string table = Path("table.txt");
    ::SetWindowTextW(window->EditDest(), std::wstring(table.begin(), table.end()).c_str());
    window.Command(kButton1);
    window.Command(kColumnMenu);
    EXPECT_TRUE(IsChecked(menu, kColumnMenu));
    EXPECT_FALSE(IsChecked(menu, kTableMenu));

    EXPECT_EQ(window.dialogs.Texts(), (Texts{run_text::kDone, run_text::kDone}));
    EXPECT_TRUE(window->IsOpen());  // no arguments: no batch close
    EXPECT_EQ(testing_support::ReadFile(column),
              win32_testing::CoreOutput(Program::k803, in, Path("c.txt"), false));
    EXPECT_EQ(testing_support::ReadFile(table),
              win32_testing::CoreOutput(Program::k803, in, Path("t.txt"), true));
}

// The HDROP that Explorer hands a window for the dropped files `names`.
HGLOBAL DropOf(std::initializer_list<std::string> names) {
    std::wstring list;
    for (const std::string& name : names) list += Wide(name) + L'\0';
    list += L'\0';
    HGLOBAL memory = ::GlobalAlloc(GHND, sizeof(DROPFILES) + list.size() * sizeof(wchar_t));
    auto* drop = static_cast<DROPFILES*>(::GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    std::memcpy(drop + 1, list.data(), list.size() * sizeof(wchar_t));
    ::GlobalUnlock(memory);
    return memory;
}

TEST_F(Win32WindowTest, FileDialogsAndADroppedFile) {
    Window window(Program::k800, {});
    window.ShowAndSettle();
    window.dialogs.answers = {{Path("a.s12"), Path("b.s12")}, {Path("chosen.txt")}};
    window.Command(kSourceMenu);
    EXPECT_EQ(TextOf(window->EditSource()), Path("a.s12"));
    EXPECT_EQ(TextOf(window->EditDest()), Path("a.txt"));
    window.Command(kDestMenu);
    EXPECT_EQ(TextOf(window->EditDest()), Path("chosen.txt"));
    window.Command(kDestMenu);  // cancelled
    EXPECT_EQ(TextOf(window->EditDest()), Path("chosen.txt"));
    ASSERT_EQ(window.dialogs.file_dialogs.size(), 3u);
    const FileDialogSetup& open = window.dialogs.file_dialogs[0];
    EXPECT_EQ(open.filters, (std::vector<FileFilter>{{"s12", "*.s12"}, {"*.*", "*.*"}}));
    EXPECT_TRUE(open.multi_select);
    EXPECT_EQ(window.dialogs.file_dialogs[2].file_name, Path("chosen.txt"));

    // A file dropped from Explorer: the first of the list, as from the open dialog.
    const std::string dropped = Path("Звонки 01.s12");
    win32_testing::MakeSample(Program::k800, dropped, 1);
    ::SendMessageW(window->Handle(), WM_DROPFILES,
                   reinterpret_cast<WPARAM>(DropOf({dropped, "C:\\other.s12"})), 0);
    EXPECT_EQ(TextOf(window->EditSource()), dropped);
    EXPECT_EQ(TextOf(window->EditDest()), Path("Звонки 01.txt"));
    EXPECT_TRUE(window.dialogs.messages.empty());  // nothing started
}

// Presses and releases keys as a keyboard does, the first held while the others go.
void PressKeys(std::vector<WORD> keys) {
    std::vector<INPUT> inputs;
    for (WORD key : keys) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        inputs.push_back(input);
    }
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = *key;
        input.ki.dwFlags = KEYEVENTF_KEYUP;
        inputs.push_back(input);
    }
    ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// Keys pressed during a run (Space on the button, Alt+F4 on the window) act on nothing: they
// are gone before the run's box is shown, start no second run and close nothing; the failed
// run's exit status stays 1 however the window is closed afterwards.
TEST_F(Win32WindowTest, KeysPressedDuringARunActOnNothing) {
    const std::string in = Path("keys.s12");
    win32_testing::MakeSample(Program::k800, in, 3);
    Window window(Program::k800, {});
    window.ShowAndSettle();
    ::SetForegroundWindow(window->Handle());
    ::SetFocus(window->Button1());
    ::SetWindowTextW(window->EditSource(), Wide(in).c_str());
    ::SetWindowTextW(window->EditDest(), Wide(Path("keys.txt")).c_str());
    bool pressed = false;
    window.files.on_operation = [&](const std::string& operation) {
        if (operation != "ReadBlock" || pressed) return;
        pressed = true;
        PressKeys({VK_SPACE});
        PressKeys({VK_MENU, VK_F4});
    };
    window.files.FailNthCall("ReadBlock", 2, EIO);  // the run fails part-way
    bool keys_at_box = true;
    window.dialogs.on_message = [&](const win32_testing::ShownMessage&) {
        MSG message{};
        keys_at_box = ::PeekMessageW(&message, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE);
    };
    window.Command(kButton1);
    window.files.on_operation = nullptr;
    ASSERT_TRUE(pressed);
    EXPECT_EQ(window.dialogs.Texts(), (Texts{run_text::kFailed}));
    EXPECT_FALSE(keys_at_box);
    EXPECT_TRUE(window->IsOpen());
    EXPECT_EQ(window->Form().ExitStatus(), 1);

    // The same keys after the run reach the window: Space runs again, Alt+F4 closes it.
    window.files.FailNthCall("ReadBlock", 1, EIO);
    PressKeys({VK_SPACE});
    win32_testing::RunUntilIdle();
    EXPECT_EQ(window.dialogs.Texts(), (Texts{run_text::kFailed, run_text::kFailed}));
    PressKeys({VK_MENU, VK_F4});
    win32_testing::RunUntilIdle();
    EXPECT_FALSE(window->IsOpen());
    EXPECT_EQ(window->Form().ExitStatus(), 1);
}

// Whether the thread's event loop was told to end; takes the request away.
bool QuitPosted() {
    MSG message{};
    return ::PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
}

// Checks that a stopped run of `window` into `dest` wrote whole lines of less than the whole
// output of `source`, closed both files and showed no message.
void ExpectStoppedRun(Window& window, const std::string& source, const std::string& dest,
                      const std::string& whole) {
    EXPECT_TRUE(window.dialogs.messages.empty());
    EXPECT_EQ(window.files.OpenFiles(), 0);
    const std::string written = testing_support::ReadFile(dest);
    ASSERT_GE(written.size(), 2u);
    EXPECT_EQ(written.substr(written.size() - 2), "\r\n");
    const std::string all = win32_testing::CoreOutput(Program::k800, source, whole);
    EXPECT_LT(written.size(), all.size());
    EXPECT_EQ(all.substr(0, written.size()), written);
}

// A console's Ctrl+C during a run stops it before its next block, with whole lines written,
// no message, the event loop ended and 128 + SIGINT; the end of the session ends an idle
// window with 128 + SIGTERM.
TEST_F(Win32WindowTest, StopRequestsEndARunAndTheProgram) {
    StopRequest session;
    Window idle(Program::k803, {});
    idle->WatchStopRequest(session);
    std::vector<int> ended;
    idle->SetSessionEnd([&](int status) { ended.push_back(status); });
    idle.ShowAndSettle();
    QuitPosted();
    ::SendMessageW(idle->Handle(), WM_QUERYENDSESSION, 0, 0);
    EXPECT_FALSE(session.Requested());  // an idle window waits for the end itself
    ::SendMessageW(idle->Handle(), WM_ENDSESSION, TRUE, 0);
    EXPECT_TRUE(QuitPosted());
    EXPECT_EQ(idle->Form().ExitStatus(), 128 + SIGTERM);
    EXPECT_EQ(ended, std::vector<int>{128 + SIGTERM});

    // A console of the test's own, in which this process is alone, to send Ctrl+C to: the
    // console the test was started with may be none that takes control events.
    ::FreeConsole();
    ASSERT_TRUE(::AllocConsole()) << ::GetLastError();
    const std::string in = Path("stop.s12");
    win32_testing::MakeSample(Program::k800, in, 6);
    StopRequest stop;
    const StopSignals signals(stop);
    Window window(Program::k800, {});
    window->WatchStopRequest(stop);
    window.ShowAndSettle();
    ::SetWindowTextW(window->EditSource(), Wide(in).c_str());
    ::SetWindowTextW(window->EditDest(), Wide(Path("stop.txt")).c_str());
    bool sent = false;
    DWORD error = 0;
    window.files.on_operation = [&](const std::string& operation) {
        if (operation != "ReadBlock" || sent || error != 0) return;
        sent = ::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0) != FALSE;
        if (!sent) error = ::GetLastError();
        // The handler runs on a thread of its own.
        for (int i = 0; sent && !stop.Requested() && i < 1000; ++i) ::Sleep(10);
    };
    QuitPosted();
    window->Form().Button1Click();
    window.files.on_operation = nullptr;
    ASSERT_TRUE(sent) << "GenerateConsoleCtrlEvent failed with " << error;
    ASSERT_TRUE(stop.Requested());
    EXPECT_TRUE(QuitPosted());
    EXPECT_EQ(window->Form().ExitStatus(), 128 + SIGINT);
    ExpectStoppedRun(window, in, Path("stop.txt"), Path("all.txt"));
}

// The question whether the session may end, during a run, as the system sends it from another
// thread, and its answer: `ends` is the WM_ENDSESSION that follows (TRUE, FALSE), or none when
// `answered` is false. Runs a whole run of 40 blocks from `in` into `dest` with the question
// sent during its first block; returns what the question was answered.
struct SessionDuringRun {
    LRESULT may_end = FALSE;
    std::vector<int> ended;  // the statuses that ended the program
    int open_at_end = -1;    // the files open when it ended
};

SessionDuringRun AskForTheEndOfTheSession(Window& window, const std::string& in,
                                          const std::string& dest, bool answered, BOOL ends) {
    SessionDuringRun result;
    window->SetSessionEnd([&](int status) {
        result.ended.push_back(status);
        result.open_at_end = window.files.OpenFiles();
    });
    ::SetWindowTextW(window->EditSource(), Wide(in).c_str());
    ::SetWindowTextW(window->EditDest(), Wide(dest).c_str());
    const HWND handle = window->Handle();
    std::atomic<bool> done{false};
    std::thread system;
    window.files.on_operation = [&](const std::string& operation) {
        if (operation != "ReadBlock" || system.joinable()) return;
        system = std::thread([&] {
            result.may_end = ::SendMessageW(handle, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
            if (answered) ::SendMessageW(handle, WM_ENDSESSION, ends, ENDSESSION_LOGOFF);
            done = true;
        });
        // Until the question waits for the window's thread.
        for (int i = 0; i < 1000 && HIWORD(::GetQueueStatus(QS_SENDMESSAGE)) == 0; ++i) {
            ::Sleep(10);
        }
    };
    QuitPosted();
    window->Form().Button1Click();
    window.files.on_operation = nullptr;
    for (int i = 0; i < 100 && !done; ++i) win32_testing::RunUntilIdle();
    if (system.joinable()) system.join();
    return result;
}

// The end of the session during a run: the run's gauge step answers the question whether the
// session may end and stops the run before its next block (whole lines); the end itself waits
// until the run has closed both files, and then ends the program with 128 + SIGTERM before any
// box is shown.
TEST_F(Win32WindowTest, TheEndOfTheSessionStopsARun) {
    const std::string in = Path("session.s12");
    win32_testing::MakeSample(Program::k800, in, 40);
    StopRequest stop;
    Window window(Program::k800, {});
    window->WatchStopRequest(stop);
    window.ShowAndSettle();
    const SessionDuringRun session =
        AskForTheEndOfTheSession(window, in, Path("session.txt"), true, TRUE);
    EXPECT_EQ(session.may_end, TRUE);
    EXPECT_TRUE(stop.Requested());
    EXPECT_EQ(session.ended, std::vector<int>{128 + SIGTERM});
    EXPECT_EQ(session.open_at_end, 0);
    EXPECT_EQ(window->Form().ExitStatus(), 128 + SIGTERM);
    ExpectStoppedRun(window, in, Path("session.txt"), Path("all.txt"));
}

// A session that goes on after the question (another program kept it from ending, or no end
// came): the run stopped with whole lines and both files closed, and the window stays, showing
// "Ошибка !!!" for the run that did not finish; closed later, the program ends with 1. Started
// from the command line, it closes after the message, as after any failed run. A question
// while a run's message is open stops nothing more, and no end follows it.
TEST_F(Win32WindowTest, ASessionThatGoesOnLeavesTheWindowWithTheStoppedRun) {
    const std::string in = Path("session.s12");
    win32_testing::MakeSample(Program::k800, in, 40);
    const std::string all = win32_testing::CoreOutput(Program::k800, in, Path("all.txt"));
    for (const bool answered : {true, false}) {
        SCOPED_TRACE(answered ? "WM_ENDSESSION FALSE" : "no WM_ENDSESSION");
        StopRequest stop;
        Window window(Program::k800, {});
        window->WatchStopRequest(stop);
        window.ShowAndSettle();
        const SessionDuringRun session =
            AskForTheEndOfTheSession(window, in, Path("session.txt"), answered, FALSE);
        EXPECT_EQ(session.may_end, TRUE);
        EXPECT_TRUE(session.ended.empty());
        EXPECT_FALSE(stop.Requested());
        EXPECT_FALSE(QuitPosted());
        EXPECT_EQ(window.dialogs.Texts(), (Texts{run_text::kFailed}));
        EXPECT_EQ(window.files.OpenFiles(), 0);
        const std::string written = testing_support::ReadFile(Path("session.txt"));
        ASSERT_GE(written.size(), 2u);
        EXPECT_EQ(written.substr(written.size() - 2), "\r\n");
        EXPECT_LT(written.size(), all.size());
        EXPECT_EQ(all.substr(0, written.size()), written);
        // The timer that watches the stop request finds none; the window stays.
        ::Sleep(300);
        win32_testing::RunUntilIdle();
        EXPECT_TRUE(window->IsOpen());
        EXPECT_FALSE(QuitPosted());
        EXPECT_EQ(window->Form().ExitStatus(), 1);
        // The next run is not stopped.
        window.Command(kButton1);
        EXPECT_EQ(window.dialogs.Texts(), (Texts{run_text::kFailed, run_text::kDone}));
        EXPECT_EQ(testing_support::ReadFile(Path("session.txt")), all);
        window.Command(kExitMenu);
        EXPECT_FALSE(window->IsOpen());
        EXPECT_EQ(window->Form().ExitStatus(), 0);
    }

    // From the command line: the message, then the batch close, with 1.
    {
        StopRequest stop;
        Window window(Program::k800, {in, Path("batch.txt")});
        window->WatchStopRequest(stop);
        const HWND handle = window->Handle();
        std::thread system;
        window.files.on_operation = [&](const std::string& operation) {
            if (operation != "ReadBlock" || system.joinable()) return;
            system = std::thread([&] {
                ::SendMessageW(handle, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
                ::SendMessageW(handle, WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF);
            });
            for (int i = 0; i < 1000 && HIWORD(::GetQueueStatus(QS_SENDMESSAGE)) == 0; ++i) {
                ::Sleep(10);
            }
        };
        window.ShowAndSettle();
        window.files.on_operation = nullptr;
        for (int i = 0; i < 20 && window->IsOpen(); ++i) win32_testing::RunUntilIdle();
        if (system.joinable()) system.join();
        EXPECT_EQ(window.dialogs.Texts(), (Texts{run_text::kFailed}));
        EXPECT_FALSE(window->IsOpen());
        EXPECT_FALSE(stop.Requested());
        EXPECT_EQ(window->Form().ExitStatus(), 1);
    }

    // The question while the success message is open, and the session going on.
    {
        StopRequest stop;
        Window window(Program::k800, {});
        window->WatchStopRequest(stop);
        window.ShowAndSettle();
        ::SetWindowTextW(window->EditSource(), Wide(in).c_str());
        ::SetWindowTextW(window->EditDest(), Wide(Path("box.txt")).c_str());
        window.dialogs.on_message = [&](const win32_testing::ShownMessage&) {
            ::SendMessageW(window->Handle(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
            ::SendMessageW(window->Handle(), WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF);
        };
        window.Command(kButton1);
        window.dialogs.on_message = nullptr;
        ::Sleep(300);
        win32_testing::RunUntilIdle();
        EXPECT_EQ(window.dialogs.Texts(), (Texts{run_text::kDone}));
        EXPECT_EQ(testing_support::ReadFile(Path("box.txt")), all);
        EXPECT_TRUE(window->IsOpen());
        EXPECT_FALSE(QuitPosted());
        EXPECT_EQ(window->Form().ExitStatus(), 0);
    }
}

// A destination with a control character put into the field: shown quoted, refused with the
// destination's message, and no file made under that name.
TEST_F(Win32WindowTest, ControlCharactersInADestinationAreRefused) {
    const std::string in = Path("ctl.s12");
    win32_testing::MakeSample(Program::k800, in, 1);
    const std::string dest = Path("a\tb.txt");
    Window window(Program::k800, {});
    window.ShowAndSettle();
    ::SetWindowTextW(window->EditSource(), Wide(in).c_str());
    ::SetWindowTextW(window->EditDest(), Wide(dest).c_str());  // as a paste changes it
    win32_testing::RunUntilIdle();
    EXPECT_EQ(TextOf(window->EditDest()), QuotedName(dest));
    window.Command(kButton1);
    EXPECT_EQ(window.dialogs.Texts(), (Texts{run_text::kDestNameWrong}));
    EXPECT_EQ(::GetFileAttributesW(Wide(dest).c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(window->Form().ExitStatus(), 1);
}

// A file dropped during a run is not taken when the run ends; a dropped folder is answered
// with the source message.
TEST_F(Win32WindowTest, DropsDuringARunAndDroppedFolders) {
    const std::string in = Path("run.s12");
    const std::string other = Path("other.s12");
    win32_testing::MakeSample(Program::k800, in, 2);
    win32_testing::MakeSample(Program::k800, other, 1);
    Window window(Program::k800, {});
    window.ShowAndSettle();
    ::SetWindowTextW(window->EditSource(), Wide(in).c_str());
    ::SetWindowTextW(window->EditDest(), Wide(Path("run.txt")).c_str());
    bool posted = false;
    window.files.on_operation = [&](const std::string& operation) {
        if (operation != "ReadBlock" || posted) return;
        posted = ::PostMessageW(window->Handle(), WM_DROPFILES,
                                reinterpret_cast<WPARAM>(DropOf({other})), 0) != FALSE;
    };
    window.Command(kButton1);
    window.files.on_operation = nullptr;
    ASSERT_TRUE(posted);
    EXPECT_EQ(TextOf(window->EditSource()), in);
    EXPECT_EQ(window.dialogs.Texts(), (Texts{run_text::kDone}));

    const std::string folder = Path("folder.s12");
    ::CreateDirectoryW(Wide(folder).c_str(), nullptr);
    ::SendMessageW(window->Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(DropOf({folder})), 0);
    EXPECT_EQ(window.dialogs.Texts(), (Texts{run_text::kDone, run_text::kSourceNameWrong}));
    EXPECT_EQ(TextOf(window->EditSource()), in);
}

// The gauge follows GaugeValue's rule: a change to be painted at once (the first change of
// the percentage, 100 %, a new maximum) is painted before the setter returns, leaving nothing
// for the event loop, which a run holds.
TEST_F(Win32WindowTest, GaugePaintsAtOnceWhatTheRuleSays) {
    Window window(Program::k800, {});
    window.ShowAndSettle();
    HWND gauge = window->ProgressBar1().Handle();
    ASSERT_FALSE(::GetUpdateRect(gauge, nullptr, FALSE));
    window->SetGaugeMax(1000);
    window->SetGaugePosition(500);  // the first change
    EXPECT_FALSE(::GetUpdateRect(gauge, nullptr, FALSE));
    EXPECT_EQ(window->ProgressBar1().Value().PercentDone(), 50);
    window->SetGaugePosition(1000);  // 100 %
    EXPECT_FALSE(::GetUpdateRect(gauge, nullptr, FALSE));
    window->SetGaugeMax(4000);  // a new maximum: 25 %
    EXPECT_FALSE(::GetUpdateRect(gauge, nullptr, FALSE));
    EXPECT_EQ(window->ProgressBar1().Value().PercentDone(), 25);
    EXPECT_FALSE(window->ProgressBar1().Value().Waiting());
}

TEST_F(Win32WindowTest, AboutAndExitCommands) {
    Window window(Program::k800, {});
    window.ShowAndSettle();
    window.Command(kAboutMenu);
    EXPECT_EQ(window.dialogs.about_boxes, 1);
    EXPECT_TRUE(window->IsOpen());
    window.Command(kExitMenu);
    EXPECT_FALSE(window->IsOpen());
    EXPECT_EQ(window->Form().ExitStatus(), 0);
}

// The real About box: caption, size, place, contents and its default button; centred at
// every opening.
TEST_F(Win32WindowTest, RealAboutBox) {
    const WindowProgram program = win32_testing::ProgramData(Program::k803);
    HFONT font = CreateWindowFont();
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        std::string caption, product, version, copyright, comments;
        RECT client{}, outer{}, work{}, ok{};
        std::vector<RECT> places;  // the panel, picture, product, version, copyright, comments
        LRESULT default_id = 0;
        BITMAP picture{};
        auto came = win32_testing::AnswerNextBox(L"#32770", [&](HWND box) {
            caption = TextOf(box);
            ::GetClientRect(box, &client);
            ::GetWindowRect(box, &outer);
            product = TextOf(::GetDlgItem(box, kAboutProductName));
            version = TextOf(::GetDlgItem(box, kAboutVersion));
            copyright = TextOf(::GetDlgItem(box, kAboutCopyright));
            comments = TextOf(::GetDlgItem(box, kAboutComments));
            for (int id : {kAboutPanel, kAboutProgramIcon, kAboutProductName, kAboutVersion,
                           kAboutCopyright, kAboutComments}) {
                places.push_back(win32_testing::PlaceInParent(::GetDlgItem(box, id)));
            }
            ok = win32_testing::PlaceInParent(::GetDlgItem(box, kAboutOkButton));
            default_id = ::SendMessageW(box, DM_GETDEFID, 0, 0);
            auto bitmap = reinterpret_cast<HBITMAP>(
                ::SendDlgItemMessageW(box, kAboutProgramIcon, STM_GETIMAGE, IMAGE_BITMAP, 0));
            ::GetObjectW(bitmap, sizeof(picture), &picture);
            ::SendMessageW(::GetDlgItem(box, kAboutOkButton), BM_CLICK, 0, 0);
        });
        ShowWin32AboutBox(nullptr, program, font);
        ASSERT_TRUE(*came);
        EXPECT_EQ(caption, "About");
        EXPECT_EQ(client.right, 298);
        EXPECT_EQ(client.bottom, 213);
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        EXPECT_LE(std::abs((outer.left + outer.right) - (work.left + work.right)), 1);
        EXPECT_LE(std::abs((outer.top + outer.bottom) - (work.top + work.bottom)), 1);
        EXPECT_EQ(product, "Orvane 803.S12");
        EXPECT_EQ(version, "Version: 20.04.2001");
        EXPECT_EQ(copyright, "Orvane converters for S12 exchanges");
        EXPECT_EQ(comments, "Charging files turned into boxed text tables.");
        // The panel's contents stand 8 pixels further in than their places in the panel.
        EXPECT_EQ(places, (std::vector<RECT>{{8, 8, 281, 161},
                                             {16, 16, 80, 80},
                                             {112, 24, 170, 13},
                                             {112, 48, 170, 13},
                                             {16, 104, 265, 13},
                                             {16, 120, 113, 39}}));
        EXPECT_EQ(ok, (RECT{111, 180, 75, 25}));
        EXPECT_EQ(HIWORD(default_id), DC_HASDEFID);
        EXPECT_EQ(LOWORD(default_id), IDOK);
        EXPECT_EQ(picture.bmWidth, 80);
        EXPECT_EQ(picture.bmHeight, 80);
    }
    ::DeleteObject(font);
}

// Every item of the menu bar drawn whole on the screen, as wide as its caption is in the
// system's menu font, clear of the item's edges.
TEST_F(Win32WindowTest, MenuBarItemsAreDrawnWhole) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    ASSERT_TRUE(::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0));
    HFONT menu_font = ::CreateFontIndirectW(&metrics.lfMenuFont);
    for (Program program : {Program::k800, Program::k803}) {
        Window window(program, {});
        window.ShowAndSettle();
        const HWND main = window->Handle();
        RECT outer{};
        ::GetWindowRect(main, &outer);
        HMENU menu = ::GetMenu(main);
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
            const std::string caption = MenuText(menu, i);
            SCOPED_TRACE(caption);
            RECT item{};
            ASSERT_TRUE(::GetMenuItemRect(main, menu, static_cast<UINT>(i), &item));
            ::OffsetRect(&item, -outer.left, -outer.top);
            const win32_testing::InkColumns drawn = win32_testing::WindowInk(main, item);
            const win32_testing::InkColumns alone =
                win32_testing::TextInk(menu_font, Wide(caption));
            ASSERT_GT(alone.Width(), 0);
            EXPECT_EQ(drawn.Width(), alone.Width())
                << "drawn from " << drawn.first << " to " << drawn.last << " in an item of "
                << item.right - item.left;
            EXPECT_GT(drawn.first, 0);
            EXPECT_LT(drawn.last, item.right - item.left - 1);
        }
    }
    win32_testing::RunUntilIdle();  // the closed windows' end of the event loop taken
    ::DeleteObject(menu_font);
}

// The real message boxes: caption, text, the kind's icon and one button, OK.
TEST_F(Win32WindowTest, RealMessageBoxes) {
    const std::pair<MessageKind, const char*> boxes[] = {
        {MessageKind::kError, run_text::kFailed},
        {MessageKind::kError, run_text::kSourceNameWrong},
        {MessageKind::kError, run_text::kDestFolderWrong},
        {MessageKind::kInformation, run_text::kDone},
    };
    for (const auto& [kind, message] : boxes) {
        SCOPED_TRACE(message);
        std::string caption, text;
        int buttons = 0;
        bool icon = false;
        RECT outer{};
        win32_testing::InkColumns drawn, alone;
        auto came = win32_testing::AnswerNextBox(L"#32770", [&](HWND box) {
            caption = TextOf(box);
            ::GetWindowRect(box, &outer);
            HWND text_control = ::GetDlgItem(box, 0xFFFF);
            text = TextOf(text_control);
            // The text drawn whole: as wide as it is alone in the control's font.
            RECT client{};
            ::GetClientRect(text_control, &client);
            ::MapWindowPoints(text_control, nullptr, reinterpret_cast<POINT*>(&client), 2);
            RECT text_outer{};
            ::GetWindowRect(text_control, &text_outer);
            ::OffsetRect(&client, -text_outer.left, -text_outer.top);
            drawn = win32_testing::WindowInk(text_control, client);
            alone = win32_testing::TextInk(
                reinterpret_cast<HFONT>(::SendMessageW(text_control, WM_GETFONT, 0, 0)), Wide(text),
                client.right - client.left);
            for (HWND child = ::GetWindow(box, GW_CHILD); child != nullptr;
                 child = ::GetWindow(child, GW_HWNDNEXT)) {
                wchar_t name[16] = {};
                ::GetClassNameW(child, name, 16);
                if (lstrcmpiW(name, L"Button") == 0 && ::IsWindowVisible(child)) ++buttons;
                const LONG_PTR style = ::GetWindowLongPtrW(child, GWL_STYLE);
                if (lstrcmpiW(name, L"Static") == 0 && (style & SS_TYPEMASK) == SS_ICON &&
                    ::SendMessageW(child, STM_GETICON, 0, 0) != 0) {
                    icon = true;
                }
            }
            ::SendMessageW(box, WM_COMMAND, IDOK, 0);
        });
        RealWin32Dialogs().Message(nullptr, kind, "Orvane 800.S12", message);
        ASSERT_TRUE(*came);
        EXPECT_EQ(caption, "Orvane 800.S12");
        EXPECT_EQ(text, message);
        EXPECT_GT(alone.Width(), 0);
        EXPECT_EQ(drawn.Width(), alone.Width())
            << "drawn from " << drawn.first << " to " << drawn.last;
        EXPECT_EQ(buttons, 1);
        EXPECT_TRUE(icon);
        // Wide enough for the whole caption beside the close button, within the borders.
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof(metrics);
        ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
        HFONT caption_font = ::CreateFontIndirectW(&metrics.lfCaptionFont);
        HDC dc = ::GetDC(nullptr);
        const HGDIOBJ old = ::SelectObject(dc, caption_font);
        SIZE extent{};
        ::GetTextExtentPoint32W(dc, L"Orvane 800.S12", 14, &extent);
        ::SelectObject(dc, old);
        ::ReleaseDC(nullptr, dc);
        ::DeleteObject(caption_font);
        EXPECT_GE(outer.right - outer.left, extent.cx + ::GetSystemMetrics(SM_CXSIZE) +
                                                2 * ::GetSystemMetrics(SM_CXFIXEDFRAME))
            << "caption " << extent.cx << " pixels";
    }
}

// The real open dialog: its filters, the first one selected, its initial folder, its own
// title, and several files chosen at once.
TEST_F(Win32WindowTest, RealOpenDialog) {
    win32_testing::MakeSample(Program::k800, Path("a.s12"), 1);
    win32_testing::MakeSample(Program::k800, Path("b.s12"), 1);
    FileDialogSetup setup;
    setup.filters = {{"s12", "*.s12"}, {"*.*", "*.*"}};
    setup.initial_folder = dir.Path();
    setup.multi_select = true;
    std::string caption, folder;
    Texts filters;
    LRESULT selected = -1;
    auto came = win32_testing::AnswerNextBox(L"#32770", [&](HWND box) {
        caption = TextOf(box);
        HWND filter = ::GetDlgItem(box, cmb1);
        for (LRESULT i = 0; i < ::SendMessageW(filter, CB_GETCOUNT, 0, 0); ++i) {
            wchar_t text[64] = {};
            ::SendMessageW(filter, CB_GETLBTEXT, static_cast<WPARAM>(i),
                           reinterpret_cast<LPARAM>(text));
            filters.push_back(Utf8FromWide(text));
        }
        selected = ::SendMessageW(filter, CB_GETCURSEL, 0, 0);
        wchar_t path[MAX_PATH] = {};
        ::SendMessageW(box, CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(path));
        folder = Utf8FromWide(path);
        ::SendMessageW(box, CDM_SETCONTROLTEXT, cmb13,
                       reinterpret_cast<LPARAM>(L"\"b.s12\" \"a.s12\""));
        ::PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    const std::vector<std::string> chosen = RealWin32Dialogs().ChooseFiles(nullptr, setup);
    ASSERT_TRUE(*came);
    EXPECT_EQ(caption, "Open");
    EXPECT_EQ(filters, (Texts{"s12", "*.*"}));
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(folder, dir.Path());
    EXPECT_EQ(chosen, (std::vector<std::string>{Path("b.s12"), Path("a.s12")}));
}

// The version resource that the programs carry (this test program carries orvane800's).
TEST(Win32Resources, VersionAndPicture) {
    wchar_t self[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::vector<char> version(::GetFileVersionInfoSizeW(self, nullptr));
    ASSERT_FALSE(version.empty());
    ASSERT_TRUE(::GetFileVersionInfoW(self, 0, static_cast<DWORD>(version.size()), version.data()));
    auto value = [&](const wchar_t* name) {
        wchar_t* text = nullptr;
        UINT length = 0;
        const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
        if (!::VerQueryValueW(version.data(), path.c_str(), reinterpret_cast<void**>(&text),
                              &length)) {
            return std::string();
        }
        return Utf8FromWide(text);
    };
    EXPECT_EQ(value(L"ProductName"), "Orvane 800.S12");
    EXPECT_EQ(value(L"OriginalFilename"), "orvane800.exe");
    EXPECT_FALSE(value(L"FileVersion").empty());

    auto picture = static_cast<HBITMAP>(::LoadImageW(::GetModuleHandleW(nullptr),
                                                     MAKEINTRESOURCEW(ORVANE_PICTURE), IMAGE_BITMAP,
                                                     0, 0, LR_CREATEDIBSECTION));
    ASSERT_NE(picture, nullptr);
    BITMAP bitmap{};
    ::GetObjectW(picture, sizeof(bitmap), &bitmap);
    EXPECT_EQ(bitmap.bmWidth, 80);
    EXPECT_EQ(bitmap.bmHeight, 80);
    EXPECT_EQ(bitmap.bmBitsPixel, 8);  // 256 colours
    ::DeleteObject(picture);
}

TEST(Win32DialogAnswers, SplitsTheNamesOfOneOrSeveralFiles) {
    EXPECT_EQ(SplitDialogAnswer(L"C:\\in\\a.s12\0"), (std::vector<std::wstring>{L"C:\\in\\a.s12"}));
    EXPECT_EQ(SplitDialogAnswer(L"C:\\in\0b.s12\0a.s12\0"),
              (std::vector<std::wstring>{L"C:\\in\\b.s12", L"C:\\in\\a.s12"}));
    EXPECT_EQ(SplitDialogAnswer(L"C:\\\0a.s12\0b.s12\0"),
              (std::vector<std::wstring>{L"C:\\a.s12", L"C:\\b.s12"}));
    EXPECT_TRUE(SplitDialogAnswer(L"\0").empty());
    EXPECT_EQ(DialogFilter({{"s12", "*.s12"}, {"*.*", "*.*"}}),
              std::wstring(L"s12\0*.s12\0*.*\0*.*\0\0", 19));
    EXPECT_EQ(DialogFilter({}), L"");
}

}  // namespace
