// The host of a conversion run in a terminal: names from the command line, messages said by the
// reporter as "s12conv: <text>" (in a batch "s12conv: <source>: <text>"), no window to close.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "shell/console/console_progress.h"
#include "shell/console/reporter.h"
#include "shell/console/source_check.h"
#include "shell/run/run_host.h"
#include "shell/run/stop_request.h"

namespace s12conv {

struct ConsoleHostSettings {
    bool table_layout = false;
    bool quiet = false;        // no message of a successful run
    bool show_success = true;  // false: neither (the table goes to the terminal)
    std::string label;         // a batch's: the source's name, which the reporter puts first
    const StopRequest* stop = nullptr;  // when given, the run stops once it is requested
    std::size_t block_size = 0;         // for the bytes read of a stream in the progress line
    SourceCheck* check = nullptr;       // when given, its warning is printed once it is found
};

class ConsoleHost : public RunHost {
public:
    // `progress`, when given, shows the gauge.
    ConsoleHost(std::string source, std::string dest, ConsoleHostSettings settings, Reporter report,
                ConsoleProgress* progress = nullptr);

    std::string SourceName() override { return source_; }
    std::string DestName() override { return dest_; }
    void SetDestName(const std::string& name) override { dest_ = name; }
    void ShowMessage(const RunMessage& message, const std::exception* cause) override;
    void SetGaugeMax(std::uint64_t max) override;
    void SetGaugePosition(std::uint64_t position) override;
    bool TableLayoutChosen() override { return settings_.table_layout; }
    bool StopRequested() override;
    const StopRequest* Stop() override { return settings_.stop; }

    // Prints the source check's warning, once it is found, as "s12conv: SOURCE: warning"; the
    // host does so before its gauge and its messages.
    void PrintWarning();
    // Whether the source check's warning was printed.
    bool Warned() const { return warned_; }

private:
    std::string source_;
    std::string dest_;
    ConsoleHostSettings settings_;
    Reporter report_;
    ConsoleProgress* progress_;
    bool stream_ = false;  // the gauge counts the blocks of a stream
    bool warned_ = false;
};

}  // namespace s12conv
