// A report's head: the sources' sizes from their blocks and what followed them, a twin's
// blocks added, their table; facts escaped.
#include "reports/report_head.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using reports::SourceList;

TEST(ReportHead, SourcesWithTheirSizesAndRecords) {
    SourceList sources({"a.s12", "<b>.s12"}, 100);
    SourceList twin({"a.s12", "<b>.s12"}, 100);
    sources.Begin(0);
    sources.AddBlock(3);
    twin.Begin(0);
    twin.AddBlock(4);
    sources.End(0, 7);
    sources.Begin(1);
    sources.AddBlock(1);
    sources.End(1, 0);
    sources.Add(twin);
    // Two blocks of 100 bytes, one added on each side, and the 7 bytes given to End make 207. The
    // numbers given to AddBlock are records, so the source has 3 + 4 = 7 of them.
    EXPECT_EQ(sources.Bytes(0), 207u);
    EXPECT_EQ(sources.Records(0), 7u);
    EXPECT_EQ(sources.Bytes(1), 100u);
    const reports::TextTable table = sources.Table("Записей");
    std::string html;
    sources.AppendRow(table, 1, html);
    // The name is padded by its seven characters as read, not by its longer escaped form; after it
    // come 100 bytes, 1 block and 1 record.
    EXPECT_EQ(html, " &lt;b&gt;.s12   100      1       1\r\n");
}

TEST(ReportHead, FactsEscaped) {
    std::string html;
    reports::AppendFacts(html, "Итоги", {{"Имя", "<x>"}, {"Звонков", "5"}});
    EXPECT_EQ(html,
              "<h2>Итоги</h2><table class=\"facts\"><tr><th>Имя<td>&lt;x&gt;</tr>"
              "<tr><th>Звонков<td>5</tr></table>\r\n");
    EXPECT_GT(reports::FactsPart(4).height, reports::FactsPart(2).height);
}

}  // namespace
