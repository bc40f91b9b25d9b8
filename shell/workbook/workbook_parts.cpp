/*
 * Builds the small XML parts of a workbook as strings, each function returning one whole part and
 * keeping no state. The parts refer to one another by number, so the functions must agree: sheet 1
 * is the summary, data sheet s (from 0) is sheet s + 2, and the styles come after the last sheet.
 * Cells point into StylesXml by the index values of SheetStyle. Text from outside goes through
 * XmlEscaped for attributes and formulas, or through TextCell for cells.
 */
#include "shell/workbook/workbook_parts.h"

#include <algorithm>
#include <charconv>

#include "shell/workbook/sheet_xml.h"

namespace {

constexpr const char* kXmlDeclaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
constexpr const char* kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr const char* kRelationships =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// A sheet's name as formulas and defined names quote it: between apostrophes, each doubled.
std::string QuotedSheet(const std::string& name) {
    // The doubling keeps an apostrophe in the name from ending the quotation: Bob's becomes
    // 'Bob''s'.
    std::string quoted = "'";
    for (const char c : name) {
        quoted += c;
        if (c == '\'') quoted += '\'';
    }
    return quoted + "'";
}

// Counts characters, not bytes, for the column widths: UTF-8 continuation bytes (10xxxxxx) are
// left out, so a two-byte letter such as é counts 1.
std::size_t Characters(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::string TextCell(const std::string& text) {
    // AppendCellText needs room for 7 bytes for each byte of text, its longest escape being
    // _xHHHH_; the resize below cuts the cell to what was really written.
    std::string cell(text.size() * 7, '\0');
    cell.resize(static_cast<std::size_t>(AppendCellText(text, false, cell.data()) - cell.data()));
    // Without xml:space a reader may drop the blanks at either end of the text.
    const bool blank_end = !text.empty() && (text.front() == ' ' || text.back() == ' ');
    return std::string("<c t=\"inlineStr\"><is><t") + (blank_end ? " xml:space=\"preserve\"" : "") +
           ">" + cell + "</t></is></c>";
}

}  // namespace

// Double quotes are escaped too because the results go into double-quoted attributes; an
// apostrophe can stay as it is there. The input must be unescaped, since an & that already begins
// an entity would be escaped again.
std::string XmlEscaped(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

// WorkbookRelationshipsXml spells the same path relative to xl/, so a change here has to be made
// there as well.
std::string SheetPartName(std::size_t number) {
    return "xl/worksheets/sheet" + std::to_string(number) + ".xml";
}

std::string ContentTypesXml(std::size_t sheets) {
    std::string x = kXmlDeclaration;
    x += "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" "
         "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
         "<Override PartName=\"/xl/workbook.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+"
         "xml\"/>"
         "<Override PartName=\"/xl/styles.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>";
    // The count includes the summary sheet, so two data sheets mean sheets = 3 and overrides for
    // sheet1.xml to sheet3.xml.
    for (std::size_t n = 1; n <= sheets; ++n) {
        x += "<Override PartName=\"/" + SheetPartName(n) +
             "\" ContentType=\"application/"
             "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
    }
    return x + "</Types>";
}

// The package's entry point: it leads a reader to xl/workbook.xml, from which the workbook's own
// relationships lead to the sheets and styles.
std::string PackageRelationshipsXml() {
    return std::string(kXmlDeclaration) +
           "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
           "<Relationship Id=\"rId1\" Type=\"" +
           kRelationships + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
}

std::string WorkbookXml(const std::vector<DataSheet>& data) {
    std::string x = kXmlDeclaration;
    x += std::string("<workbook xmlns=\"") + kMain + "\" xmlns:r=\"" + kRelationships + "\">";
    x += "<bookViews><workbookView activeTab=\"0\"/></bookViews><sheets>";
    x += std::string("<sheet name=\"") + kSummarySheetName + "\" sheetId=\"1\" r:id=\"rId1\"/>";
    for (std::size_t s = 0; s < data.size(); ++s) {
        // The summary holds sheetId 1 and rId1, so data[0] gets 2. The rId must match the one that
        // WorkbookRelationshipsXml gives to the same sheet.
        const std::string n = std::to_string(s + 2);
        x += "<sheet name=\"" + XmlEscaped(data[s].name) + "\" sheetId=\"" + n + "\" r:id=\"rId" +
             n + "\"/>";
    }
    x += "</sheets>";
    std::string names;
    for (std::size_t s = 0; s < data.size(); ++s) {
        const DataSheet& sheet = data[s];
        // Without a header there is nothing to filter by or repeat on printed pages, and a sheet
        // of 0 columns would make columns - 1 wrap around.
        if (!sheet.has_header || sheet.columns == 0) continue;
        // A localSheetId is the sheet's position counted from 0, not its sheetId: the summary is
        // 0, so data[0] has sheetId 2 but localSheetId 1.
        const std::string local = std::to_string(s + 1);
        // Quoted as a formula first, then escaped as XML: the reader undoes the XML escapes before
        // it parses the formula.
        const std::string quoted = XmlEscaped(QuotedSheet(sheet.name));
        // The range covers the header and all the rows: 3 columns and 10 rows below the header
        // give $A$1:$C$11.
        names += "<definedName name=\"_xlnm._FilterDatabase\" localSheetId=\"" + local +
                 "\" hidden=\"1\">" + quoted + "!$A$1:$" + ColumnLetters(sheet.columns - 1) + "$" +
                 std::to_string(sheet.rows + 1) + "</definedName>";
        // Row 1, the header, is repeated at the top of each printed page.
        names += "<definedName name=\"_xlnm.Print_Titles\" localSheetId=\"" + local + "\">" +
                 quoted + "!$1:$1</definedName>";
    }
    // The element is left out when no sheet has a name to define, rather than written empty.
    if (!names.empty()) x += "<definedNames>" + names + "</definedNames>";
    return x + "</workbook>";
}

std::string WorkbookRelationshipsXml(std::size_t sheets) {
    std::string x = kXmlDeclaration;
    x += "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (std::size_t n = 1; n <= sheets; ++n) {
        x += "<Relationship Id=\"rId" + std::to_string(n) + "\" Type=\"" + kRelationships +
             "/worksheet\" Target=\"worksheets/sheet" + std::to_string(n) + ".xml\"/>";
    }
    // The first number after the sheets' ids, so it cannot clash with any rId that WorkbookXml
    // uses.
    x += "<Relationship Id=\"rId" + std::to_string(sheets + 1) + "\" Type=\"" + kRelationships +
         "/styles\" Target=\"styles.xml\"/>";
    return x + "</Relationships>";
}

std::string StylesXml() {
    // In the order of SheetStyle.
    const char* number =
        "fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\" "
        "applyAlignment=\"1\"><alignment horizontal=\"right\" indent=\"1\"/></xf>";
    // A cell's s attribute is an index into cellXfs, so the six xf entries must stay in
    // SheetStyle's order and the count must follow their number. The third to fifth share
    // `number`, which closes the element they begin. The clock and duration formats are equal here
    // but keep an index each.
    return std::string(kXmlDeclaration) + "<styleSheet xmlns=\"" + kMain + "\">" +
           // Hours in brackets: a time of day shows the same, and spreadsheets that would
           // make "hh:mm:ss" into their own 12-hour format keep it.
           "<numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"[hh]:mm:ss\"/>"
           "</numFmts>"
           "<fonts count=\"2\"><font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/>"
           "</font><font><b/><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font>"
           "</fonts><fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill>"
           "<patternFill patternType=\"gray125\"/></fill></fills><borders count=\"1\"><border>"
           "<left/><right/><top/><bottom/><diagonal/></border></borders>"
           "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
           "borderId=\"0\"/></cellStyleXfs><cellXfs count=\"6\">"
           "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
           "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
           "applyFont=\"1\"/>"
           "<xf numFmtId=\"1\" fontId=\"0\" " +
           number + "<xf numFmtId=\"164\" fontId=\"0\" " + number +
           "<xf numFmtId=\"164\" fontId=\"0\" " + number +
           "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
           "applyFont=\"1\" applyAlignment=\"1\"><alignment horizontal=\"right\" indent=\"1\"/>"
           "</xf></cellXfs><cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" "
           "builtinId=\"0\"/></cellStyles></styleSheet>";
}

// The rows are built before the sheet's opening part because the column widths stand ahead of the
// rows in the XML and depend on the widest label and value.
std::string SummarySheetXml(const std::vector<SummaryItem>& items) {
    // The least widths. The value column's 10 also holds a duration as hh:mm:ss, 8 characters,
    // which is why kSeconds does not widen it.
    std::size_t label_width = 10;
    std::size_t value_width = 10;
    std::string rows;
    for (const SummaryItem& item : items) {
        label_width = std::max(label_width, Characters(item.label));
        rows += "<row>" + TextCell(item.label);
        char number[32];
        switch (item.kind) {
            case SummaryItem::Kind::kText:
                value_width = std::max(value_width, Characters(item.text));
                // An empty text writes no value cell, so the row holds its label alone.
                rows += item.text.empty() ? "" : TextCell(item.text);
                break;
            case SummaryItem::Kind::kCount: {
                // std::to_chars ignores the locale, so no digit grouping can get into the XML; the
                // digits are not zero-terminated, hence the length taken from `end`.
                const char* end = std::to_chars(number, number + sizeof number, item.count).ptr;
                value_width = std::max(value_width, static_cast<std::size_t>(end - number));
                rows += "<c s=\"" + std::to_string(kCountStyle) + "\"><v>" +
                        std::string(number, static_cast<std::size_t>(end - number)) + "</v></c>";
                break;
            }
            case SummaryItem::Kind::kSeconds: {
                // Spreadsheets hold a time as a fraction of a day: 5400 seconds become 0.0625,
                // which the duration style shows as 01:30:00. The point is a decimal point in
                // every locale.
                const char* end = std::to_chars(number, number + sizeof number,
                                                static_cast<double>(item.count) / 86400.0)
                                      .ptr;
                rows += "<c s=\"" + std::to_string(kDurationStyle) + "\"><v>" +
                        std::string(number, static_cast<std::size_t>(end - number)) + "</v></c>";
                break;
            }
        }
        rows += "</row>";
    }
    std::string x = kXmlDeclaration;
    x += std::string("<worksheet xmlns=\"") + kMain + "\" xmlns:r=\"" + kRelationships + "\">";
    x += "<sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"/></sheetViews>"
         "<sheetFormatPr defaultRowHeight=\"15\"/><cols>"
         "<col min=\"1\" max=\"1\" width=\"" +
         std::to_string(label_width + 2) +
         "\" customWidth=\"1\"/><col min=\"2\" max=\"2\" width=\"" +
         std::to_string(value_width + 3) + "\" customWidth=\"1\"/></cols><sheetData>";
    x += rows + "</sheetData>";
    x += "<pageMargins left=\"0.5\" right=\"0.5\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
         "footer=\"0.3\"/><pageSetup paperSize=\"9\" orientation=\"landscape\"/>";
    // With no items the range would read A1:B0, which is no valid reference.
    if (!items.empty()) {
        x += "<ignoredErrors><ignoredError sqref=\"A1:B" + std::to_string(items.size()) +
             "\" numberStoredAsText=\"1\"/></ignoredErrors>";
    }
    return x + "</worksheet>";
}
