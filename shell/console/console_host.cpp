#include "shell/console/console_host.h"

#include <utility>

#include "shell/run/file_names.h"
#include "shell/run/io_error.h"

ConsoleHost::ConsoleHost(std::string source, std::string dest, bool table_layout, bool quiet,
                         std::ostream& err, ConsoleProgress* progress)
    : source_(std::move(source)),
      dest_(std::move(dest)),
      table_layout_(table_layout),
      quiet_(quiet),
      err_(err),
      progress_(progress) {}

void PrintErrorDetail(std::ostream& err, const std::exception& error) {
    if (const auto* io = dynamic_cast<const IoError*>(&error)) {
        err << "s12conv: " << io->File() << ": " << io->Operation() << ": " << io->Reason() << '\n';
    } else {
        err << "s12conv: " << error.what() << '\n';
    }
}

void ConsoleHost::ShowMessage(const RunMessage& message, const std::exception* cause) {
    if (message.kind == MessageKind::kInformation && quiet_) return;
    if (progress_ != nullptr) progress_->Clear();
    err_ << "s12conv: " << message.text << '\n';
    if (cause != nullptr) {
        PrintErrorDetail(err_, *cause);
    } else if (message.outcome == RunOutcome::kSourceNameWrong) {
        err_ << "s12conv: " << source_ << ": no such file\n";
    } else if (message.outcome == RunOutcome::kDestFolderWrong) {
        const std::string folder = FolderPart(dest_);
        err_ << "s12conv: " << (folder.empty() ? dest_ : folder) << ": no such folder\n";
    }
    err_.flush();
}
