/*
 * Adapts a folder written for Windows to the host system and builds the windows' font.
 */
#include "shell/window/window_program.h"

#include <QStringList>

QString HostDialogFolder(const QString& windows_folder) {
#if defined(_WIN32)
    return windows_folder;
#else
    QString folder = windows_folder;
    // Only a colon in second place marks a drive: "C:\temp" loses two characters, "\temp" none.
    if (folder.size() >= 2 && folder[1] == QLatin1Char(':')) folder.remove(0, 2);
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return folder;
#endif
}

QFont WindowFont() {
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                      QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}
