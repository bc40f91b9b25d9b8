// How wide a text is as it is drawn: the width of its characters' advances, or further when
// the drawn glyphs reach beyond them (a font that a system puts in place of the one asked for
// may draw a pixel past the last advance, which a control sized to the advances cuts off).
// Internal to shell/win32. Windows only.
#pragma once

#include <windows.h>

#include <string>

// The width from the left edge of DrawTextW's rectangle to just past the rightmost pixel that
// `text` colours, drawn with `font` and `format` (DT_SINGLELINE, or DT_WORDBREAK in a rectangle
// `width` pixels wide), and never less than the width DrawTextW measures for it.
int DrawnTextWidth(HFONT font, const std::wstring& text, UINT format, int width = 0);
