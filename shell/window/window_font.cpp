/*
 * Builds the windows' font from families tried in order.
 */
#include "shell/window/window_font.h"

#include <QStringList>

QFont WindowFont() {
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                      QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    // Pixels, unlike points, do not scale with the screen's DPI.
    font.setPixelSize(11);
    return font;
}
