// The package's parts besides the data sheets: sheet names escaped and quoted where the
// workbook names them, a filter and print titles for each sheet with a header, every sheet's
// part listed, the summary sheet's cells by the kind of each item.
#include "shell/workbook/workbook_parts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(WorkbookParts, TheWorkbookNamesItsSheetsAndTheirFiltersAndPrintTitles) {
    const std::vector<DataSheet> sheets = {{"a&b's <x>", 18, 94, true}, {"bare", 2, 0, false}};
    const std::string workbook = WorkbookXml(sheets);
    EXPECT_TRUE(Has(workbook,
                    "<sheet name=\"Summary\" sheetId=\"1\" r:id=\"rId1\"/>"
                    "<sheet name=\"a&amp;b's &lt;x&gt;\" sheetId=\"2\" r:id=\"rId2\"/>"
                    "<sheet name=\"bare\" sheetId=\"3\" r:id=\"rId3\"/>"))
        << workbook;
    // The quote in the name doubled inside the apostrophes; the sheet counted from 0.
    EXPECT_TRUE(Has(workbook,
                    "<definedName name=\"_xlnm._FilterDatabase\" localSheetId=\"1\" "
                    "hidden=\"1\">'a&amp;b''s &lt;x&gt;'!$A$1:$R$95</definedName>"))
        << workbook;
    EXPECT_TRUE(Has(workbook,
                    "<definedName name=\"_xlnm.Print_Titles\" localSheetId=\"1\">"
                    "'a&amp;b''s &lt;x&gt;'!$1:$1</definedName>"))
        << workbook;
    EXPECT_FALSE(Has(workbook, "localSheetId=\"2\"")) << "a sheet without a header has neither";

    const std::string types = ContentTypesXml(3);
    for (const char* part : {"/xl/workbook.xml", "/xl/styles.xml", "/xl/worksheets/sheet1.xml",
                             "/xl/worksheets/sheet3.xml"}) {
        EXPECT_TRUE(Has(types, std::string("PartName=\"") + part + "\"")) << part;
    }
    EXPECT_FALSE(Has(types, "sheet4.xml"));
    const std::string rels = WorkbookRelationshipsXml(3);
    EXPECT_TRUE(Has(rels, "Id=\"rId3\"") && Has(rels, "Target=\"worksheets/sheet3.xml\""));
    EXPECT_TRUE(Has(rels, "Id=\"rId4\"") && Has(rels, "Target=\"styles.xml\""));
}

TEST(WorkbookParts, TheSummaryHasALabelAndAValueARowEachAsItsKind) {
    const std::string summary = SummarySheetXml(
        {SummaryItem::Text("Source", "/data/A&B.s12"), SummaryItem::Count("Blocks", 131072),
         SummaryItem::Seconds("Time", 60614), SummaryItem::Text("Nothing", "")});
    EXPECT_TRUE(Has(summary,
                    "<row><c t=\"inlineStr\"><is><t>Source</t></is></c><c "
                    "t=\"inlineStr\"><is><t>/data/A&amp;B.s12</t></is></c></row>"))
        << summary;
    EXPECT_TRUE(Has(summary, "<t>Blocks</t></is></c><c s=\"2\"><v>131072</v></c></row>"))
        << summary;
    // 16:50:14 as the day's fraction, shown as a length of time.
    EXPECT_TRUE(Has(summary, "<t>Time</t></is></c><c s=\"4\"><v>0.7015509259259259</v></c>"))
        << summary;
    EXPECT_TRUE(Has(summary, "<t>Nothing</t></is></c></row>")) << summary;
    EXPECT_TRUE(Has(summary, "<ignoredError sqref=\"A1:B4\" numberStoredAsText=\"1\"/>"));
    // The label column as wide as its longest label and 2 more, the value column 3 more.
    EXPECT_TRUE(Has(summary, "<col min=\"1\" max=\"1\" width=\"12\""));
    EXPECT_TRUE(Has(summary, "<col min=\"2\" max=\"2\" width=\"16\"")) << summary;
}

// The summary's columns are as wide as their widest label and text in characters, not bytes.
TEST(WorkbookParts, TheSummarysWidthsCountCharactersNotBytes) {
    // A text of 14 letters of two bytes each (its column 3 more), a label of 12 (2 more).
    std::string source, label;
    for (int n = 0; n < 14; ++n) source += "\xD0\x90";
    for (int n = 0; n < 12; ++n) label += "\xD0\x91";
    const std::string summary =
        SummarySheetXml({SummaryItem::Text(label, source), SummaryItem::Count("Blocks", 3)});
    EXPECT_TRUE(Has(summary, "<col min=\"1\" max=\"1\" width=\"14\""));
    EXPECT_TRUE(Has(summary, "<col min=\"2\" max=\"2\" width=\"17\"")) << summary;
}

TEST(WorkbookParts, StylesHoldTheCellFormatsOfTheSheetsInTheirOrder) {
    const std::string styles = StylesXml();
    EXPECT_TRUE(Has(styles, "<cellXfs count=\"6\">"));
    EXPECT_TRUE(Has(styles, "formatCode=\"[hh]:mm:ss\""));
    EXPECT_TRUE(Has(styles, "<alignment horizontal=\"right\" indent=\"1\"/>"));
    EXPECT_EQ(XmlEscaped("a<\"&'>"), "a&lt;&quot;&amp;'&gt;");
}

}  // namespace
