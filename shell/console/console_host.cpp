#include "shell/console/console_host.h"

#include <utility>

#include "shell/run/io_error.h"
#include "shell/run/quoted_name.h"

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
        err << "s12conv: " << QuotedName(io->File()) << ": ";
        if (!io->Operation().empty()) err << io->Operation() << ": ";
        err << io->Reason() << '\n';
    } else {
        err << "s12conv: " << error.what() << '\n';
    }
}

void ConsoleHost::ShowMessage(const RunMessage& message, const std::exception* cause) {
    if (message.kind == MessageKind::kInformation && quiet_) return;
    if (progress_ != nullptr) progress_->Clear();
    err_ << "s12conv: " << message.text << '\n';
    // The run passes the reason behind every failure: the check of a name, the file operation
    // or the converter's error.
    if (cause != nullptr) PrintErrorDetail(err_, *cause);
    err_.flush();
}
