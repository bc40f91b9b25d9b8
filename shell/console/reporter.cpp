/*
 * Builds the program's message lines and writes them to the error stream, returning the exit
 * status where a caller ends on the message. Failure goes through Line and so carries the
 * reporter's own label; Error and UsageError start from the bare program prefix, Error adding the
 * label passed to it. Both streams are held by reference and must outlive the reporter.
 */
#include "shell/console/reporter.h"

#include <new>
#include <utility>

#include "shell/files/standard_stream_layer.h"
#include "shell/run/quoted_name.h"

namespace s12conv {

const std::string& LinePrefix() {
    static const std::string prefix = "s12conv: ";
    return prefix;
}

Reporter Reporter::Labelled(std::ostream& err, std::string label) const {
    // The new label replaces one this reporter already has; labels do not add up.
    Reporter labelled(out_, err);
    labelled.label_ = std::move(label);
    return labelled;
}

std::string Reporter::Prefix() const {
    return label_.empty() ? LinePrefix() : LinePrefix() + label_ + ": ";
}

void Reporter::Line(const std::string& text) const {
    err_ << Prefix() << text << '\n';
}

int Reporter::Failure(const std::string& name, const std::string& reason) const {
    Line(name + ": " + reason);
    return kExitFailure;
}

void Reporter::Error(const std::exception& error, const std::string& label) const {
    if (const auto* io = dynamic_cast<const IoError*>(&error)) {
        // The stream names hold a space, so QuotedName would put them in quotes like a file's.
        // `label` is not used for an IoError, which names its own file.
        const bool stream = io->File() == StandardStreamLayer::kInputName ||
                            io->File() == StandardStreamLayer::kOutputName;
        err_ << LinePrefix() << (stream ? io->File() : QuotedName(io->File())) << ": "
             << OperationAndReason(*io) << '\n';
        return;
    }
    // The what() of std::bad_alloc is the library's own wording, so a fixed text is shown instead.
    const char* what =
        dynamic_cast<const std::bad_alloc*>(&error) != nullptr ? "out of memory" : error.what();
    err_ << LinePrefix() << (label.empty() ? "" : label + ": ") << what << '\n';
}

int Reporter::UsageError(const std::string& text) const {
    err_ << LinePrefix() << text << "\nTry 's12conv --help' for more information.\n";
    return kExitUsage;
}

std::string SourceLabel(const std::string& source) {
    return source == StandardStreamLayer::kStreamName ? StandardStreamLayer::kInputName
                                                      : QuotedName(source);
}

std::string DestLabel(const std::string& dest) {
    return dest == StandardStreamLayer::kStreamName ? StandardStreamLayer::kOutputName
                                                    : QuotedName(dest);
}

std::string OperationAndReason(const IoError& error) {
    // Operation "read" with reason "no data" gives "read: no data".
    return error.Operation().empty() ? error.Reason() : error.Operation() + ": " + error.Reason();
}

}  // namespace s12conv
