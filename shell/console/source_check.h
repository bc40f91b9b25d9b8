// The look at a source's first bytes, as the run reads them, that finds whether the source
// seems not to be of the type it is converted as (ConverterType::check); s12conv prints what
// it finds as a warning and converts as asked. The answers look with their own check
// (ConverterType::answer_check) and refuse what it finds.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "shell/console/command_options.h"
#include "shell/run/file_layer.h"

namespace s12conv {

class SourceCheck {
public:
    // What a check says of the first bytes of a source: nullptr, or why it seems not to be of
    // the type.
    using Check = std::function<const char*(const std::uint8_t* bytes, std::size_t size)>;

    // Looks with the type's check, when it has one; --quiet leaves the warning in.
    SourceCheck(const ConverterType& type, FileLayer& files);
    // Looks with `check` at the first `bytes` bytes of every source; no look when `check` is
    // empty or `bytes` is 0.
    SourceCheck(std::size_t bytes, Check check, FileLayer& files);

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
