// The font of both Qt windows: "MS Sans Serif" 11 pixels high, or the nearest sans-serif font.
#pragma once

#include <QFont>

QFont WindowFont();
