#include "reports/ranking_chart.h"

#include <algorithm>
#include <cstdio>

#include "reports/html_document.h"
#include "reports/html_text.h"

namespace reports {

namespace {

// The drawing in units of a quarter millimetre: 182 × 92 mm.
constexpr double kDrawingWidth = 728;
constexpr double kDrawingHeight = 368;
constexpr double kLeft = 96, kRight = 70, kTop = 6, kBottom = 6;

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

}  // namespace

RankingChart::RankingChart(std::string name, std::string caption, std::string unit,
                           std::vector<Bar> rows)
    : name_(std::move(name)),
      caption_(std::move(caption)),
      unit_(std::move(unit)),
      rows_(std::move(rows)) {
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
    const double plot_width = kDrawingWidth - kLeft - kRight;
    const double row = (kDrawingHeight - kTop - kBottom) / static_cast<double>(kMostRows);
    std::uint64_t most = 1;
    for (const Bar& bar : rows_) most = std::max(most, bar.value);
    html.append("<line class=\"axis\" x1=\"" + Number(kLeft) + "\" x2=\"" + Number(kLeft) +
                "\" y1=\"" + Number(kTop) + "\" y2=\"" + Number(kDrawingHeight - kBottom) + "\"/>");
    if (rows_.empty()) {
        html.append("<text x=\"" + Number(kLeft + plot_width / 2) + "\" y=\"" +
                    Number(kDrawingHeight / 2) + "\" text-anchor=\"middle\">нет данных</text>");
    }
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        const Bar& bar = rows_[r];
        const double y = kTop + row * static_cast<double>(r);
        const double width =
            plot_width * static_cast<double>(bar.value) / static_cast<double>(most);
        const double middle = y + row / 2 + 3.5;
        html.append("<text x=\"" + Number(kLeft - 6) + "\" y=\"" + Number(middle) +
                    "\" text-anchor=\"end\">");
        AppendHtml(html, bar.label);
        html.append("</text><rect class=\"bar\" x=\"" + Number(kLeft) + "\" y=\"" +
                    Number(y + row * 0.15) + "\" width=\"" + Number(width) + "\" height=\"" +
                    Number(row * 0.7) + "\" data-label=\"");
        AppendHtml(html, bar.key);
        html.append("\" data-value=\"");
        AppendNumber(html, bar.value);
        html.append("\"><title>");
        AppendHtml(html, bar.label);
        html.append(": ");
        AppendNumber(html, bar.value);
        html.append(" ");
        AppendHtml(html, unit_);
        html.append("</title></rect><text class=\"value\" x=\"" + Number(kLeft + width + 5) +
                    "\" y=\"" + Number(middle) + "\">");
        AppendNumber(html, bar.value);
        html.append("</text>");
    }
    html.append("</svg>\r\n");
}

}  // namespace reports
