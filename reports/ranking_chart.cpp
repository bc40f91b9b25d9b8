/*
 * Draws a ranking as inline SVG, every bar scaled to the largest value. The constructor fixes the
 * rows, Part reports a constant height for the page plan, and Append writes the drawing.
 * Coordinates are computed in tenths of a drawing unit and turned into text by Tenths, while
 * captions, labels, keys and the unit go through AppendHtml.
 */
#include "reports/ranking_chart.h"

#include <algorithm>

#include "reports/html_document.h"
#include "reports/html_text.h"

namespace reports {

namespace {

// The drawing in units of a quarter millimetre: 182 × 92 mm.
constexpr std::uint64_t kDrawingWidth = 728;
// Append also writes both sizes into the viewBox as literal text, so a change here has to be made
// there too.
constexpr std::uint64_t kDrawingHeight = 368;
constexpr std::uint64_t kLeft = 96, kRight = 70, kTop = 6, kBottom = 6;

}  // namespace

RankingChart::RankingChart(std::string name, std::string caption, std::string unit,
                           std::vector<Bar> rows)
    : name_(std::move(name)),
      caption_(std::move(caption)),
      unit_(std::move(unit)),
      rows_(std::move(rows)) {
    // Rows past the limit fall off the end. Nothing is sorted here, so the caller puts the largest
    // first.
    if (rows_.size() > kMostRows) rows_.resize(kMostRows);
}

FlowPart RankingChart::Part() const {
    FlowPart part;
    part.height = kHeight;
    return part;
}

void RankingChart::Append(std::string& html) const {
    AppendCaption(html, caption_);
    html.append("<svg class=\"chart\" data-chart=\"" + name_ +
                "\" width=\"182mm\" height=\"92mm\" viewBox=\"0 0 728 368\" "
                "xmlns=\"http://www.w3.org/2000/svg\" role=\"img\"><title>");
    AppendHtml(html, caption_);
    html.append("</title>");
    // In tenths of a unit (Tenths), whole numbers only.
    const std::uint64_t left = kLeft * 10;
    const std::uint64_t plot_width = (kDrawingWidth - kLeft - kRight) * 10;
    // The row height comes from the limit, not from the rows present: 3560 / 20 = 178 tenths. A
    // short ranking fills the top and leaves the rest blank.
    const std::uint64_t row = (kDrawingHeight - kTop - kBottom) * 10 / kMostRows;
    // Starting at 1 keeps the divisor above zero when there are no rows or all values are 0; such
    // bars get width 0.
    std::uint64_t most = 1;
    for (const Bar& bar : rows_) most = std::max(most, bar.value);
    html.append("<line class=\"axis\" x1=\"" + Tenths(left) + "\" x2=\"" + Tenths(left) +
                "\" y1=\"" + Tenths(kTop * 10) + "\" y2=\"" +
                Tenths((kDrawingHeight - kBottom) * 10) + "\"/>");
    if (rows_.empty()) {
        html.append("<text x=\"" + Tenths(left + plot_width / 2) + "\" y=\"" +
                    Tenths(kDrawingHeight * 5) + "\" text-anchor=\"middle\">нет данных</text>");
    }
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        const Bar& bar = rows_[r];
        const std::uint64_t y = kTop * 10 + row * r;
        const std::uint64_t width = ShareOf(plot_width, bar.value, most);
        // The text's y is its baseline, so it is set 3.5 units below the row's middle. First row:
        // 60 + 89 + 35 = 184, written "18.4".
        const std::uint64_t middle = y + row / 2 + 35;
        html.append("<text x=\"" + Tenths(left - 60) + "\" y=\"" + Tenths(middle) +
                    "\" text-anchor=\"end\">");
        AppendHtml(html, bar.label);
        html.append("</text><rect class=\"bar\" x=\"" + Tenths(left) + "\" y=\"" +
                    Tenths(y + row * 15 / 100) + "\" width=\"" + Tenths(width) + "\" height=\"" +
                    Tenths(row * 70 / 100) + "\" data-label=\"");
        AppendHtml(html, bar.key);
        html.append("\" data-value=\"");
        AppendNumber(html, bar.value);
        html.append("\"><title>");
        AppendHtml(html, bar.label);
        html.append(": ");
        AppendNumber(html, bar.value);
        html.append(" ");
        AppendHtml(html, unit_);
        html.append("</title></rect><text class=\"value\" x=\"" + Tenths(left + width + 50) +
                    "\" y=\"" + Tenths(middle) + "\">");
        AppendNumber(html, bar.value);
        html.append("</text>");
    }
    html.append("</svg>\r\n");
}

}  // namespace reports
