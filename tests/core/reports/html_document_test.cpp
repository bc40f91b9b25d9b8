// The document of a report: its head with the styles, each page with the title and "Страница
// k из n", everything written to the writer in the end.
#include "reports/html_document.h"

#include <gtest/gtest.h>

#include <string>

#include "common/string_line_writer.h"

namespace {

// The search goes on one character after each match, so overlapping matches count as well: "aa" is
// found twice in "aaa".
std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

TEST(HtmlDocument, PagesNumberedWithTheTitle) {
    StringLineWriter out;
    reports::HtmlDocument document(out, "Итоги <&>", "март");
    document.Begin(".x{}");
    // Three pages of one piece each, with part 1 running over two of them. The callback must
    // therefore see the parts as 0, 1, 1, in page order.
    const reports::PagePlan plan = {{{0, 0, 0, 0}}, {{1, 0, 0, 0}}, {{1, 0, 0, 0}}};
    std::string rendered;
    document.WritePages(plan, [&](const reports::PagePiece& piece, std::string& html) {
        html += "<p>part " + std::to_string(piece.part) + "</p>";
        rendered += std::to_string(piece.part);
    });
    document.End();
    const std::string& html = out.Text();
    EXPECT_EQ(rendered, "011");
    // rfind with position 0 can match only at the very start, so nothing may precede the doctype.
    EXPECT_EQ(html.rfind("<!DOCTYPE html>\r\n<html lang=\"ru\">", 0), 0u);
    EXPECT_NE(html.find("<title>Итоги &lt;&amp;&gt;</title>"), std::string::npos);
    EXPECT_NE(html.find(".x{}</style>"), std::string::npos);
    EXPECT_NE(html.find("@page{size:A4;margin:0}"), std::string::npos);
    EXPECT_EQ(Count(html, "<section class=\"page\">"), 3u);
    for (int page = 1; page <= 3; ++page) {
        // The closing "<" ends the number, so that a total such as 30 would not pass for 3.
        EXPECT_EQ(Count(html, "Страница " + std::to_string(page) + " из 3<"), 1u);
    }
    EXPECT_EQ(Count(html, "<b>Итоги &lt;&amp;&gt;</b><span>март</span>"), 3u);
    // Each of the two closing lines is 7 characters and a CRLF, together 18.
    EXPECT_EQ(html.substr(html.size() - 18), "</body>\r\n</html>\r\n");
    EXPECT_EQ(html.find("<script"), std::string::npos);
}

}  // namespace
