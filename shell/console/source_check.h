// The look at a source's first bytes, as the run reads them, that finds whether the source
// seems not to be of the type it is converted as (ConverterType::check); s12conv prints what
// it finds as a warning and converts as asked.
#pragma once

#include <atomic>
#include <memory>

#include "shell/console/command_options.h"
#include "shell/run/file_layer.h"

namespace s12conv {

class SourceCheck {
public:
    // Looks only when the type has a check and `quiet` is false.
    SourceCheck(const ConverterType& type, bool quiet, FileLayer& files);

    // The layer for the run: `files`, or one whose sources show their first bytes to the
    // check as the run reads them (no byte read twice, a stream read once, as without it;
    // every other operation is that of `files`).
    FileLayer& Files() { return layer_ ? *layer_ : files_; }
    // The warning's text ("looks like a meter file (type 803); converted as 800") once the
    // check has found it, and nullptr before and after; may be asked from any thread.
    const char* TakeWarning() { return warning_.exchange(nullptr); }

private:
    FileLayer& files_;
    std::atomic<const char*> warning_{nullptr};
    std::unique_ptr<FileLayer> layer_;
};

}  // namespace s12conv
