#include "reports/html_document.h"

#include "reports/html_text.h"

namespace reports {

namespace {

constexpr std::size_t kFlushSize = 256 * 1024;

// The sheet: 210 × 296 mm (a millimetre short of A4, so that rounding never spills a sheet
// onto a second page), its title 9 mm high from 10 mm below the top, the flow 254 mm under
// it (250 of them planned), its foot 8 mm above the bottom.
constexpr std::string_view kStyles =
    "@page{size:A4;margin:0}"
    "*{box-sizing:border-box}"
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

HtmlDocument::HtmlDocument(LineWriter& out, std::string title, std::string subtitle)
    : out_(out), title_(std::move(title)), subtitle_(std::move(subtitle)) {}

void HtmlDocument::Begin(std::string_view styles) {
    text_.append("<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n");
    text_.append("<meta name=\"viewport\" content=\"width=device-width\">\n<title>");
    AppendHtml(text_, title_);
    text_.append("</title>\n<style>");
    text_.append(kStyles);
    text_.append(styles);
    text_.append("</style>\n</head>\n<body>\n");
}

void HtmlDocument::BeginPage(std::size_t number, std::size_t pages) {
    page_label_ = "Страница " + std::to_string(number) + " из " + std::to_string(pages);
    text_.append("<section class=\"page\"><header><b>");
    AppendHtml(text_, title_);
    text_.append("</b><span>");
    AppendHtml(text_, subtitle_);
    text_.append("</span></header><div class=\"flow\">\n");
}

void HtmlDocument::EndPage() {
    text_.append("</div><footer><span>");
    AppendHtml(text_, title_);
    text_.append("</span><span>");
    text_.append(page_label_);
    text_.append("</span></footer></section>\n");
    if (text_.size() >= kFlushSize) Flush();
}

void HtmlDocument::End() {
    text_.append("</body>\n</html>\n");
    Flush();
}

void HtmlDocument::Flush() {
    if (!text_.empty()) out_.WriteText(text_);
    text_.clear();
}

void WritePages(HtmlDocument& document, const PagePlan& plan,
                const std::function<void(const PagePiece&, std::string&)>& render) {
    for (std::size_t page = 0; page < plan.size(); ++page) {
        document.BeginPage(page + 1, plan.size());
        for (const PagePiece& piece : plan[page]) render(piece, document.Text());
        document.EndPage();
    }
}

void AppendCaption(std::string& html, std::string_view caption) {
    html.append("<h2>");
    AppendHtml(html, caption);
    html.append("</h2>");
}

}  // namespace reports
