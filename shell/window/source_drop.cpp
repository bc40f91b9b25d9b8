#include "shell/window/source_drop.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

QString DroppedSourceFile(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls()) return {};
    const QList<QUrl> urls = data->urls();
    if (urls.isEmpty() || !urls.front().isLocalFile()) return {};
    const QString name = urls.front().toLocalFile();
    // The open dialog lets the user choose existing files only.
    return QFileInfo(name).isFile() ? name : QString();
}
