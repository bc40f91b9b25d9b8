// The look at a source's first bytes, as the run reads them, that finds whether the source
// seems not to be of the type it is converted as but of another type of the table (each type's
// TypeLook); s12conv prints what it finds as a warning and converts as asked. The answers and
// the store look the same way and refuse a source that looks like another type or like no
// charging file.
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
    // What the look is for: a conversion's warning, an answer's refusal, or the store's.
    enum class Purpose { kConversion, kAnswer, kStore };

    // Looks only when `type` (one of `types`) has a look (--quiet leaves the warning in). For
    // an answer the text is the refusal ("looks like a meter file (type 803), not call records;
    // not counted (--any-type counts it)"), and a source that looks like none of the types
    // ("looks like no charging file; not counted ...") is found too; for the store likewise,
    // "...; not loaded (--any-type loads it)".
    SourceCheck(const std::vector<FileType>& types, const FileType& type, Purpose purpose,
                FileLayer& files);
    // No look at all: the run reads `files` as they are.
    explicit SourceCheck(FileLayer& files);

    // The layer for the run: `files`, or one whose sources show their first bytes to the
    // check as the run reads them (no byte read twice, a stream read once, as without it;
    // every other operation is that of `files`).
    FileLayer& Files() { return layer_ ? *layer_ : files_; }
    // The warning's text ("looks like a meter file (type 803); converted as 800") once the
    // check has found it, and nullptr before and after; may be asked from any thread.
    const char* TakeWarning() { return warning_.exchange(nullptr); }
    // The warning or refusal of a source whose first bytes are `data` (the type's look.bytes,
    // fewer of a short source); nullptr when it may be of the type. From any thread.
    const char* WarningOf(const std::uint8_t* data, std::size_t size) const;

private:
    const FileType* type_ = nullptr;
    // The other types that look, each with its warning, in the order of the table.
    std::vector<std::pair<const FileType*, std::string>> others_;
    // An answer's: every type of the table that looks, and the text when all find their items
    // unlike theirs; empty for a conversion.
    std::vector<const FileType*> all_;
    std::string none_;
    FileLayer& files_;
    std::atomic<const char*> warning_{nullptr};
    std::unique_ptr<FileLayer> layer_;
};

}  // namespace s12conv
