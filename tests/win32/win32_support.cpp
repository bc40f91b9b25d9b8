/*
 * Drives a real main window from a test on the test's own thread and looks at the result. Window
 * builds the program's converter and window around scripted dialogs; its commands are sent
 * directly, and RunUntilIdle then dispatches what they left in the queue. Real modal boxes run
 * their own loop inside such a call, so AnswerNextBox has to be set up beforehand and reaches them
 * through a timer. The ink functions draw or copy into a memory picture and measure the columns
 * that differ from its background.
 */
#include "win32_support.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "apps/orvane800/orvane800_program.h"
#include "apps/orvane803/orvane803_program.h"
#include "calls/call_converter.h"
#include "meters/meter_converter.h"
#include "shell/files/win32_text.h"
#include "shell/run/conversion_run.h"
#include "support/test_support.h"
#include "tools/sample_blocks.h"

namespace win32_testing {

void ScriptedDialogs::Message(HWND owner, MessageKind kind, const std::string& title,
                              const std::string& text) {
    messages.push_back({kind, title, text, owner});
    // The message is recorded first, so the callback already finds it in messages.
    if (on_message) on_message(messages.back());
}

std::vector<std::string> ScriptedDialogs::ChooseFiles(HWND, const FileDialogSetup& setup) {
    // The setup is kept even when no answer is left and the dialog counts as cancelled.
    file_dialogs.push_back(setup);
    if (answers.empty()) return {};
    std::vector<std::string> answer = answers.front();
    answers.pop_front();
    return answer;
}

std::vector<std::string> ScriptedDialogs::Texts() const {
    std::vector<std::string> texts;
    for (const ShownMessage& message : messages) texts.push_back(message.text);
    return texts;
}

WindowProgram ProgramData(Program program) {
    return program == Program::k800 ? Orvane800Program() : Orvane803Program();
}

Window::Window(Program program, std::vector<std::string> arguments, std::string program_file)
    : data_(ProgramData(program)) {
    if (program == Program::k800) {
        converter_ = std::make_unique<calls::CallConverter>();
    } else {
        converter_ = std::make_unique<meters::MeterConverter>();
    }
    // The converter has to exist before the window that is given it. window_ is also the last
    // member declared, so it is destroyed first, while the converter, files and dialogs are still
    // there.
    window_ = std::make_unique<Win32MainWindow>(
        data_, *converter_, files, dialogs,
        ProcessStart{std::move(arguments), std::move(program_file)});
}

void Window::ShowAndSettle() {
    window_->Show();
    RunUntilIdle();
}

void Window::Command(int id) {
    // The button is clicked itself, so that its own notification reaches the parent as after a
    // user's click; a menu command is just the WM_COMMAND that a menu would send.
    if (id == kButton1) {
        ::SendMessageW(window_->Button1(), BM_CLICK, 0, 0);
    } else {
        ::SendMessageW(window_->Handle(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
    }
    RunUntilIdle();
}

std::string Window::Gauge() const {
    const GaugeValue& value = window_->ProgressBar1().Value();
    return std::to_string(value.MaxValue()) + "/" + std::to_string(value.Progress());
}

void RunUntilIdle() {
    // Idle means five rounds in a row without a message, some 50 ms; one message starts the count
    // again. While AnswerNextBox is waiting, its 20 ms timer therefore keeps this loop going.
    for (int quiet_rounds = 0; quiet_rounds < 5;) {
        MSG message{};
        bool any = false;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            any = true;
            // A quit message is taken out and dropped, so that closing a window does not end the
            // test's loop.
            if (message.message == WM_QUIT) continue;
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
        quiet_rounds = any ? 0 : quiet_rounds + 1;
        ::Sleep(10);
    }
}

std::string TextOf(HWND window) {
    // One more than the length leaves room for the terminating null; the resize then cuts the text
    // to the characters really copied.
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        ::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return Utf8FromWide(text);
}

RECT PlaceInParent(HWND window) {
    RECT place{};
    ::GetWindowRect(window, &place);
    ::MapWindowPoints(HWND_DESKTOP, ::GetParent(window), reinterpret_cast<POINT*>(&place), 2);
    // The right and bottom fields carry the width and height, not edges: a window from (10, 20) to
    // (110, 45) gives {10, 20, 100, 25}.
    return {place.left, place.top, place.right - place.left, place.bottom - place.top};
}

namespace {

// The ink of a 32-bit top-down picture against its top left pixel.
InkColumns InkOf(const DWORD* pixels, int width, int height) {
    InkColumns ink;
    // The mask leaves out the fourth byte of each pixel, which is no part of the colour.
    const DWORD background = pixels[0] & 0xFFFFFF;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            if ((pixels[y * width + x] & 0xFFFFFF) == background) continue;
            if (ink.first < 0) ink.first = x;
            ink.last = x;
            break;
        }
    }
    return ink;
}

// A 32-bit top-down picture selected into a memory DC of the screen's, for `paint` to draw
// into; returns its ink.
template <class Paint>
InkColumns InkOfPicture(int width, int height, Paint paint) {
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // A negative height puts the top row first in memory, which is the order InkOf indexes.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ old = ::SelectObject(dc, bitmap);
    // GDI may hold drawing calls back in a batch; the flush completes them before the pixels are
    // read straight from memory.
    paint(dc);
    ::GdiFlush();
    // Measured before the bitmap is deleted, since bits points into its memory.
    const InkColumns ink = InkOf(static_cast<const DWORD*>(bits), width, height);
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
    return ink;
}

}  // namespace

InkColumns WindowInk(HWND window, RECT rect) {
    ::RedrawWindow(window, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    // This DC starts at the window's outer corner, frame included, so rect can be used as it is.
    // Its right and bottom are edges here, unlike those PlaceInParent returns.
    HDC source = ::GetWindowDC(window);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    const InkColumns ink = InkOfPicture(width, height, [&](HDC dc) {
        ::BitBlt(dc, 0, 0, width, height, source, rect.left, rect.top, SRCCOPY);
    });
    ::ReleaseDC(window, source);
    return ink;
}

InkColumns TextInk(HFONT font, const std::wstring& text, int width) {
    // The margin keeps the top left pixel clear as background and catches glyphs that reach beyond
    // their box. Text therefore starts near column 40, not 0.
    constexpr int kRoom = 40;
    const UINT format =
        width > 0 ? DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX : DT_SINGLELINE | DT_NOPREFIX;
    HDC screen = ::GetDC(nullptr);
    const HGDIOBJ old = ::SelectObject(screen, font);
    RECT measured = {0, 0, width, 0};
    ::DrawTextW(screen, text.c_str(), static_cast<int>(text.size()), &measured,
                format | DT_CALCRECT);
    ::SelectObject(screen, old);
    ::ReleaseDC(nullptr, screen);
    // A word longer than width can measure wider than it, so the larger one counts: width 100 and
    // measured 130 give a picture of 210.
    const int picture_width = std::max<int>(measured.right, width) + 2 * kRoom;
    const int picture_height = measured.bottom + 2 * kRoom;
    return InkOfPicture(picture_width, picture_height, [&](HDC dc) {
        RECT all = {0, 0, picture_width, picture_height};
        ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        ::SelectObject(dc, font);
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, RGB(0, 0, 0));
        RECT place = {kRoom, kRoom, kRoom + (width > 0 ? width : measured.right), picture_height};
        ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &place, format | DT_NOCLIP);
    });
}

