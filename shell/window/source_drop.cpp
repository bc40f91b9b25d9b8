/*
 * Picks the drop action for a drag and turns its URLs into local file names.
 */
#include "shell/window/source_drop.h"

#include <QFile>
#include <QMimeData>
#include <QUrl>

Qt::DropAction SourceDropAction(Qt::DropActions offered) {
    if (offered.testFlag(Qt::CopyAction)) return Qt::CopyAction;
    if (offered.testFlag(Qt::LinkAction)) return Qt::LinkAction;
    return Qt::IgnoreAction;
}

std::vector<std::string> DraggedFileNames(const QMimeData* data) {
    std::vector<std::string> names;
    if (data == nullptr || !data->hasUrls()) return names;
    for (const QUrl& url : data->urls()) {
        // The empty name keeps later files at their own positions, so the list matches the URLs
        // one for one.
        names.push_back(url.isLocalFile() ? QFile::encodeName(url.toLocalFile()).toStdString()
                                          : std::string());
    }
    return names;
}
