// What a drag from a file manager offers the main window as its source: the first local file
// of the dragged list, as the file-open dialog would return the first of several chosen files.
#pragma once

#include <QString>

class QMimeData;

// The first URL of the list when it names an existing local file that is not a folder, as a
// local file name; empty when the drag offers no such file, and then the drop is refused.
QString DroppedSourceFile(const QMimeData* data);
