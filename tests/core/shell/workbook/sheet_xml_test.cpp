// A data sheet's XML: each kind of column's cells, the summed columns' rule, text escaped as
// XML needs, empty fields, the head's widths, freeze and header, the tail's filter and ranges.
#include "shell/workbook/sheet_xml.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const WorkbookColumns kColumns = {{{CellKind::kCount, 8},
                                   {CellKind::kText, 7},
                                   {CellKind::kClockTime, 8},
                                   {CellKind::kDuration, 8, true},
                                   {CellKind::kCount, 6, true}}};

std::string Rows(const SheetXml& sheet, const std::string& lines) {
    XmlBuffer out;
    sheet.AppendRows(lines, out);
    return std::string(out.View());
}

const std::string kText = "<c t=\"inlineStr\"><is><t>";
const std::string kEnd = "</t></is></c>";

std::string Count(const std::string& n) {
    return "<c s=\"2\"><v>" + n + "</v></c>";
}

TEST(SheetXml, EachColumnsCellsAsItsKindSays) {
    const SheetXml sheet(kColumns, "n,id,time,durat,pulses", true);
    const struct {
        const char* line;
        std::string cells;
    } cases[] = {
        // Counts lose their leading zeros; times are the day's fraction; the seconds follow.
        {"007,0102089,140739,000217,000012",
         Count("7") + kText + "0102089" + kEnd + "<c s=\"3\"><v>0.5886458333333333</v></c>" +
             "<c s=\"4\"><v>0.001585648148148148</v></c>" + Count("137") + Count("12")},
        // A time past 23 hours, minutes or seconds past 59: text as the CSV has it.
        {"0,x,240000,006000,1", Count("0") + kText + "x" + kEnd + kText + "240000" + kEnd + kText +
                                    "006000" + kEnd + "<c/>" + kText + "1" + kEnd},
        // A duration of many hours is one; unreadable pulses make both summed columns text.
        {"-12,y,235959,990000,00A012", Count("-12") + kText + "y" + kEnd +
                                           "<c s=\"3\"><v>0.999988425925926</v></c>" + kText +
                                           "990000" + kEnd + "<c/>" + kText + "00A012" + kEnd},
        // 16 digits are past what a number holds; signs and blanks make text.
        {"1234567890123456,a b,+1,,",
         kText + "1234567890123456" + kEnd + kText + "a b" + kEnd + kText + "+1" + kEnd},
        // Empty fields between cells stay empty cells; those at the end are left out.
        {",,,,7", "<c/><c/><c/><c/><c/>" + kText + "7" + kEnd},
        {"5", Count("5")},
        // A quoted field is text whatever its column, its quotes made single, XML escaped.
        {"\"12\",\"a\"\"<&>\"", kText + "12" + kEnd + kText + "a\"&lt;&amp;&gt;" + kEnd},
        // Blanks at either end kept; control characters as XML cannot hold them.
        {"1, x ,\x01", Count("1") + "<c t=\"inlineStr\"><is><t xml:space=\"preserve\"> x " + kEnd +
                           kText + "_x0001_" + kEnd},
        // More fields than columns: text.
        {"1,a,,,,,9",
         Count("1") + kText + "a" + kEnd + "<c/><c/><c/><c/><c/>" + kText + "9" + kEnd},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Rows(sheet, std::string(c.line) + "\r\n"), "<row>" + c.cells + "</row>")
            << c.line;
    }
    // Several lines, the last without its line end.
    EXPECT_EQ(Rows(sheet, "1\r\n2\r\n3"), "<row>" + Count("1") + "</row><row>" + Count("2") +
                                              "</row><row>" + Count("3") + "</row>");
}

TEST(SheetXml, TheHeadHasWidthsTheFrozenHeaderInCapitalsAndTheSecondsColumn) {
    const SheetXml sheet(kColumns, "n,id,time,durat,pulses", true);
    EXPECT_EQ(sheet.ShownColumns(), 6u);
    const std::string& head = sheet.Head();
    EXPECT_NE(head.find("<pageSetUpPr fitToPage=\"1\"/>"), std::string::npos);
    EXPECT_NE(head.find("state=\"frozen\""), std::string::npos);
    // Widths: the widest cell or the header, 2 more, a number's margin 1 more.
    for (const char* col :
         {"<col min=\"1\" max=\"1\" width=\"11\"", "<col min=\"2\" max=\"2\" width=\"9\"",
          "<col min=\"3\" max=\"3\" width=\"11\"", "<col min=\"5\" max=\"5\" width=\"10\"",
          "<col min=\"6\" max=\"6\" width=\"9\""}) {
        EXPECT_NE(head.find(col), std::string::npos) << col;
    }
    EXPECT_NE(head.find("<row><c s=\"5\" t=\"inlineStr\"><is><t>N</t></is></c><c s=\"1\" "
                        "t=\"inlineStr\"><is><t>ID</t></is></c>"),
              std::string::npos);
    EXPECT_NE(head.find("<t>DURAT</t></is></c><c s=\"5\" t=\"inlineStr\"><is><t>SECONDS</t>"),
              std::string::npos);
    EXPECT_EQ(head.substr(head.size() - 6), "</row>");
    // No header: no pane and no header row.
    const SheetXml bare(kColumns, "", false);
    EXPECT_EQ(bare.Head().find("frozen"), std::string::npos);
    EXPECT_EQ(bare.Head().find("<row>"), std::string::npos);
}

// A header's width is its characters, not its bytes: two letters of two bytes each are two.
TEST(SheetXml, WidthsCountCharactersNotBytes) {
    const WorkbookColumns columns = {{{CellKind::kText, 1}, {CellKind::kText, 1}}};
    const SheetXml sheet(columns, "\xD0\x94\xD0\x9B\xD0\x98\xD0\xA2,ab\xE2\x94\x82", true);
    EXPECT_NE(sheet.Head().find("<col min=\"1\" max=\"1\" width=\"6\""), std::string::npos)
        << sheet.Head();
    EXPECT_NE(sheet.Head().find("<col min=\"2\" max=\"2\" width=\"5\""), std::string::npos)
        << sheet.Head();
}

TEST(SheetXml, TheTailFiltersTheHeaderSetsThePageAndMarksNoTextAsNumbers) {
    const SheetXml sheet(kColumns, "n,id,time,durat,pulses", true);
    EXPECT_EQ(sheet.Tail(10),
              "</sheetData><autoFilter ref=\"A1:F11\"/><pageMargins left=\"0.5\" right=\"0.5\" "
              "top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/><pageSetup "
              "paperSize=\"9\" orientation=\"landscape\" fitToWidth=\"1\" fitToHeight=\"0\"/>"
              "<ignoredErrors><ignoredError sqref=\"A2:F11\" numberStoredAsText=\"1\"/>"
              "</ignoredErrors></worksheet>");
    EXPECT_EQ(sheet.Tail(0).find("ignoredErrors"), std::string::npos);
}

TEST(SheetXml, ColumnLettersGoOnPastZ) {
    EXPECT_EQ(ColumnLetters(0), "A");
    EXPECT_EQ(ColumnLetters(25), "Z");
    EXPECT_EQ(ColumnLetters(26), "AA");
    EXPECT_EQ(ColumnLetters(701), "ZZ");
    EXPECT_EQ(ColumnLetters(702), "AAA");
}

}  // namespace
