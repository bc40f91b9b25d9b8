// What a drag from a file manager offers the main window: its list of files as local names.
#pragma once

#include <Qt>
#include <string>
#include <vector>

class QMimeData;

// The URLs of the drag as local file names in the file layer's encoding, in their order; a URL
// that is not a local file gives an empty name. Empty when the drag offers no URL.
std::vector<std::string> DraggedFileNames(const QMimeData* data);

// The action the window takes a drop with, of those the drag offers: Copy, else Link; never
// Move, which would let the drag's source delete the file. Qt::IgnoreAction when neither is
// offered.
Qt::DropAction SourceDropAction(Qt::DropActions offered);
