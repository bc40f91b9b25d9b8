// TGauge of the Win32 windows: a horizontal bar, blue on white inside a single border, with
// its percentage in the middle, drawn by the program (the common progress bar shows no text).
// Its values and its repaints follow GaugeValue.
#pragma once

#include <windows.h>

#include <cstdint>

#include "shell/form/gauge_value.h"

class Win32Gauge {
public:
    // Makes the gauge as a child of `parent` at the place given in client pixels.
    Win32Gauge(HWND parent, int left, int top, int width, int height, HFONT font);
    Win32Gauge(const Win32Gauge&) = delete;
    Win32Gauge& operator=(const Win32Gauge&) = delete;

    HWND Handle() const { return window_; }
    const GaugeValue& Value() const { return value_; }
    void SetMaxValue(std::uint64_t max_value);
    void SetProgress(std::uint64_t progress);

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    // A monotonic clock in milliseconds.
    static std::int64_t Milliseconds();
    void Paint(HDC dc) const;
    // Repaints as GaugeValue's rule says: at once, or left to the event loop.
    void Update(GaugeRepaint how);

    HWND window_ = nullptr;
    HFONT font_;
    GaugeValue value_;
};
