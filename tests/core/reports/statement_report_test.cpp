// The statement's page: its facts and every call of the number in order of date and time, with
// the days and times as people read them.
#include "reports/statement_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/string_line_writer.h"
#include "support/test_support.h"

namespace {

using testing_support::kExampleCall;  // 37004815 on 0315 at 140739, 000217, 000012 pulses

TEST(StatementReport, FactsAndCallsInOrder) {
    std::string later = kExampleCall;
    later[30] = '\xF6';  // 0316
    std::string other = kExampleCall;
    other[11] = '\xF6';  // 37004816
    std::string block(8, '\0');
    for (const std::string& record : {later, other, kExampleCall}) block += record;
    block.resize(2048, '\xC6');
    reports::StatementReport report("37004815", {"a.s12"}, RecordChoice());
    report.BeginSource(0);
    report.AddBlock(reinterpret_cast<std::uint8_t*>(block.data()));
    report.EndSource(0, 0);
    report.Finish();
    StringLineWriter out;
    report.WriteAnswer(out, OutputShape::kBoxedTable);
    const std::string& page = out.Text();
    EXPECT_NE(page.find("<title>Выписка звонков номера 37004815</title>"), std::string::npos);
    EXPECT_NE(page.find("<tr><th>Период<td>15.03 14:07:39 — 16.03 14:07:39</tr>"),
              std::string::npos);
    EXPECT_NE(page.find("<tr><th>Звонков<td>2</tr>"), std::string::npos);
    EXPECT_NE(page.find("<tr><th>Длительность<td>274 с (0:04:34)</tr>"), std::string::npos);
    const std::size_t first =
        page.find(" 15.03 14:07:39 810495123456789     00:02:17    000012 03");
    const std::size_t second = page.find(" 16.03 14:07:39 ");
    EXPECT_NE(first, std::string::npos);
    EXPECT_LT(first, second);
    EXPECT_NE(second, std::string::npos);
    // Three call records in the source, the other number's too.
    EXPECT_NE(page.find(" a.s12    2048      1       3\r\n"), std::string::npos);
}

}  // namespace
