#include "shell/win32/win32_main_window.h"

#include <shellapi.h>

#include <csignal>

#include "shell/files/win32_text.h"
#include "shell/win32/win32_controls.h"
#include "shell/win32/win32_resources.h"

namespace {

constexpr wchar_t kClassName[] = L"OrvaneMainWindow";
// Posted when the window is first shown: the first size notification, once it is drawn.
constexpr UINT kFirstShown = WM_APP + 1;
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD kExStyle = 0;
// The timer that looks at the stop request between runs, and how often.
constexpr UINT_PTR kStopTimer = 1;
constexpr UINT kStopTimerMilliseconds = 100;
// How often a run's gauge step handles the messages sent to the window, at most.
constexpr ULONGLONG kSentCheckMilliseconds = 50;

ControlPlace Place(const FormPlace& place) {
    return {place.left, place.top, place.width, place.height};
}

void RegisterMainClass(WNDPROC procedure) {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof(window_class);
    window_class.lpfnWndProc = procedure;
    window_class.hInstance = ::GetModuleHandleW(nullptr);
    window_class.hIcon = ::LoadIconW(window_class.hInstance, MAKEINTRESOURCEW(ORVANE_ICON));
    window_class.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // the arrow
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    window_class.lpszClassName = kClassName;
    ::RegisterClassExW(&window_class);  // fails harmlessly when it is registered already
}

}  // namespace

HFONT CreateWindowFont() {
    return ::CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                         DEFAULT_PITCH | FF_SWISS, L"MS Sans Serif");
}

Win32MainWindow::Win32MainWindow(const WindowProgram& program, BlockConverter& converter,
                                 FileLayer& files, Win32Dialogs& dialogs, ProcessStart process)
    : program_(program),
      facts_(MainWindowFactsOf(program)),
      dialogs_(dialogs),
      font_(CreateWindowFont()) {
    RegisterMainClass(Procedure);
    BuildMenu();
    RECT frame = {0, 0, facts_.client_width, facts_.client_height};
    ::AdjustWindowRectEx(&frame, kStyle, TRUE, kExStyle);
    // The whole window, frame included, at its place (280, 167).
    window_ =
        ::CreateWindowExW(kExStyle, kClassName, Wide(program_.title).c_str(), kStyle, facts_.left,
                          facts_.top, frame.right - frame.left, frame.bottom - frame.top, nullptr,
                          menu_, ::GetModuleHandleW(nullptr), this);
    FitClientArea();
    BuildControls();
    ::DragAcceptFiles(window_, TRUE);
    form_ = std::make_unique<TForm1>(program, converter, files, *this, std::move(process));
}

Win32MainWindow::~Win32MainWindow() {
    if (window_ != nullptr) ::DestroyWindow(window_);
    ::DeleteObject(font_);
}

