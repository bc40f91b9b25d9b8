#include "shell/console/console_host.h"

#include <new>
#include <utility>

#include "shell/files/standard_stream_layer.h"
#include "shell/run/io_error.h"
#include "shell/run/quoted_name.h"

namespace s12conv {

ConsoleHost::ConsoleHost(std::string source, std::string dest, ConsoleHostSettings settings,
                         std::ostream& err, ConsoleProgress* progress)
    : source_(std::move(source)),
      dest_(std::move(dest)),
      settings_(std::move(settings)),
      err_(err),
      progress_(progress) {}

void PrintErrorDetail(std::ostream& err, const std::exception& error, const std::string& label) {
    if (const auto* io = dynamic_cast<const IoError*>(&error)) {
        const bool stream = io->File() == StandardStreamLayer::kInputName ||
                            io->File() == StandardStreamLayer::kOutputName;
        err << "s12conv: " << (stream ? io->File() : QuotedName(io->File())) << ": "
            << OperationAndReason(*io) << '\n';
        return;
    }
    err << "s12conv: " << (label.empty() ? "" : label + ": ");
    if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr) {
        err << "out of memory\n";
    } else {
        err << error.what() << '\n';
    }
}

std::string DestLabel(const std::string& dest) {
    return dest == StandardStreamLayer::kStreamName ? StandardStreamLayer::kOutputName
                                                    : QuotedName(dest);
}

std::string OperationAndReason(const IoError& error) {
    return error.Operation().empty() ? error.Reason() : error.Operation() + ": " + error.Reason();
}

std::string SourceLabel(const std::string& source) {
    return source == StandardStreamLayer::kStreamName ? StandardStreamLayer::kInputName
                                                      : QuotedName(source);
}

std::string ConsoleHost::Prefix() const {
    return settings_.label.empty() ? "s12conv: " : "s12conv: " + settings_.label + ": ";
}

void ConsoleHost::PrintWarning() {
    if (settings_.check == nullptr) return;
    const char* warning = settings_.check->TakeWarning();
    if (warning == nullptr) return;
    warned_ = true;
    if (progress_ != nullptr) progress_->Clear();
    err_ << "s12conv: " << (settings_.label.empty() ? SourceLabel(source_) : settings_.label)
         << ": " << warning << '\n';
}

void ConsoleHost::ShowMessage(const RunMessage& message, const std::exception* cause) {
    PrintWarning();
    if (message.kind == MessageKind::kInformation && (settings_.quiet || !settings_.show_success))
        return;
    if (progress_ != nullptr) progress_->Clear();
    err_ << Prefix() << message.text << '\n';
    // The run passes the reason behind every failure: the check of a name, the file operation
    // or the converter's error.
    if (cause != nullptr) {
        PrintErrorDetail(err_, *cause,
                         settings_.label.empty() ? SourceLabel(source_) : settings_.label);
    }
    err_.flush();
}

void ConsoleHost::SetGaugeMax(std::uint64_t max) {
    stream_ = max == BlockFile::kUnknownBlockCount;
    if (progress_ != nullptr && !stream_) progress_->SetMax(max);
}

void ConsoleHost::SetGaugePosition(std::uint64_t position) {
    PrintWarning();
    if (progress_ == nullptr) return;
    if (stream_) {
        progress_->SetBytesRead(position * settings_.block_size);
    } else {
        progress_->SetPosition(position);
    }
}

bool ConsoleHost::StopRequested() {
    return settings_.stop != nullptr && settings_.stop->Requested();
}

}  // namespace s12conv
