#include "shell/console/reporter.h"

#include <new>
#include <utility>

#include "common/translation.h"
#include "shell/files/standard_stream_layer.h"
#include "shell/run/quoted_name.h"

namespace s12conv {

const std::string& LinePrefix() {
    static const std::string prefix = "s12conv: ";
    return prefix;
}

Reporter Reporter::Labelled(std::ostream& err, std::string label) const {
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
        const bool stream = io->File() == StandardStreamLayer::kInputName ||
                            io->File() == StandardStreamLayer::kOutputName;
        err_ << LinePrefix() << (stream ? Tr(io->File().c_str()) : QuotedName(io->File())) << ": "
             << OperationAndReason(*io) << '\n';
        return;
    }
    // Texts of the program's own errors are in the catalogue; any other stays as it is.
    const char* what = dynamic_cast<const std::bad_alloc*>(&error) != nullptr ? Tr("out of memory")
                                                                              : Tr(error.what());
    err_ << LinePrefix() << (label.empty() ? "" : label + ": ") << what << '\n';
}

int Reporter::UsageError(const std::string& text) const {
    err_ << LinePrefix() << text << '\n'
         << Tr("Try 's12conv --help' for more information.") << '\n';
    return kExitUsage;
}

std::string SourceLabel(const std::string& source) {
    return source == StandardStreamLayer::kStreamName ? Tr(StandardStreamLayer::kInputName)
                                                      : QuotedName(source);
}

std::string SourceLabelInOutput(const std::string& source) {
    return source == StandardStreamLayer::kStreamName ? StandardStreamLayer::kInputName
                                                      : QuotedName(source);
}

std::string DestLabel(const std::string& dest) {
    return dest == StandardStreamLayer::kStreamName ? Tr(StandardStreamLayer::kOutputName)
                                                    : QuotedName(dest);
}

std::string OperationAndReason(const IoError& error) {
    // The file layers' operations and fixed reasons are marked for the catalogue; the system's
    // reasons come in the locale's language already.
    const std::string reason = Tr(error.Reason().c_str());
    return error.Operation().empty() ? reason : Tr(error.Operation().c_str()) + (": " + reason);
}

}  // namespace s12conv