void MakeSample(Program program, const std::string& name, int blocks, int extra) {
    const bool calls = program == Program::k800;
    std::vector<std::uint8_t> block(calls ? samples::kCallBlockSize : samples::kMeterBlockSize);
    samples::Random random{8};
    std::string bytes;
    for (int i = 0; i < blocks; ++i) {
        calls ? samples::CallBlock(block.data(), i == 0, random)
              : samples::MeterBlock(block.data(), i == 0, random);
        bytes.append(block.begin(), block.end());
    }
    // With an extra that is no multiple of the block size, the file ends in an incomplete block.
    bytes.append(static_cast<std::size_t>(extra), '\x40');
    // By its wide name: the narrow functions would take the name in the ANSI code page.
    std::wstring wide;
    WideFromUtf8(name, wide);
    std::ofstream file(std::filesystem::path(wide), std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing first brings out a failed write that was still buffered; a file that could not be
    // opened fails here too.
    if (!file.flush()) throw std::runtime_error("cannot write " + name);
}

std::string CoreOutput(Program program, const std::string& source, const std::string& dest,
                       bool table_layout) {
    return testing_support::CoreOutput(program == Program::k800 ? 800 : 803, HostFileLayer(),
                                       source, dest, table_layout);
}

namespace {

struct PendingAnswer {
    std::wstring window_class;
    std::function<void(HWND)> answer;
    std::shared_ptr<bool> came;
    int waited = 0;
};
// A timer callback gets no pointer of the caller's, so the request waits here. There is one place,
// so the next request belongs after the last was answered or given up.
PendingAnswer* pending = nullptr;

struct BoxSearch {
    const std::wstring* window_class;
    HWND found;
};

// EnumThreadWindows' callback (a function of its own: a lambda has not the calling convention
// of a 32-bit callback): stops at the first visible window of the class.
BOOL CALLBACK TakeBoxOfClass(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<BoxSearch*>(data);
    wchar_t name[64] = {};
    ::GetClassNameW(window, name, 64);
    if (*search->window_class == name && ::IsWindowVisible(window)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// The thread's enabled, visible window of the class that is not the main window's.
HWND FindBox(const std::wstring& window_class) {
    BoxSearch search{&window_class, nullptr};
    ::EnumThreadWindows(::GetCurrentThreadId(), TakeBoxOfClass, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void CALLBACK Look(HWND, UINT, UINT_PTR timer, DWORD) {
    if (pending == nullptr) return;
    HWND box = FindBox(pending->window_class);
    // The 500th look without a box, after about 10 seconds, gives up: the timer stops and the
    // caller's flag stays false.
    if (box == nullptr && ++pending->waited < 500) return;
    ::KillTimer(nullptr, timer);
    PendingAnswer* answer = pending;
    // Cleared before the answer runs, because answering may dispatch messages or ask for the next
    // box with AnswerNextBox.
    pending = nullptr;
    if (box != nullptr) {
        *answer->came = true;
        answer->answer(box);
    }
    delete answer;
}

}  // namespace

std::shared_ptr<bool> AnswerNextBox(const wchar_t* window_class, std::function<void(HWND)> answer) {
    auto came = std::make_shared<bool>(false);
    // The timer belongs to the calling thread and has no window, so whichever loop dispatches that
    // thread's messages calls Look, a modal box's own loop included.
    pending = new PendingAnswer{window_class, std::move(answer), came};
    ::SetTimer(nullptr, 0, 20, Look);
    return came;
}

}  // namespace win32_testing
