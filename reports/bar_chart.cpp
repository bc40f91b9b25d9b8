/*
 * Draws a bar chart as an SVG element appended to the HTML text. Append first finds the largest
 * value and rounds it up with ScaleTop, then draws the grid and its numbers, and last the bars,
 * all measured against that one top. Positions are whole numbers in tenths of a drawing unit, so
 * the layout needs no floating point and the same bars give the same places.
 */
#include "reports/bar_chart.h"

#include <algorithm>
#include <cstdio>

#include "reports/html_document.h"
#include "reports/html_text.h"

namespace reports {

namespace {

// The drawing in units of a quarter millimetre: 182 × 70 mm.
constexpr std::uint64_t kDrawingWidth = 728;
constexpr std::uint64_t kDrawingHeight = 280;
constexpr std::uint64_t kLeft = 52, kRight = 8, kTop = 14, kBottom = 30;
constexpr std::size_t kMostLabels = 20;  // labels under the bars; more bars: every k-th
constexpr std::size_t kMostValues = 40;  // bars with their value above them

}  // namespace

BarChart::BarChart(std::string name, std::string caption, std::string unit, std::vector<Bar> bars)
    : name_(std::move(name)),
      caption_(std::move(caption)),
      unit_(std::move(unit)),
      bars_(std::move(bars)) {}

// The smallest of 1, 2, 5, 10, 20, 50 and so on that is not below `value`: 37 gives 50, and 0
// gives 1.
std::uint64_t BarChart::ScaleTop(std::uint64_t value) {
    std::uint64_t power = 1;
    for (;;) {
        for (const std::uint64_t step : {1, 2, 5}) {
            if (step * power >= value) return step * power;
        }
        // Past this point the next power times 5 might not fit 64 bits, so the largest number
        // serves as the top.
        if (power > UINT64_MAX / 100) return UINT64_MAX;
        power *= 10;
    }
}

FlowPart BarChart::Part() const {
    FlowPart part;
    part.height = kHeight;
    return part;
}

void BarChart::Append(std::string& html) const {
    AppendCaption(html, caption_);
    html.append("<svg class=\"chart\" data-chart=\"" + name_ +
                "\" width=\"182mm\" height=\"70mm\" viewBox=\"0 0 728 280\" "
                "xmlns=\"http://www.w3.org/2000/svg\" role=\"img\"><title>");
    AppendHtml(html, caption_);
    html.append("</title>");
    // In tenths of a unit.
    const std::uint64_t left = kLeft * 10, right = (kDrawingWidth - kRight) * 10;
    const std::uint64_t plot_width = right - left;
    const std::uint64_t plot_height = (kDrawingHeight - kTop - kBottom) * 10;
    // y grows downwards: the plot runs from 140 at its top to 2500 here, 2360 high.
    const std::uint64_t bottom = (kDrawingHeight - kBottom) * 10;
    std::uint64_t most = 0;
    for (const Bar& bar : bars_) most = std::max(most, bar.value);
    // At least 1, so that a chart with no bars or only zeros still has a scale and nothing is
    // divided by zero.
    const std::uint64_t top = ScaleTop(std::max<std::uint64_t>(most, 1));
    // The scale: five steps with their numbers (one for each whole number below 5).
    const std::uint64_t steps = std::min<std::uint64_t>(top, 5);
    for (std::uint64_t step = 0; step <= steps; ++step) {
        // Step 0 lies on the bottom line and the last step at the top of the plot.
        const std::uint64_t y = bottom - plot_height * step / steps;
        html.append("<line class=\"" + std::string(step == 0 ? "axis" : "grid") + "\" x1=\"" +
                    Tenths(left) + "\" x2=\"" + Tenths(right) + "\" y1=\"" + Tenths(y) +
                    "\" y2=\"" + Tenths(y) + "\"/>");
        html.append("<text x=\"" + Tenths(left - 40) + "\" y=\"" + Tenths(y + 35) +
                    "\" text-anchor=\"end\">");
        // Divides without remainder, since a top of 5 or more is a multiple of 5: 20 gives 0, 4,
        // 8, 12, 16, 20, and a top of 2 gives 0, 1, 2.
        AppendNumber(html, top / steps * step);
        html.append("</text>");
    }
    if (bars_.empty()) {
        html.append("<text x=\"" + Tenths(left + plot_width / 2) + "\" y=\"" +
                    Tenths(kTop * 10 + plot_height / 2) +
                    "\" text-anchor=\"middle\">нет данных</text>");
    }
    const std::uint64_t count = bars_.size();
    // Rounded up: 45 bars give 3, so bars 0, 3, 6 and so on to 42 are labelled, 15 in all. It is 0
    // without bars, but then the loop that divides by it does not run.
    const std::size_t label_every = (bars_.size() + kMostLabels - 1) / kMostLabels;
    for (std::size_t b = 0; b < bars_.size(); ++b) {
        const Bar& bar = bars_[b];
        // Bar b's slot, four fifths of it the bar (at least half a unit) in its middle.
        const std::uint64_t slot_start = left + plot_width * b / count;
        // The end is reckoned like the start of the next slot, so slots meet without gaps and
        // rounding does not add up. With 7 bars the first slot is 6680 / 7 = 954 wide, its bar
        // 763, starting 95 into the slot.
        const std::uint64_t slot = left + plot_width * (b + 1) / count - slot_start;
        const std::uint64_t width = std::max<std::uint64_t>(slot * 8 / 10, 5);
        // With very many bars the least width can exceed the slot; the unsigned difference would
        // then wrap round, so the bar starts at the slot's edge.
        const std::uint64_t x = slot_start + (slot > width ? (slot - width) / 2 : 0);
        const std::uint64_t height = ShareOf(plot_height, bar.value, top);
        html.append("<rect class=\"bar\" x=\"" + Tenths(x) + "\" y=\"" + Tenths(bottom - height) +
                    "\" width=\"" + Tenths(width) + "\" height=\"" + Tenths(height) +
                    "\" data-label=\"");
        AppendHtml(html, bar.key);
        html.append("\" data-value=\"");
        AppendNumber(html, bar.value);
        html.append("\"><title>");
        AppendHtml(html, bar.label);
        html.append(": ");
        AppendNumber(html, bar.value);
        html.append(" ");
        AppendHtml(html, unit_);
        html.append("</title></rect>");
        const std::uint64_t middle = x + width / 2;
        // A zero bar keeps its rectangle and tooltip but gets no number.
        if (bars_.size() <= kMostValues && bar.value > 0) {
            html.append("<text class=\"value\" x=\"" + Tenths(middle) + "\" y=\"" +
                        Tenths(bottom - height - 20) + "\" text-anchor=\"middle\">");
            AppendNumber(html, bar.value);
            html.append("</text>");
        }
        // The first bar is labelled whatever the spacing.
        if (b % label_every == 0) {
            html.append("<text x=\"" + Tenths(middle) + "\" y=\"" + Tenths(bottom + 130) +
                        "\" text-anchor=\"middle\">");
            AppendHtml(html, bar.label);
            html.append("</text>");
        }
    }
    html.append("</svg>\r\n");
}

}  // namespace reports
