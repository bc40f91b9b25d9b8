// A run host that has nothing but a layout choice: for driving a converter outside a
// conversion run (benchmarks, fuzzing).
#pragma once

#include "shell/run_host.h"

class LayoutHost final : public RunHost {
public:
    explicit LayoutHost(bool table) : table_(table) {}
    void ClearRunPending() override {}
    std::string SourceName() override { return {}; }
    std::string DestName() override { return {}; }
    void SetDestName(const std::string&) override {}
    void ShowMessage(MessageKind, const std::string&, const std::exception*) override {}
    void SetGaugeMax(std::uint64_t) override {}
    void SetGaugePosition(std::uint64_t) override {}
    bool TableLayoutChosen() override { return table_; }
    int ArgumentCount() override { return 0; }
    void CloseMainWindow() override {}

private:
    bool table_;
};
