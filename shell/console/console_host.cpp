/*
 * Says a run's messages through the reporter and passes its gauge on to a progress line, when
 * there is one. Messages and gauge positions alike first give the source check's warning a chance
 * to be printed, and the progress line is wiped before any text, so the two don't mix on one row.
 * SetGaugeMax has to come before SetGaugePosition, because it settles whether positions are shown
 * as bytes read or as a percentage.
 */
#include "shell/console/console_host.h"

#include <utility>

namespace s12conv {

ConsoleHost::ConsoleHost(std::string source, std::string dest, ConsoleHostSettings settings,
                         Reporter report, ConsoleProgress* progress)
    : source_(std::move(source)),
      dest_(std::move(dest)),
      settings_(std::move(settings)),
      report_(std::move(report)),
      progress_(progress) {}

void ConsoleHost::PrintWarning() {
    if (settings_.check == nullptr) return;
    const char* warning = settings_.check->TakeWarning();
    if (warning == nullptr) return;
    warned_ = true;
    if (progress_ != nullptr) progress_->Clear();
    // A batch's reporter names the source already.
    report_.Line(settings_.label.empty() ? SourceLabel(source_) + ": " + warning : warning);
}

void ConsoleHost::ShowMessage(const RunMessage& message, const std::exception* cause) {
    PrintWarning();
    // Tested after the warning, so quiet drops the message but not the warning.
    if (message.kind == MessageKind::kInformation && (settings_.quiet || !settings_.show_success))
        return;
    if (progress_ != nullptr) progress_->Clear();
    report_.Line(message.text);
    // The run passes the reason behind every failure: the check of a name, the file operation
    // or the converter's error.
    if (cause != nullptr) {
        report_.Error(*cause, settings_.label.empty() ? SourceLabel(source_) : settings_.label);
    }
    report_.Err().flush();
}

void ConsoleHost::SetGaugeMax(std::uint64_t max) {
    stream_ = max == BlockFile::kUnknownBlockCount;
    if (progress_ != nullptr && !stream_) progress_->SetMax(max);
}

void ConsoleHost::SetGaugePosition(std::uint64_t position) {
    PrintWarning();
    if (progress_ == nullptr) return;
    if (stream_) {
        // Positions count blocks: position 3 with a block size of 512 shows 1536 bytes.
        progress_->SetBytesRead(position * settings_.block_size);
    } else {
        progress_->SetPosition(position);
    }
}

bool ConsoleHost::StopRequested() {
    return settings_.stop != nullptr && settings_.stop->Requested();
}

}  // namespace s12conv
