#include "shell/win32/win32_main_window.h"

#include <shellapi.h>

#include <csignal>

#include "shell/files/win32_text.h"
#include "shell/win32/win32_controls.h"
#include "shell/win32/win32_resources.h"
#include "shell/win32/win32_text_ink.h"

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

// The font in which the system draws menus.
HFONT CreateMenuFont() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    if (!::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
        return static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    }
    return ::CreateFontIndirectW(&metrics.lfMenuFont);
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
      font_(CreateWindowFont()),
      menu_font_(CreateMenuFont()) {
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
    ::DeleteObject(menu_font_);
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
    // the form. The captions stay the items' texts, for whatever reads them.
    menu_ = ::CreateMenu();
    for (const MenuFacts& item : facts_.menu_bar) bar_captions_.push_back(Wide(item.caption));
    for (std::size_t i = 0; i < facts_.menu_bar.size(); ++i) {
        const MenuFacts& item = facts_.menu_bar[i];
        MENUITEMINFOW entry{};
        entry.cbSize = sizeof(entry);
        entry.fMask = MIIM_FTYPE | MIIM_STRING | MIIM_DATA | MIIM_ID;
        entry.fType = MFT_OWNERDRAW;
        entry.dwTypeData = bar_captions_[i].data();
        entry.dwItemData = i;
        entry.wID = static_cast<UINT>(CommandOf(item.command));
        if (!item.items.empty()) {
            HMENU popup = ::CreatePopupMenu();
            // Plain check items, not a radio group: the form keeps exactly one checked.
            for (const MenuFacts& layout : item.items) {
                ::AppendMenuW(popup, MF_STRING | MF_UNCHECKED, CommandOf(layout.command),
                              Wide(layout.caption).c_str());
            }
            entry.fMask |= MIIM_SUBMENU;
            entry.hSubMenu = popup;
            entry.wID = 0;
        }
        ::InsertMenuItemW(menu_, static_cast<UINT>(i), TRUE, &entry);
    }
}

// As wide as the caption is drawn in the menu font; the system adds the room of two average
// characters of that font to an item it does not draw itself, and gives a menu bar item the
// bar's height whatever it is told.
void Win32MainWindow::MeasureMenuBarItem(MEASUREITEMSTRUCT& item) const {
    const std::wstring& caption = bar_captions_.at(item.itemData);
    item.itemWidth = static_cast<UINT>(DrawnTextWidth(menu_font_, caption, DT_SINGLELINE));
    item.itemHeight = static_cast<UINT>(::GetSystemMetrics(SM_CYMENUSIZE));
}

// In the colours in which the system draws its menu bar: the item chosen (by the keyboard or
// the mouse) in the highlight's.
void Win32MainWindow::DrawMenuBarItem(const DRAWITEMSTRUCT& item) const {
    const std::wstring& caption = bar_captions_.at(item.itemData);
    BOOL flat = FALSE;
    ::SystemParametersInfoW(SPI_GETFLATMENU, 0, &flat, 0);
    const bool chosen = (item.itemState & (ODS_SELECTED | ODS_HOTLIGHT)) != 0;
    const bool grayed = (item.itemState & (ODS_GRAYED | ODS_DISABLED)) != 0;
    const int face =
        chosen ? (flat ? COLOR_MENUHILIGHT : COLOR_HIGHLIGHT) : (flat ? COLOR_MENUBAR : COLOR_MENU);
    ::FillRect(item.hDC, &item.rcItem, ::GetSysColorBrush(face));
    ::SetTextColor(item.hDC, ::GetSysColor(grayed   ? COLOR_GRAYTEXT
                                           : chosen ? COLOR_HIGHLIGHTTEXT
                                                    : COLOR_MENUTEXT));
    ::SetBkMode(item.hDC, TRANSPARENT);
    const HGDIOBJ old = ::SelectObject(item.hDC, menu_font_);
    RECT place = item.rcItem;
    ::DrawTextW(item.hDC, caption.c_str(), static_cast<int>(caption.size()), &place,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    ::SelectObject(item.hDC, old);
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
    // The menu bar is measured while the window is made, and drawn at any time.
    if (self != nullptr && message == WM_MEASUREITEM) {
        auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lparam);
        if (item->CtlType == ODT_MENU) {
            self->MeasureMenuBarItem(*item);
            return TRUE;
        }
    }
    if (self != nullptr && message == WM_DRAWITEM) {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
        if (item->CtlType == ODT_MENU) {
            self->DrawMenuBarItem(*item);
            return TRUE;
        }
    }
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
            // A run whose box is open has finished converting; an idle window waits for the
            // end itself, which another program may still keep from coming.
            if (form_) form_->SessionEndAsked();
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
// may end stops the run before its next block (TForm1::SessionEndAsked); it is answered yes,
// and as the run takes no more sent messages after it, the answer to it (WM_ENDSESSION) waits
// until the run has closed both files: the session's end then ends the program, its staying
// leaves the window with the stopped run's message. Everything else is left to the system: no
// handler of the form may start inside a run.
LRESULT Win32MainWindow::OnMessageDuringRun(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_QUERYENDSESSION:
            form_->SessionEndAsked();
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
    if (stop_ == nullptr || !form_ || form_->StopRequested() || in_run_check_) return;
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

// What was sent to the window first (the end of the session, answered after a run's stop),
// so that no box opens for a program that ends.
void Win32MainWindow::ShowMessage(MessageKind kind, const std::string& title,
                                  const std::string& text) {
    MSG message{};
    ::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    if (form_ && form_->Ending()) return;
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
