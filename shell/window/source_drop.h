// What a drag from a file manager offers the main window: its list of files as local names.
#pragma once

#include <string>
#include <vector>

class QMimeData;

// The URLs of the drag as local file names in the file layer's encoding, in their order; a URL
// that is not a local file gives an empty name. Empty when the drag offers no URL.
std::vector<std::string> DraggedFileNames(const QMimeData* data);