// A menu bar that needs two lines takes from the client area: the window grows instead.
void Win32MainWindow::FitClientArea() {
    RECT client{}, outer{};
    ::GetClientRect(window_, &client);
    ::GetWindowRect(window_, &outer);
    const int missing = facts_.client_height - (client.bottom - client.top);
    if (missing == 0) return;
    ::SetWindowPos(window_, nullptr, 0, 0, outer.right - outer.left,
                   outer.bottom - outer.top + missing, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32MainWindow::BuildControls() {
    // Created in the tab order: the button first, which so holds the focus at the start. The
    // fields show the texts of the form's description until FormCreate empties them.
    button_ = MakeControl(window_, 0, L"BUTTON", Wide(facts_.button1.text).c_str(),
                          BS_PUSHBUTTON | WS_TABSTOP, kButton1, Place(facts_.button1.place), font_);
    const DWORD edit = ES_AUTOHSCROLL | WS_TABSTOP;
    edit_source_ =
        MakeControl(window_, WS_EX_CLIENTEDGE, L"EDIT", Wide(facts_.edit_source.text).c_str(), edit,
                    kEditSource, Place(facts_.edit_source.place), font_);
    edit_dest_ =
        MakeControl(window_, WS_EX_CLIENTEDGE, L"EDIT", Wide(facts_.edit_dest.text).c_str(), edit,
                    kEditDest, Place(facts_.edit_dest.place), font_);
    const FormPlace& gauge = facts_.gauge;
    gauge_ = std::make_unique<Win32Gauge>(window_, gauge.left, gauge.top, gauge.width, gauge.height,
                                          font_);
    focus_ = button_;
}

void Win32MainWindow::BuildMenu() {
    // No accelerator letters: no "&" in any caption. The layout items' check marks are set by
    // the form.
    menu_ = ::CreateMenu();
    for (const MenuFacts& item : facts_.menu_bar) {
        if (item.items.empty()) {
            ::AppendMenuW(menu_, MF_STRING, CommandOf(item.command), Wide(item.caption).c_str());
            continue;
        }
        HMENU popup = ::CreatePopupMenu();
        // Plain check items, not a radio group: the form keeps exactly one checked.
        for (const MenuFacts& entry : item.items) {
            ::AppendMenuW(popup, MF_STRING | MF_UNCHECKED, CommandOf(entry.command),
                          Wide(entry.caption).c_str());
        }
        ::AppendMenuW(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(popup),
                      Wide(item.caption).c_str());
    }
}

void Win32MainWindow::Show() {
    ::ShowWindow(window_, SW_SHOWNORMAL);
    ::UpdateWindow(window_);
}

void Win32MainWindow::Dispatch(MSG& message) {
    if (window_ != nullptr && ::IsDialogMessageW(window_, &message)) return;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
}

LRESULT CALLBACK Win32MainWindow::Procedure(HWND window, UINT message, WPARAM wparam,
                                            LPARAM lparam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
        ::SetWindowLongPtrW(window, GWLP_USERDATA,
                            reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<Win32MainWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr || self->window_ == nullptr) {
        return ::DefWindowProcW(window, message, wparam, lparam);
    }
    return self->OnMessage(message, wparam, lparam);
}

LRESULT Win32MainWindow::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
    if (in_run_check_) return OnMessageDuringRun(message, wparam, lparam);
    switch (message) {
        case WM_SHOWWINDOW:
            if (wparam != FALSE && !shown_) {
                shown_ = true;
                ::PostMessageW(window_, kFirstShown, 0, 0);
            }
            break;
        case kFirstShown:
            // Everything drawn first, then the form's first size notification.
            ::RedrawWindow(
                window_, nullptr, nullptr,
                RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
            if (form_) form_->FirstShown();
            return 0;
        case WM_SIZE:
            if (form_) form_->SizeChanged();
            break;
        case WM_ACTIVATE:
            // The control that had the focus gets it back; the button at the start.
            if (LOWORD(wparam) == WA_INACTIVE) {
                HWND focus = ::GetFocus();
                if (focus != nullptr && ::IsChild(window_, focus)) focus_ = focus;
            } else if (focus_ != nullptr) {
                ::SetFocus(focus_);
            }
            return 0;
        case WM_COMMAND:
            if (HIWORD(wparam) == EN_CHANGE && form_) {
                if (LOWORD(wparam) == kEditSource) form_->FieldEdited(FormControl::kEditSource);
                if (LOWORD(wparam) == kEditDest) form_->FieldEdited(FormControl::kEditDest);
                return 0;
            }
            Command(LOWORD(wparam));
            return 0;
        case WM_TIMER:
            if (wparam == kStopTimer && form_) form_->StopSignalled();
            return 0;
        case WM_QUERYENDSESSION:
            // A run whose box is open stops as a signal stops it; an idle window waits for
            // the end itself.
            if (form_ && form_->Running()) RequestStop();
            return TRUE;
        case WM_ENDSESSION:
            if (wparam != FALSE) EndSession();
            return 0;
        case WM_DROPFILES:
            Dropped(reinterpret_cast<HDROP>(wparam));
            return 0;
        case WM_CLOSE:
            ::DestroyWindow(window_);
            return 0;
        case WM_DESTROY:
            window_ = nullptr;
            ::PostQuitMessage(0);
            return 0;
        default:
            break;
    }
    return ::DefWindowProcW(window_, message, wparam, lparam);
}

// Inside a run's gauge step, which only sent messages reach: the question whether the session
// may end stops the run before its next block, as a stop signal does; it is answered yes, and
// as the run takes no more sent messages after it, the end itself (WM_ENDSESSION) waits until
// the run has closed both files and is back in the event loop. Everything else is left to the
// system: no handler of the form may start inside a run.
LRESULT Win32MainWindow::OnMessageDuringRun(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_QUERYENDSESSION:
            RequestStop();
            return TRUE;
        case WM_ENDSESSION:
            // Only after a question that stopped the run, which then takes no sent message.
            if (wparam != FALSE) RequestStop();
            return 0;
        default:
            return ::DefWindowProcW(window_, message, wparam, lparam);
    }
}

// The end of the session as the signal SIGTERM: 128 + 15.
void Win32MainWindow::RequestStop() {
    if (stop_ != nullptr && !stop_->Requested()) stop_->Request(SIGTERM);
}

// The session ends: no run is converting here (a run's box may be open), so the program ends
// before this returns, with 128 + SIGTERM, as a stop signal ends an idle window.
void Win32MainWindow::EndSession() {
    if (stop_ == nullptr || !form_) return;
    RequestStop();
    form_->StopSignalled();
    if (session_end_) session_end_(form_->ExitStatus());
}

void Win32MainWindow::SetGaugePosition(std::uint64_t position) {
    const int percent = gauge_->Value().PercentDone();
    gauge_->SetProgress(position);
    TakeSentMessages(gauge_->Value().PercentDone() != percent);
}

// The messages sent to the thread's windows, handled without taking anything from the queue,
// when the percentage shown changes and otherwise at most every kSentCheckMilliseconds: the
// run's own check of the session's end, until a stop is requested.
void Win32MainWindow::TakeSentMessages(bool percent_changed) {
    if (stop_ == nullptr || stop_->Requested() || in_run_check_) return;
    const ULONGLONG now = ::GetTickCount64();
    if (!percent_changed && now - last_sent_check_ < kSentCheckMilliseconds) return;
    last_sent_check_ = now;
    in_run_check_ = true;
    MSG message{};
    ::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    in_run_check_ = false;
}

void Win32MainWindow::Command(int id) {
    switch (id) {
        case kButton1:
            form_->Button1Click();
            break;
        case kSourceMenu:
        case kDestMenu:
        case kColumnMenu:
        case kTableMenu:
        case kAboutMenu:
        case kExitMenu:
            form_->MenuClick(static_cast<FormMenuItem>(id - kSourceMenu));
            break;
        default:
            break;
    }
}

void Win32MainWindow::Dropped(HDROP drop) {
    std::vector<std::string> names;
    const UINT count = ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        std::wstring name(::DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
        name.resize(::DragQueryFileW(drop, i, name.data(), static_cast<UINT>(name.size())));
        names.push_back(Utf8FromWide(name));
    }
    ::DragFinish(drop);
    form_->SourceDropped(names);
}

HWND Win32MainWindow::Edit(FormControl field) const {
    return field == FormControl::kEditSource ? edit_source_ : edit_dest_;
}

std::string Win32MainWindow::FieldText(FormControl field) {
    HWND edit = Edit(field);
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(edit)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        ::GetWindowTextW(edit, text.data(), static_cast<int>(text.size()))));
    return Utf8FromWide(text);
}

