#include "reports/bar_chart.h"

#include <algorithm>
#include <cstdio>

#include "reports/html_document.h"
#include "reports/html_text.h"

namespace reports {

namespace {

// The drawing in units of a quarter millimetre: 182 × 70 mm.
constexpr double kDrawingWidth = 728;
constexpr double kDrawingHeight = 280;
constexpr double kLeft = 52, kRight = 8, kTop = 14, kBottom = 30;
constexpr std::size_t kMostLabels = 20;  // labels under the bars; more bars: every k-th
constexpr std::size_t kMostValues = 40;  // bars with their value above them

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

}  // namespace

BarChart::BarChart(std::string name, std::string caption, std::string unit, std::vector<Bar> bars)
    : name_(std::move(name)),
      caption_(std::move(caption)),
      unit_(std::move(unit)),
      bars_(std::move(bars)) {}

std::uint64_t BarChart::ScaleTop(std::uint64_t value) {
    std::uint64_t power = 1;
    for (;;) {
        for (const std::uint64_t step : {1, 2, 5}) {
            if (step * power >= value) return step * power;
        }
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
    const double plot_width = kDrawingWidth - kLeft - kRight;
    const double plot_height = kDrawingHeight - kTop - kBottom;
    const double bottom = kDrawingHeight - kBottom;
    std::uint64_t most = 0;
    for (const Bar& bar : bars_) most = std::max(most, bar.value);
    const std::uint64_t top = ScaleTop(std::max<std::uint64_t>(most, 1));
    // The scale: five steps with their numbers (one for each whole number below 5).
    const std::uint64_t steps = std::min<std::uint64_t>(top, 5);
    for (std::uint64_t step = 0; step <= steps; ++step) {
        const double y =
            bottom - plot_height * static_cast<double>(step) / static_cast<double>(steps);
        const std::uint64_t value = top / steps * step;
        html.append("<line class=\"" + std::string(step == 0 ? "axis" : "grid") + "\" x1=\"" +
                    Number(kLeft) + "\" x2=\"" + Number(kDrawingWidth - kRight) + "\" y1=\"" +
                    Number(y) + "\" y2=\"" + Number(y) + "\"/>");
        html.append("<text x=\"" + Number(kLeft - 4) + "\" y=\"" + Number(y + 3.5) +
                    "\" text-anchor=\"end\">");
        AppendNumber(html, value);
        html.append("</text>");
    }
    if (bars_.empty()) {
        html.append("<text x=\"" + Number(kLeft + plot_width / 2) + "\" y=\"" +
                    Number(kTop + plot_height / 2) + "\" text-anchor=\"middle\">нет данных</text>");
    }
    const double slot = bars_.empty() ? plot_width : plot_width / static_cast<double>(bars_.size());
    const double width = std::max(slot * 0.8, 0.5);
    const std::size_t label_every = (bars_.size() + kMostLabels - 1) / kMostLabels;
    for (std::size_t b = 0; b < bars_.size(); ++b) {
        const Bar& bar = bars_[b];
        const double height =
            plot_height * static_cast<double>(bar.value) / static_cast<double>(top);
        const double x = kLeft + slot * static_cast<double>(b) + (slot - width) / 2;
        html.append("<rect class=\"bar\" x=\"" + Number(x) + "\" y=\"" + Number(bottom - height) +
                    "\" width=\"" + Number(width) + "\" height=\"" + Number(height) +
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
        const double middle = x + width / 2;
        if (bars_.size() <= kMostValues && bar.value > 0) {
            html.append("<text class=\"value\" x=\"" + Number(middle) + "\" y=\"" +
                        Number(bottom - height - 2) + "\" text-anchor=\"middle\">");
            AppendNumber(html, bar.value);
            html.append("</text>");
        }
        if (b % label_every == 0) {
            html.append("<text x=\"" + Number(middle) + "\" y=\"" + Number(bottom + 13) +
                        "\" text-anchor=\"middle\">");
            AppendHtml(html, bar.label);
            html.append("</text>");
        }
    }
    html.append("</svg>\r\n");
}

}  // namespace reports
