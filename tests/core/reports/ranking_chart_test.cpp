// The chart of the largest values: at most 20 rows in the order given, bar lengths against the
// largest, each with its data and a title; labels escaped.
#include "reports/ranking_chart.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace {

// `text` and the digits of `n` (GCC 12 warns of the string operators here).
std::string Joined(const char* text, std::uint64_t n) {
    std::string joined = text;
    joined += std::to_string(n);
    return joined;
}

using reports::Bar;
using reports::RankingChart;

TEST(RankingChart, RowsInOrderAgainstTheLargest) {
    std::vector<Bar> rows;
    for (int i = 30; i > 0; --i)
        rows.push_back({Joined("n", i), Joined("<", i) + ">",
                        static_cast<std::uint64_t>(i * 10)});
    std::string svg;
    RankingChart("most", "Больше всех", "импульсов", rows).Append(svg);
    std::vector<std::pair<std::string, double>> bars;
    const std::regex bar(
        "<rect class=\"bar\"[^>]* width=\"([0-9.]+)\"[^>]* data-label=\"([^\"]*)\"");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), bar); it != std::sregex_iterator();
         ++it) {
        bars.emplace_back((*it)[2], std::stod((*it)[1]));
    }
    ASSERT_EQ(bars.size(), RankingChart::kMostRows);
    EXPECT_EQ(bars.front().first, "n30");
    EXPECT_EQ(bars.back().first, "n11");
    EXPECT_NEAR(bars.back().second / bars.front().second, 110.0 / 300.0, 0.01);
    EXPECT_NE(svg.find("&lt;30&gt;: 300 импульсов"), std::string::npos);
    EXPECT_EQ(svg.find("<30>"), std::string::npos);
}

TEST(RankingChart, WithoutRowsSaysSo) {
    std::string svg;
    RankingChart("none", "Нет", "", {}).Append(svg);
    EXPECT_NE(svg.find("нет данных"), std::string::npos);
    EXPECT_EQ(svg.find("class=\"bar\""), std::string::npos);
}

}  // namespace
