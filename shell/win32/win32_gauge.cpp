/*
 * Draws a progress bar with its percentage in a child window of its own class. SetMaxValue and
 * SetProgress pass new numbers to GaugeValue, whose answer tells Update whether to repaint not at
 * all, later or at once. Either repaint arrives as WM_PAINT in Procedure, which finds the object
 * through the window's user data and calls Paint.
 */
#include "shell/win32/win32_gauge.h"

#include <string>

namespace {

constexpr wchar_t kClassName[] = L"OrvaneGauge";
constexpr COLORREF kForeColor = RGB(0, 0, 255);
constexpr COLORREF kBackColor = RGB(255, 255, 255);

void RegisterGaugeClass(WNDPROC procedure) {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof(window_class);
    window_class.lpfnWndProc = procedure;
    window_class.hInstance = ::GetModuleHandleW(nullptr);
    window_class.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // the arrow
    window_class.lpszClassName = kClassName;
    ::RegisterClassExW(&window_class);  // fails harmlessly when it is registered already
}

void FillRectangle(HDC dc, const RECT& rect, COLORREF color) {
    HBRUSH brush = ::CreateSolidBrush(color);
    ::FillRect(dc, &rect, brush);
    ::DeleteObject(brush);
}

// The text in `color` over `rect` of the gauge, clipped to `clip`.
void DrawPercent(HDC dc, RECT inside, const RECT& clip, const std::wstring& text, COLORREF color) {
    // Saving the state lets RestoreDC undo the clip region, text colour and background mode, so
    // the next call starts with an unclipped context.
    const int saved = ::SaveDC(dc);
    ::IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
    ::SetTextColor(dc, color);
    ::SetBkMode(dc, TRANSPARENT);
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &inside,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    ::RestoreDC(dc, saved);
}

}  // namespace

Win32Gauge::Win32Gauge(HWND parent, int left, int top, int width, int height, HFONT font)
    : font_(font) {
    RegisterGaugeClass(Procedure);
    // The window receives this object's address and keeps it as a raw pointer, so the object must
    // stay in place for as long as the window can get messages.
    window_ = ::CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_VISIBLE, left, top, width, height,
                                parent, nullptr, ::GetModuleHandleW(nullptr), this);
}

void Win32Gauge::SetMaxValue(std::uint64_t max_value) {
    // The clock goes in as a callable, leaving it to GaugeValue whether to read the time.
    Update(value_.SetMaxValue(max_value, [] { return Milliseconds(); }));
}

void Win32Gauge::SetProgress(std::uint64_t progress) {
    Update(value_.SetProgress(progress, [] { return Milliseconds(); }));
}

std::int64_t Win32Gauge::Milliseconds() {
    // The 64-bit count does not wrap after about 49.7 days as the 32-bit GetTickCount does.
    return static_cast<std::int64_t>(::GetTickCount64());
}

// An invalid gauge is painted by the event loop's WM_PAINT; UpdateWindow paints it at once.
void Win32Gauge::Update(GaugeRepaint how) {
    if (how == GaugeRepaint::kNone) return;
    ::InvalidateRect(window_, nullptr, FALSE);
    // UpdateWindow sends WM_PAINT only if some area is invalid, so the invalidation has to come
    // first.
    if (how == GaugeRepaint::kNow) ::UpdateWindow(window_);
}

void Win32Gauge::Paint(HDC dc) const {
    RECT frame{};
    ::GetClientRect(window_, &frame);
    HBRUSH border = ::CreateSolidBrush(RGB(0, 0, 0));
    ::FrameRect(dc, &frame, border);
    ::DeleteObject(border);

    RECT inside = frame;
    ::InflateRect(&inside, -1, -1);
    const int percent = value_.PercentDone();
    // Whole pixels, rounded down: a gauge 152 wide has 150 inside its border, and 33 percent fills
    // 49. The bar and the rest share this edge, so they neither overlap nor leave a gap.
    const int filled = (inside.right - inside.left) * percent / 100;
    const RECT bar = {inside.left, inside.top, inside.left + filled, inside.bottom};
    const RECT rest = {inside.left + filled, inside.top, inside.right, inside.bottom};
    FillRectangle(dc, bar, kForeColor);
    FillRectangle(dc, rest, kBackColor);

    // The text in the fore colour over the empty part and in the back colour over the bar.
    const HGDIOBJ old_font = ::SelectObject(dc, font_);
    const std::wstring text = std::to_wstring(percent) + L"%";
    // Both calls centre the text in the same rectangle and differ only in clip and colour, so the
    // halves join into one number that changes colour at the bar's edge.
    DrawPercent(dc, inside, rest, text, kForeColor);
    DrawPercent(dc, inside, bar, text, kBackColor);
    ::SelectObject(dc, old_font);
}

LRESULT CALLBACK Win32Gauge::Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // WM_NCCREATE comes before CreateWindowExW returns; storing the pointer here makes it
    // available to the messages that follow.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
        ::SetWindowLongPtrW(window, GWLP_USERDATA,
                            reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* gauge = reinterpret_cast<Win32Gauge*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_PAINT && gauge != nullptr) {
        PAINTSTRUCT paint{};
        HDC dc = ::BeginPaint(window, &paint);
        // Reported for each WM_PAINT, including those the system causes, not just those Update
        // asked for.
        gauge->value_.Painted();
        gauge->Paint(dc);
        ::EndPaint(window, &paint);
        return 0;
    }
    // Claiming the background as erased avoids flicker; border, bar and rest together cover the
    // whole client area.
    if (message == WM_ERASEBKGND) return 1;  // painted whole in WM_PAINT
    return ::DefWindowProcW(window, message, wparam, lparam);
}
