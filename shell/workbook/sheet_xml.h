// The XML of a workbook's data sheet made of CSV rows: the part before the rows (column widths,
// the frozen header, the header row in capitals), the rows themselves and the part after them
// (the filter on the header, the page set up for printing, the text columns' numbers marked
// as meant). Cells carry no references: each row and each cell follows the one before.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shell/workbook/csv_fields.h"
#include "shell/workbook/workbook_columns.h"
#include "shell/workbook/xml_buffer.h"

// The cell formats of styles.xml, by index.
enum SheetStyle : std::uint8_t {
    kPlainStyle = 0,         // text
    kHeaderStyle = 1,        // bold text
    kCountStyle = 2,         // a number, right-aligned with a margin
    kClockStyle = 3,         // a time of day, hh:mm:ss, aligned as a number
    kDurationStyle = 4,      // a length of time, hh:mm:ss (hours past 24 too), aligned as a number
    kNumberHeaderStyle = 5,  // bold text aligned as the numbers below it
};

// "A", "B", ..., "Z", "AA", ... of the column `index` (counted from 0).
std::string ColumnLetters(std::size_t index);

// A text cell's characters as XML text: & < > escaped, a character that XML cannot hold as
// _xHHHH_; a quoted CSV field's doubled quotes made single. Appends to `out`, which has room
// for 7 bytes a byte of `text`; returns the end.
char* AppendCellText(std::string_view text, bool quoted, char* out);

class SheetXml {
public:
    // The rows' columns as `columns` says; `header` is the CSV's header line without its line
    // end (none: a sheet without a header row).
    SheetXml(WorkbookColumns columns, std::string_view header, bool has_header);

    // Everything before the rows after the header.
    const std::string& Head() const { return head_; }
    // Appends the rows of `lines`: whole CSV lines each ending in CR LF (the last one may end
    // without).
    void AppendRows(std::string_view lines, XmlBuffer& out) const;
    // Everything after the rows of a sheet that holds `rows` rows below its header.
    std::string Tail(std::uint64_t rows) const;
    // The columns the sheet shows: the CSV's and a seconds column after each duration.
    std::size_t ShownColumns() const { return shown_kinds_.size(); }
    bool HasHeader() const { return has_header_; }

private:
    void AppendRow(std::string_view line, CsvField* fields, XmlBuffer& out) const;

    WorkbookColumns columns_;
    bool has_header_;
    std::vector<std::size_t> summed_;    // the summed columns of the CSV
    std::vector<CellKind> shown_kinds_;  // of every shown column, the seconds as kCount
    std::string head_;
};
