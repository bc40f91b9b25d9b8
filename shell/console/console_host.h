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
    void SetGaugeMax(std::uint64_t max) override;
    void SetGaugePosition(std::uint64_t position) override;
    bool TableLayoutChosen() override { return table_layout_; }
    // The names came from the command line.
    int ArgumentCount() override { return 1; }
    void CloseMainWindow() override {}

    std::uint64_t GaugeMax() const { return gauge_max_; }
    // The last position the run set: after a successful run, the number of blocks converted.
    std::uint64_t LastPositionSet() const { return last_position_set_; }

private:
    std::string source_;
    std::string dest_;
    bool table_layout_;
    bool quiet_;
    std::ostream& err_;
    std::uint64_t gauge_max_ = 0;
    std::uint64_t gauge_position_ = 0;
    std::uint64_t last_position_set_ = 0;
    ConsoleProgress* progress_;
};

// Prints an error as "s12conv: <file>: <operation>: <reason>", or its message.
void PrintErrorDetail(std::ostream& err, const std::exception& error);
