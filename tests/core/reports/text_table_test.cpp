// The reports' tables of text lines: cells padded to their columns by characters (not bytes),
// numbers to the right, escaped; as many bands as the width holds; a piece of a table with its
// heading on each band and "(продолжение)" after its first page.
#include "reports/text_table.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using reports::TextTable;

TEST(TextTable, RowsPaddedByCharacters) {
    TextTable table("t", {{"Номер", false}, {"N", true}});
    table.Widen(1, 4);
    EXPECT_EQ(table.Characters(), 1 + 6 + 5u);
    std::string html;
    const std::string_view cells[2] = {"1│<", "42"};
    table.AppendRow(html, cells);
    EXPECT_EQ(html, " 1│&lt;     42\r\n");
    EXPECT_EQ(TextTable::CharactersOf("Жук│1"), 5u);
}

// A row made in place, each cell at CellAt and as wide as Width, is the row AppendRow makes of
// the same plain cells: first, middle and last column, to the left and to the right, cells as
// wide as their column and narrower, empty ones.
TEST(TextTable, RowsMadeInPlaceAsAppendRowMakesThem) {
    struct Case {
        std::vector<reports::TextColumn> columns;
        std::vector<std::size_t> widen;
        std::vector<std::string> cells;
    };
    const Case cases[] = {
        {{{"Номер А", false}, {"N", true}}, {8, 3}, {"12345678", "7"}},
        {{{"A", false}, {"Звонков", true}, {"Время", true}}, {1, 2, 9}, {"", "42", "100:00:00"}},
        {{{"x", true}}, {5}, {"12345"}},
        {{{"Дата", false}, {"Тариф", false}, {"N", true}}, {5, 2, 1}, {"15.03", "1", ""}},
    };
    for (const Case& c : cases) {
        TextTable table("t", c.columns);
        for (std::size_t i = 0; i < c.widen.size(); ++i) table.Widen(i, c.widen[i]);
        std::vector<std::string_view> views(c.cells.begin(), c.cells.end());
        std::string expected;
        table.AppendRow(expected, views.data());
        std::string row(table.RowBytes(), ' ');
        for (std::size_t i = 0; i < c.cells.size(); ++i) {
            ASSERT_LE(c.cells[i].size(), table.Width(i));
            const std::size_t at =
                table.CellAt(i) + (c.columns[i].right ? table.Width(i) - c.cells[i].size() : 0);
            row.replace(at, c.cells[i].size(), c.cells[i]);
        }
        row.replace(row.size() - 2, 2, "\r\n");
        EXPECT_EQ(row, expected) << c.cells[0];
    }
}

TEST(TextTable, BandsThatTheWidthHolds) {
    TextTable narrow("n", {{"12345678", false}, {"1234567", true}});
    TextTable wide("w", {{std::string(100, 'x'), false}});
    EXPECT_EQ(narrow.Bands(), 5u);  // 18 characters of 1.69 mm and the gaps in 182 mm
    EXPECT_EQ(wide.Bands(), 1u);
    EXPECT_EQ(narrow.Part(10).bands, 5u);
    EXPECT_TRUE(narrow.Part(10).table);
    EXPECT_NE(narrow.Styles().find(".tt.n{width:calc(18ch + .4mm)}"), std::string::npos);
}

TEST(TextTable, PiecesWithTheirHeadingOnEachBand) {
    TextTable table("t", {{"A", false}});
    const auto row = [&](std::size_t i, std::string& html) {
        const std::string cell = std::to_string(i);
        const std::string_view cells[1] = {cell};
        table.AppendRow(html, cells);
    };
    std::string first, later, empty;
    table.AppendPiece(first, "Все", {0, 0, 5, 3}, row);
    EXPECT_EQ(
        first,
        "<h2>Все</h2><div class=\"bands\">"
        "<div class=\"tt t\"><div class=\"th\"> A</div><pre> 0\r\n 1\r\n 2\r\n</pre></div>"
        "<div class=\"tt t\"><div class=\"th\"> A</div><pre> 3\r\n 4\r\n</pre></div></div>\r\n");
    table.AppendPiece(later, "Все", {0, 5, 1, 1}, row);
    EXPECT_NE(later.find("<h2>Все (продолжение)</h2>"), std::string::npos);
    EXPECT_NE(later.find("<pre> 5\r\n</pre>"), std::string::npos);
    table.AppendPiece(empty, "Все", {0, 0, 0, 0}, row);
    EXPECT_NE(empty.find("<pre>нет строк\r\n</pre>"), std::string::npos);
}

}  // namespace
