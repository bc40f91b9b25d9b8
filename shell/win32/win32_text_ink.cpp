/*
 * Measures the text with DrawTextW, then draws it into an off-screen bitmap and scans the pixel
 * columns from the right for the first one that is not wholly white. The larger of the two widths
 * is returned. When no bitmap can be made, the measured width stands alone.
 */
#include "shell/win32/win32_text_ink.h"

#include <algorithm>

int DrawnTextWidth(HFONT font, const std::wstring& text, UINT format, int width) {
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    ::ReleaseDC(nullptr, screen);
    const HGDIOBJ old_font = ::SelectObject(dc, font);
    // An ampersand counts as a character of its own, in the measuring and the drawing alike.
    format |= DT_NOPREFIX;
    RECT measured = {0, 0, width, 0};
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &measured, format | DT_CALCRECT);
    const int advances = measured.right - measured.left;
    // Drawn black on white with room on every side, unclipped, and the pixels looked at.
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    const int room = metrics.tmMaxCharWidth + 2;
    const int bitmap_width = std::max(advances, width) + 2 * room;
    const int bitmap_height = (measured.bottom - measured.top) + 2 * room;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = bitmap_width;
    info.bmiHeader.biHeight = -bitmap_height;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    int drawn = advances;
    if (bitmap != nullptr && bits != nullptr) {
        const HGDIOBJ old_bitmap = ::SelectObject(dc, bitmap);
        // Rows of 32-bit pixels need no padding, so row y starts at y * bitmap_width. GDI may
        // batch its drawing, hence the GdiFlush before these bits are read.
        const auto* pixels = static_cast<const DWORD*>(bits);
        RECT all = {0, 0, bitmap_width, bitmap_height};
        ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        ::SetTextColor(dc, RGB(0, 0, 0));
        ::SetBkMode(dc, TRANSPARENT);
        RECT place = {room, room, room + (width > 0 ? width : advances), room + bitmap_height};
        ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &place, format | DT_NOCLIP);
        ::GdiFlush();
        bool found = false;
        for (int x = bitmap_width - 1; x >= 0 && !found; --x) {
            for (int y = 0; y < bitmap_height && !found; ++y) {
                found = (pixels[y * bitmap_width + x] & 0xFFFFFF) != 0xFFFFFF;
            }
            // With room 20 and advances 50, ink in column 70 gives 70 + 1 - 20 = 51, one pixel
            // past the advances.
            if (found) drawn = std::max(advances, x + 1 - room);
        }
        ::SelectObject(dc, old_bitmap);
        ::DeleteObject(bitmap);
    }
    ::SelectObject(dc, old_font);
    ::DeleteDC(dc);
    return drawn;
}
