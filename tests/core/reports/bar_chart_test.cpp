// The chart of columns: its round scale, a bar for each label in order with its data and a
// title, heights against the scale, labels thinned when there are many, and an empty chart.
#include "reports/bar_chart.h"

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
using reports::BarChart;

// The heights of the bars, in order.
std::vector<double> Heights(const std::string& svg) {
    std::vector<double> heights;
    const std::regex bar("<rect class=\"bar\"[^>]* height=\"([0-9.]+)\"");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), bar); it != std::sregex_iterator();
         ++it) {
        heights.push_back(std::stod((*it)[1]));
    }
    return heights;
}

TEST(BarChart, ScaleTopIsRound) {
    struct Case {
        std::uint64_t value, top;
    };
    for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{3, 5}, Case{6, 10}, Case{11, 20},
                          Case{200, 200}, Case{201, 500}, Case{999999, 1000000}}) {
        EXPECT_EQ(BarChart::ScaleTop(c.value), c.top) << c.value;
    }
    EXPECT_EQ(BarChart::ScaleTop(UINT64_MAX), UINT64_MAX);
}

TEST(BarChart, BarsWithTheirDataInOrder) {
    const BarChart chart("calls", "Звонки <по> дням", "звонков",
                         {{"0301", "01.03", 50}, {"0302", "02.03", 0}, {"0303", "03.03", 100}});
    std::string svg;
    chart.Append(svg);
    EXPECT_NE(svg.find("<h2>Звонки &lt;по&gt; дням</h2>"), std::string::npos);
    EXPECT_NE(svg.find("data-chart=\"calls\""), std::string::npos);
    const std::size_t first =
        svg.find("data-label=\"0301\" data-value=\"50\"><title>01.03: 50 звонков</title>");
    const std::size_t second = svg.find("data-label=\"0302\" data-value=\"0\"");
    const std::size_t third = svg.find("data-label=\"0303\" data-value=\"100\"");
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);
    EXPECT_NE(third, std::string::npos);
    const std::vector<double> heights = Heights(svg);
    ASSERT_EQ(heights.size(), 3u);
    EXPECT_DOUBLE_EQ(heights[0] * 2, heights[2]);  // against a scale up to 100
    EXPECT_EQ(heights[1], 0);
    EXPECT_EQ(chart.Part().height, BarChart::kHeight);
}

TEST(BarChart, ManyBarsHaveEveryKthLabelAndNoValues) {
    std::vector<Bar> bars;
    for (int i = 0; i < 100; ++i) bars.push_back({std::to_string(i), Joined("L", i), 1});
    std::string svg;
    BarChart("many", "Many", "", bars).Append(svg);
    EXPECT_EQ(Heights(svg).size(), 100u);
    EXPECT_NE(svg.find(">L0<"), std::string::npos);
    EXPECT_NE(svg.find(">L5<"), std::string::npos);
    EXPECT_EQ(svg.find(">L1<"), std::string::npos);
    EXPECT_EQ(svg.find("class=\"value\""), std::string::npos);
}

TEST(BarChart, WithoutBarsSaysSo) {
    std::string svg;
    BarChart("none", "Нет", "", {}).Append(svg);
    EXPECT_NE(svg.find("нет данных"), std::string::npos);
    EXPECT_TRUE(Heights(svg).empty());
}

}  // namespace
