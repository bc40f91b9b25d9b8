/*
 * Writes the frame of an HTML report and fills its planned pages through a callback. The calls go
 * in order: Begin, WritePages, End, each writing to the same LineWriter. WritePages cuts the plan
 * into groups of pages and builds each as one string, with header and footer around what the
 * callback appends. The planned heights hold only while the style sheet keeps the same measures,
 * so the two must change together.
 */
#include "reports/html_document.h"

#include <algorithm>
#include <vector>

#include "answers/ordered_pieces.h"
#include "reports/html_text.h"

namespace reports {

namespace {

// Pages made at a time, on one of the threads: enough that handing the pieces between threads
// costs little beside making them.
constexpr std::size_t kPagesAPiece = 32;

// Backgrounds (the tables' rules and stripes) are printed too, as browsers leave them out
// unless a page asks. The sheet: 210 × 296 mm (a millimetre short of A4, so that rounding never spills a sheet
// onto a second page), its title 9 mm high from 10 mm below the top, the flow 254 mm under
// it (250 of them planned), its foot 8 mm above the bottom.
constexpr std::string_view kStyles =
    "@page{size:A4;margin:0}"
    "*{box-sizing:border-box;-webkit-print-color-adjust:exact;print-color-adjust:exact}"
    "html{background:#d0d0d0}"
    "body{margin:0;color:#111;font:9pt/1.25 \"Liberation Sans\",Arial,Helvetica,sans-serif}"
    ".page{width:210mm;height:296mm;margin:6mm auto;padding:10mm 14mm 0;background:#fff;"
    "position:relative;contain:strict;break-after:page;page-break-after:always}"
    ".page:last-child{break-after:auto;page-break-after:auto}"
    "@media print{html{background:none}.page{margin:0}}"
    ".page>header{height:9mm;display:flex;justify-content:space-between;align-items:flex-end;"
    "border-bottom:.3mm solid #333;padding-bottom:1mm;white-space:nowrap;overflow:hidden}"
    ".page>header b{font-size:12pt}"
    ".page>header span{font-size:9pt;color:#444}"
    ".flow{height:254mm;margin-top:3mm}"
    ".page>footer{position:absolute;left:14mm;right:14mm;bottom:8mm;height:6mm;"
    "display:flex;justify-content:space-between;align-items:flex-end;"
    "border-top:.2mm solid #888;font-size:8pt;color:#333;white-space:nowrap;overflow:hidden}"
    "h2{font-size:10.5pt;height:8mm;line-height:8mm;margin:0;white-space:nowrap;overflow:hidden}"
    ".bands{display:flex;gap:6mm}"
    ".tt{font:8pt/4mm \"Liberation Mono\",\"Courier New\",Consolas,monospace;"
    "border:.2mm solid #888;flex:none}"
    ".tt .th{height:5mm;line-height:5mm;background:#e4e4e4;border-bottom:.2mm solid #888;"
    "font-weight:bold;white-space:pre;overflow:hidden}"
    ".tt pre{margin:0;font:inherit;white-space:pre;"
    "background:repeating-linear-gradient(#fff 0 3.8mm,#e6e6e6 3.8mm 4mm)}"
    ".facts{margin:0;border-collapse:collapse}"
    ".facts th{text-align:left;font-weight:normal;color:#444;padding:0 4mm 0 0;"
    "height:5.5mm;white-space:nowrap}"
    ".facts td{padding:0;height:5.5mm;white-space:nowrap;font-weight:bold}"
    ".chart{display:block}"
    ".chart .bar{fill:#2a6fb0}"
    ".chart .axis{stroke:#555;stroke-width:1}"
    ".chart .grid{stroke:#ddd;stroke-width:1}"
    ".chart text{font:10px \"Liberation Sans\",Arial,sans-serif;fill:#222}"
    ".chart .value{font-size:9px;fill:#333}";

}  // namespace

// Escaped once here, as the texts are repeated on each page; the other methods append them as they
// are and must not escape them again.
HtmlDocument::HtmlDocument(LineWriter& out, std::string title, std::string subtitle)
    : out_(out), title_(Html(title)), subtitle_(Html(subtitle)) {}

void HtmlDocument::Begin(std::string_view styles) {
    std::string head =
        "<!DOCTYPE html>\r\n<html lang=\"ru\">\r\n<head>\r\n<meta charset=\"utf-8\">\r\n";
    head += "<meta name=\"viewport\" content=\"width=device-width\">\r\n<title>" + title_ +
            "</title>\r\n<style>";
    head.append(kStyles);
    // The report's own styles follow the common ones, so of two rules equally specific the
    // report's wins. They go in unescaped and must be plain CSS.
    head.append(styles);
    head.append("</style>\r\n</head>\r\n<body>\r\n");
    out_.WriteLines(head);
}

// Leaves the section and the flow's div open for the pieces; AppendPageEnd closes both, so the two
// must be called in pairs.
void HtmlDocument::AppendPageStart(std::string& html) const {
    html.append("<section class=\"page\"><header><b>");
    html.append(title_);
    html.append("</b><span>");
    html.append(subtitle_);
    html.append("</span></header><div class=\"flow\">\r\n");
}

void HtmlDocument::AppendPageEnd(std::string& html, std::size_t number, std::size_t pages) const {
    html.append("</div><footer><span>");
    html.append(title_);
    html.append("</span><span>Страница ");
    AppendNumber(html, number);
    html.append(" из ");
    AppendNumber(html, pages);
    html.append("</span></footer></section>\r\n");
}

void HtmlDocument::WritePages(const PagePlan& plan,
                              const std::function<void(const PagePiece&, std::string&)>& render) {
    // Rounds up, so that a last group that isn't full gets its piece: 70 pages make 3 pieces, of
    // pages 0–31, 32–63 and 64–69. An empty plan makes none.
    const std::size_t pieces = (plan.size() + kPagesAPiece - 1) / kPagesAPiece;
    answers::WriteOrderedPieces(out_, pieces, [&](std::size_t index, std::vector<char>& text) {
        std::string html;
        // Room for 8192 bytes a page, 256 KiB in all, to spare repeated growth; a longer text
        // still fits, as the string grows.
        html.reserve(kPagesAPiece * 8192);
        // The last piece stops at the plan's end: for 70 pages, at 70 and not at 96.
        const std::size_t end = std::min(plan.size(), (index + 1) * kPagesAPiece);
        for (std::size_t page = index * kPagesAPiece; page < end; ++page) {
            AppendPageStart(html);
            for (const PagePiece& piece : plan[page]) render(piece, html);
            // Pages are numbered from 1. The total is in each footer, so the whole plan must exist
            // before the first page is made.
            AppendPageEnd(html, page + 1, plan.size());
        }
        text.assign(html.begin(), html.end());
    });
}

// Closes what Begin opened, so it comes after the last page.
void HtmlDocument::End() {
    out_.WriteLines("</body>\r\n</html>\r\n");
}

// The style for h2 gives it 8 mm, the same as kCaptionHeight, and forbids wrapping: a caption too
// long for the sheet is cut off instead of pushing the part below it out of its planned place.
void AppendCaption(std::string& html, std::string_view caption) {
    html.append("<h2>");
    AppendHtml(html, caption);
    html.append("</h2>");
}

}  // namespace reports