void Win32MainWindow::SetFieldText(FormControl field, const std::string& text) {
    ::SetWindowTextW(Edit(field), Wide(text).c_str());
}

void Win32MainWindow::RepaintNow(FormControl control) {
    HWND window = control == FormControl::kButton1      ? button_
                  : control == FormControl::kEditSource ? edit_source_
                                                        : edit_dest_;
    ::RedrawWindow(window, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
}

void Win32MainWindow::SetChecked(FormMenuItem item, bool checked) {
    ::CheckMenuItem(menu_, CommandOf(item), MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

void Win32MainWindow::ShowMessage(MessageKind kind, const std::string& title,
                                  const std::string& text) {
    dialogs_.Message(window_, kind, title, text);
}

std::vector<std::string> Win32MainWindow::ChooseFiles(const FileDialogSetup& setup) {
    return dialogs_.ChooseFiles(window_, setup);
}

void Win32MainWindow::ShowAboutBox() {
    dialogs_.ShowAboutBox(window_, program_, font_);
}

void Win32MainWindow::WatchStopRequest(StopRequest& stop) {
    stop_ = &stop;
    form_->SetStopRequest(&stop);
    ::SetTimer(window_, kStopTimer, kStopTimerMilliseconds, nullptr);
}

// The keyboard and mouse messages in the thread's queue, the window frame's included, and the
// files dropped; reading the queue first takes in what the system has for it.
void Win32MainWindow::DropInput() {
    constexpr UINT kRanges[][2] = {{WM_KEYFIRST, WM_KEYLAST},
                                   {WM_MOUSEFIRST, WM_MOUSELAST},
                                   {WM_NCMOUSEMOVE, WM_NCXBUTTONDBLCLK},
                                   {WM_DROPFILES, WM_DROPFILES}};
    MSG message{};
    for (bool dropped = true; dropped;) {
        dropped = false;
        for (const auto& range : kRanges) {
            while (::PeekMessageW(&message, nullptr, range[0], range[1], PM_REMOVE)) {
                if (message.message == WM_DROPFILES) {
                    ::DragFinish(reinterpret_cast<HDROP>(message.wParam));
                }
                dropped = true;
            }
        }
    }
}

// Closed once the handler that asked has returned: the run goes on normally after it.
void Win32MainWindow::CloseWindow() {
    if (window_ != nullptr) ::PostMessageW(window_, WM_CLOSE, 0, 0);
}
