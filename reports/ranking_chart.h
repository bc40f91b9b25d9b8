// A chart of the largest values, drawn as inline SVG: one horizontal bar a row, largest first,
// its label to the left and its value to the right; each bar carries its label and value
// (data-label, data-value) and a title. One block, never cut between pages.
#pragma once

#include <string>
#include <vector>

#include "reports/bar_chart.h"
#include "reports/page_flow.h"

namespace reports {

class RankingChart {
public:
    // The rows as given (at most kMostRows are drawn); `name`: data-chart, letters and "-".
    RankingChart(std::string name, std::string caption, std::string unit, std::vector<Bar> rows);

    static constexpr std::size_t kMostRows = 20;
    static constexpr double kHeight = 100;  // mm, with its caption
    FlowPart Part() const;
    void Append(std::string& html) const;

private:
    std::string name_;
    std::string caption_;
    std::string unit_;
    std::vector<Bar> rows_;
};

}  // namespace reports
