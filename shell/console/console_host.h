// The host of a conversion run in a terminal: names from the command line, messages on
// standard error as "s12conv: <text>", no window to close.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "shell/console/console_progress.h"
#include "shell/run/run_host.h"

class ConsoleHost : public RunHost {
public:
    // `progress`, when given, shows the gauge.
    ConsoleHost(std::string source, std::string dest, bool table_layout, bool quiet,
                std::ostream& err, ConsoleProgress* progress = nullptr);

    void ClearRunPending() override {}
    std::string SourceName() override { return source_; }
    std::string DestName() override { return dest_; }
    void SetDestName(const std::string& name) override { dest_ = name; }
    void ShowMessage(const RunMessage& message, const std::exception* cause) override;
    void SetGaugeMax(std::uint64_t max) override {
        if (progress_ != nullptr) progress_->SetMax(max);
    }
    void SetGaugePosition(std::uint64_t position) override {
        if (progress_ != nullptr) progress_->SetPosition(position);
    }
    bool TableLayoutChosen() override { return table_layout_; }
    // The names came from the command line.
    int ArgumentCount() override { return 1; }
    void CloseMainWindow() override {}

private:
    std::string source_;
    std::string dest_;
    bool table_layout_;
    bool quiet_;
    std::ostream& err_;
    ConsoleProgress* progress_;
};

// Prints an error as "s12conv: <file>: <operation>: <reason>" ("s12conv: <file>: <reason>"
// for the check of a name), the name quoted where it must be (QuotedName), or its message.
void PrintErrorDetail(std::ostream& err, const std::exception& error);
