// What the fuzz targets share: a run host that only reports the layout, the check that stops
// the fuzzer on a broken invariant, and the split of an output into its lines.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "shell/run_host.h"

namespace fuzz_support {

class LayoutHost : public RunHost {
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

// Stops the fuzzer with a message when `condition` is false.
inline void Require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

// The lines of an output: every piece that ends in CR LF, then what follows the last CR LF.
inline std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t end; (end = text.find("\r\n")) != std::string_view::npos;) {
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end + 2);
    }
    lines.push_back(text);
    return lines;
}

}  // namespace fuzz_support
