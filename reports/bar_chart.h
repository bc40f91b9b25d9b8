// A chart of columns drawn as inline SVG: one bar for each label, in the order given, its
// height its value against a scale from 0 to a round number; each bar carries its label and
// value (data-label, data-value) and a title that a browser shows on pointing at it. A chart
// is one block, never cut between pages.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "reports/page_flow.h"

namespace reports {

struct Bar {
    std::string key;    // data-label: the label as the CSV has it ("0315")
    std::string label;  // under the bar and in its title ("15.03")
    std::uint64_t value = 0;
};

class BarChart {
public:
    // `name`: data-chart, letters and "-" only; `unit`: after the value in a bar's title.
    BarChart(std::string name, std::string caption, std::string unit, std::vector<Bar> bars);

    static constexpr double kHeight = 78;  // mm, with its caption
    FlowPart Part() const;
    void Append(std::string& html) const;

    // The scale's top: the smallest of 1, 2, 5 times a power of ten that is not below `value`.
    static std::uint64_t ScaleTop(std::uint64_t value);

private:
    std::string name_;
    std::string caption_;
    std::string unit_;
    std::vector<Bar> bars_;
};

}  // namespace reports
