// The look at a source's first bytes, as the run reads them, that finds whether the source
// seems not to be of the type it is converted as but of another type of the table (each type's
// TypeLook); s12conv prints what it finds as a warning and converts as asked.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "shell/console/command_options.h"
#include "shell/run/file_layer.h"

namespace s12conv {

class SourceCheck {
public:
    // Looks only when `type` (one of `types`) has a look and `quiet` is false.
    SourceCheck(const std::vector<FileType>& types, const FileType& type, bool quiet,
                FileLayer& files);

    // The layer for the run: `files`, or one whose sources show their first bytes to the
    // check as the run reads them (no byte read twice, a stream read once, as without it;
    // every other operation is that of `files`).
    FileLayer& Files() { return layer_ ? *layer_ : files_; }
    // The warning's text ("looks like a meter file (type 803); converted as 800") once the
    // check has found it, and nullptr before and after; may be asked from any thread.
    const char* TakeWarning() { return warning_.exchange(nullptr); }

private:
    // The warning once `data` has been looked at; nullptr when it may be of the type.
    const char* WarningOf(const std::uint8_t* data, std::size_t size) const;

    const FileType& type_;
    // The other types that look, each with its warning, in the order of the table.
    std::vector<std::pair<const FileType*, std::string>> others_;
    FileLayer& files_;
    std::atomic<const char*> warning_{nullptr};
    std::unique_ptr<FileLayer> layer_;
};

}  // namespace s12conv
