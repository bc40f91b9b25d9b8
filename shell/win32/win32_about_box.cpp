/*
 * Builds and runs a modal About dialog from a template made in memory instead of a resource.
 * ShowWin32AboutBox hands the program and font to AboutBoxProc through the dialog's init
 * parameter; on WM_INITDIALOG the controls are created in pixels, then the box is sized and
 * centred. Places and most texts come from AboutBoxFactsOf, the product name from the program. The
 * picture's bitmap is loaded at opening and deleted in WM_DESTROY.
 */
#include "shell/win32/win32_about_box.h"

#include <string>
#include <vector>

#include "shell/form/window_facts.h"
#include "shell/win32/win32_controls.h"
#include "shell/win32/win32_resources.h"

namespace {

// Borrowed values only: the caller keeps the program and the font alive while the box is open, and
// nothing here frees them.
struct AboutBoxData {
    const WindowProgram* program;
    HFONT font;
};

// Client area of the fixed size, the whole box centred on the work area.
void PlaceBox(HWND box) {
    const AboutBoxFacts facts = AboutBoxFactsOf();
    // AdjustWindowRectEx pushes left and top below zero to make room for border and caption, so
    // the outer size has to be taken as differences.
    RECT frame = {0, 0, facts.client_width, facts.client_height};
    ::AdjustWindowRectEx(&frame, static_cast<DWORD>(::GetWindowLongPtrW(box, GWL_STYLE)), FALSE,
                         static_cast<DWORD>(::GetWindowLongPtrW(box, GWL_EXSTYLE)));
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    ::SetWindowPos(box, nullptr, work.left + (work.right - work.left - width) / 2,
                   work.top + (work.bottom - work.top - height) / 2, width, height,
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

// A place in the panel as a place in the box's client area.
ControlPlace InBox(const FormPlace& panel, const FormPlace& place) {
    // The panel's contents are siblings of the panel, not its children, so its origin is added: a
    // panel at left 8 with a label at left 10 gives 18.
    return {panel.left + place.left, panel.top + place.top, place.width, place.height};
}

ControlPlace InClient(const FormPlace& place) {
    return {place.left, place.top, place.width, place.height};
}

void BuildControls(HWND box, const AboutBoxData& data) {
    const AboutBoxFacts facts = AboutBoxFactsOf();
    const FormPlace& panel = facts.panel;
    const HFONT font = data.font;
    // Without SS_NOPREFIX an ampersand in a text would be swallowed and underline the next letter.
    const DWORD label = SS_LEFT | SS_NOPREFIX;
    MakeControl(box, 0, L"STATIC", L"", SS_ETCHEDFRAME, kAboutPanel, InClient(panel), font);
    const ControlPlace picture_place = InBox(panel, facts.picture);
    HWND icon = MakeControl(box, 0, L"STATIC", L"", SS_BITMAP | SS_REALSIZECONTROL,
                            kAboutProgramIcon, picture_place, font);
    // Loaded without LR_SHARED, so this box owns the bitmap; the static control only shows it and
    // does not free it.
    auto* picture = static_cast<HBITMAP>(
        ::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(ORVANE_PICTURE), IMAGE_BITMAP,
                     facts.picture.width, facts.picture.height, LR_DEFAULTCOLOR));
    // If loading fails, the control stays empty and the rest of the box is still built.
    if (picture != nullptr) {
        ::SendMessageW(icon, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture));
    }
    ::SetWindowPos(icon, nullptr, picture_place.left, picture_place.top, picture_place.width,
                   picture_place.height, SWP_NOZORDER | SWP_NOACTIVATE);
    MakeControl(box, 0, L"STATIC", Wide(data.program->product_name).c_str(), label,
                kAboutProductName, InBox(panel, facts.product_name), font);
    MakeControl(box, 0, L"STATIC", Wide(facts.version.text).c_str(), label, kAboutVersion,
                InBox(panel, facts.version.place), font);
    MakeControl(box, 0, L"STATIC", Wide(facts.copyright.text).c_str(), label, kAboutCopyright,
                InBox(panel, facts.copyright.place), font);
    MakeControl(box, 0, L"STATIC", Wide(facts.comments.text).c_str(), label, kAboutComments,
                InBox(panel, facts.comments.place), font);
    MakeControl(box, 0, L"BUTTON", Wide(facts.ok_button.text).c_str(),
                BS_DEFPUSHBUTTON | WS_TABSTOP, kAboutOkButton, InClient(facts.ok_button.place),
                font);
}

INT_PTR CALLBACK AboutBoxProc(HWND box, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_INITDIALOG: {
            // Points at a local of ShowWin32AboutBox, which stays alive because that call returns
            // only after the box has closed.
            const auto* data = reinterpret_cast<const AboutBoxData*>(lparam);
            ::SendMessageW(box, WM_SETFONT, reinterpret_cast<WPARAM>(data->font), FALSE);
            BuildControls(box, *data);
            PlaceBox(box);
            ::SetFocus(::GetDlgItem(box, kAboutOkButton));
            return FALSE;  // the focus is set
        }
        case WM_COMMAND:
            // The OK button and Return send IDOK, Escape and the close box arrive as IDCANCEL;
            // both end the dialog.
            if (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL) {
                ::EndDialog(box, IDOK);
                return TRUE;
            }
            break;
        case WM_DESTROY: {
            // The children still exist during their parent's WM_DESTROY, so the picture can be
            // fetched back from its control.
            HWND icon = ::GetDlgItem(box, kAboutProgramIcon);
            auto picture =
                reinterpret_cast<HBITMAP>(::SendMessageW(icon, STM_GETIMAGE, IMAGE_BITMAP, 0));
            if (picture != nullptr) ::DeleteObject(picture);
            break;
        }
        default:
            break;
    }
    return FALSE;
}

// A dialog template with no controls and the box's title: they are made in pixels when it
// opens.
std::vector<WORD> EmptyTemplate() {
    // DLGTEMPLATE takes 18 bytes, hence nine words; the zero fill also sets its item count to no
    // controls.
    std::vector<WORD> words(sizeof(DLGTEMPLATE) / sizeof(WORD), 0);
    // Valid only until the first push_back, which may move the words; the header must be complete
    // before then.
    auto* head = reinterpret_cast<DLGTEMPLATE*>(words.data());
    head->style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    head->cx = 100;  // dialog units; the size in pixels is set when it opens
    head->cy = 100;
    words.push_back(0);  // no menu
    words.push_back(0);  // the dialog class
    // The title goes in as UTF-16 units closed by a NUL. Since the style lacks DS_SETFONT, no font
    // data follows it.
    for (const wchar_t c : Wide(AboutBoxFactsOf().title)) words.push_back(c);
    words.push_back(0);
    return words;
}

}  // namespace

void ShowWin32AboutBox(HWND owner, const WindowProgram& program, HFONT font) {
    AboutBoxData data{&program, font};
    const std::vector<WORD> dialog = EmptyTemplate();
    ::DialogBoxIndirectParamW(::GetModuleHandleW(nullptr),
                              reinterpret_cast<const DLGTEMPLATE*>(dialog.data()), owner,
                              AboutBoxProc, reinterpret_cast<LPARAM>(&data));
}
