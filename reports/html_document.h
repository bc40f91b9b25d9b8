// The HTML file of a report: one self-contained page in UTF-8 (styles inline, charts as inline
// SVG, no script, nothing loaded from anywhere), laid out as A4 sheets that the program plans
// itself (PlanPages), each with the report's title at its top and "Страница k из n" at its
// foot, so that it prints the same from any browser: the sheet is the page box, with the
// printer's own margins and headers set to none. On screen the sheets stand one under the
// other on a grey ground. Every line ends in CR LF.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "common/line_writer.h"
#include "reports/page_flow.h"

namespace reports {

// The room of a sheet's flow, under its title and above its foot, and its width (mm).
inline constexpr double kFlowHeight = 250;
inline constexpr double kFlowWidth = 182;

class HtmlDocument {
public:
    // `title` and `subtitle` (beside the title, smaller) are plain text, escaped here.
    HtmlDocument(LineWriter& out, std::string title, std::string subtitle);

    // Writes the head with the styles and `styles` of the report's own (CSS), and the body's
    // start.
    void Begin(std::string_view styles);
    // Writes every page of `plan`, each piece by `render` (called on several threads at once: it
    // may only read what it shows), the pages made a few at a time and written in order.
    void WritePages(const PagePlan& plan,
                    const std::function<void(const PagePiece&, std::string&)>& render);
    // Writes the body's and the document's end.
    void End();

private:
    void AppendPageStart(std::string& html) const;
    void AppendPageEnd(std::string& html, std::size_t number, std::size_t pages) const;

    LineWriter& out_;
    std::string title_;     // as HTML
    std::string subtitle_;  // as HTML
};

// A caption over a part: "<h2>…</h2>", escaped. Its height is kCaptionHeight.
inline constexpr double kCaptionHeight = 8;
void AppendCaption(std::string& html, std::string_view caption);

}  // namespace reports
