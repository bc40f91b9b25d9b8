// The HTML file of a report: one self-contained page in UTF-8 (styles inline, charts as inline
// SVG, no script, nothing loaded from anywhere), laid out as A4 sheets that the program plans
// itself (PlanPages), each with the report's title at its top and "Страница k из n" at its
// foot, so that it prints the same from any browser: the sheet is the page box, with the
// printer's own margins and headers set to none. On screen the sheets stand one under the
// other on a grey ground.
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

    // The head with the styles and `styles` of the report's own (CSS), and the body's start.
    void Begin(std::string_view styles);
    void BeginPage(std::size_t number, std::size_t pages);
    void EndPage();
    // The body's and the document's end; everything written.
    void End();

    // What is appended here goes out at the next page's end or at the end.
    std::string& Text() { return text_; }

private:
    void Flush();

    LineWriter& out_;
    std::string title_;
    std::string subtitle_;
    std::string page_label_;  // "Страница 2 из 7"
    std::string text_;
};

// Writes every page of `plan`, each piece by `render` into the document's text.
void WritePages(HtmlDocument& document, const PagePlan& plan,
                const std::function<void(const PagePiece&, std::string&)>& render);

// A caption over a part: "<h2>…</h2>", escaped. Its height is kCaptionHeight.
inline constexpr double kCaptionHeight = 8;
void AppendCaption(std::string& html, std::string_view caption);

}  // namespace reports
