/*
 * Turns CSV lines into the XML of one worksheet. The constructor settles the columns and writes
 * everything before the first data row into head_, AppendRows turns whole lines into row elements,
 * and Tail closes the sheet once the number of data rows is known. Cells carry no reference, so
 * their order alone decides their column. A duration column takes two places, the time and its
 * seconds, and the constructor and AppendRow must agree on that. AppendRows changes no member, so
 * runs of lines can be converted apart and joined in order.
 */
#include "shell/workbook/sheet_xml.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "shell/workbook/csv_fields.h"

namespace {

// The most fields of a row that get cells of their own; a longer row's last cell takes the rest.
constexpr std::size_t kMaxFields = 256;
// Room for a cell's markup around its text or number.
constexpr std::size_t kCellRoom = 64;

// Leaves the worksheet element open; Tail closes it.
constexpr std::string_view kSheetStart =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">";

// Checks no bound: the caller must have reserved the room, and gets back the new end.
char* Put(char* out, std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A whole number a cell holds exactly: an optional '-' and 1 to 15 digits.
bool IsCount(std::string_view text) {
    const std::size_t sign = !text.empty() && text[0] == '-' ? 1 : 0;
    const std::size_t digits = text.size() - sign;
    // An empty text and a lone '-' have no digits. Spreadsheets keep 15 significant digits, so a
    // longer number would lose its last ones and stays text.
    if (digits < 1 || digits > 15) return false;
    for (std::size_t i = sign; i < text.size(); ++i) {
        if (!IsDigit(text[i])) return false;
    }
    return true;
}

// The seconds of "hhmmss" whose minutes and seconds are below 60 (and, for a time of day,
// its hours below 24); -1 for any other text.
long SecondsOf(std::string_view text, bool clock) {
    if (text.size() != 6) return -1;
    for (const char c : text) {
        if (!IsDigit(c)) return -1;
    }
    const auto two = [&](std::size_t at) { return (text[at] - '0') * 10 + (text[at + 1] - '0'); };
    const int hours = two(0), minutes = two(2), seconds = two(4);
    if (minutes > 59 || seconds > 59 || (clock && hours > 23)) return -1;
    // "013005" gives 3600 + 1800 + 5 = 5405. A duration may go up to "995959", which is 359999.
    return hours * 3600L + minutes * 60L + seconds;
}

// Tells whether AppendRow could write the text as a number of this kind; a text column is never
// readable.
bool Readable(CellKind kind, std::string_view text) {
    switch (kind) {
        case CellKind::kCount:
            return IsCount(text);
        case CellKind::kClockTime:
            return SecondsOf(text, true) >= 0;
        case CellKind::kDuration:
            return SecondsOf(text, false) >= 0;
        case CellKind::kText:
            break;
    }
    return false;
}

// Opens a number cell and leaves it open for the caller to close. The style is written as one
// digit, so its value must stay below 10.
char* PutStyle(char* out, SheetStyle style) {
    out = Put(out, "<c s=\"");
    *out++ = static_cast<char>('0' + style);
    return Put(out, "\"><v>");
}

// A count's digits without the zeros in front (one zero for a zero).
char* PutCount(char* out, std::string_view text) {
    out = PutStyle(out, kCountStyle);
    std::size_t at = 0;
    if (text[0] == '-') ++at;
    while (at + 1 < text.size() && text[at] == '0') ++at;
    // The text has passed IsCount, so it has at least one digit. "-007" gives "-7", while "-000"
    // gives "0", since a zero loses its sign.
    if (text[0] == '-' && !(text.size() - at == 1 && text[at] == '0')) *out++ = '-';
    out = Put(out, text.substr(at));
    return Put(out, "</v></c>");
}

char* PutNumber(char* out, std::uint64_t n) {
    out = PutStyle(out, kCountStyle);
    // The largest 64-bit value has 20 digits, so the conversion always fits.
    out = std::to_chars(out, out + 20, n).ptr;
    return Put(out, "</v></c>");
}

// Seconds as the day's fraction that spreadsheets keep times in.
char* PutTime(char* out, long seconds, SheetStyle style) {
    out = PutStyle(out, style);
    // Writes the shortest form that reads back as the same double: 43200 seconds give 0.5.
    out = std::to_chars(out, out + 32, static_cast<double>(seconds) / 86400.0).ptr;
    return Put(out, "</v></c>");
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Writes the text inside the cell itself, so no table of shared strings is needed. The text must
// not be empty, because its first and last characters are looked at.
char* PutText(char* out, std::string_view text, bool quoted, SheetStyle style) {
    if (style == kPlainStyle) {
        out = Put(out, "<c t=\"inlineStr\"><is><t");
    } else {
        out = Put(out, "<c s=\"");
        *out++ = static_cast<char>('0' + style);
        out = Put(out, "\" t=\"inlineStr\"><is><t");
    }
    // Without this mark a reader may drop the blanks at the ends.
    if (IsBlank(text.front()) || IsBlank(text.back())) out = Put(out, " xml:space=\"preserve\"");
    *out++ = '>';
    out = AppendCellText(text, quoted, out);
    return Put(out, "</t></is></c>");
}

// Characters of a UTF-8 text: its bytes that start one.
std::size_t Characters(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

bool ShownAsNumber(CellKind kind) {
    return kind != CellKind::kText;
}

}  // namespace

std::string ColumnLetters(std::size_t index) {
    std::string letters;
    // Letters count from 1 with no zero digit, hence the n - 1. Index 27 starts with n = 28, which
    // gives 'B', then n = 1 gives 'A': "AB". Index 25 is "Z" and 26 is "AA".
    for (std::size_t n = index + 1; n > 0; n = (n - 1) / 26) {
        letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
    }
    return letters;
}

// One byte can grow to seven characters, the length of a control character's escape; the callers
// reserve room by that factor. Bytes from 0x80 up pass unchanged.
char* AppendCellText(std::string_view text, bool quoted, char* out) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        switch (c) {
            case '&':
                out = Put(out, "&amp;");
                break;
            case '<':
                out = Put(out, "&lt;");
                break;
            case '>':
                out = Put(out, "&gt;");
                break;
            case '"':
                *out++ = '"';
                // In a quoted field a pair of quotes stands for one, as in CsvField::Unquoted; in
                // any other field both are kept.
                if (quoted && i + 1 < text.size() && text[i + 1] == '"') ++i;
                break;
            default:
                // XML 1.0 cannot hold most control characters, so they are written in the
                // spreadsheet escape: byte 0x0B becomes _x000B_.
                if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F) {
                    out = Put(out, "_x00");
                    *out++ = kHex[c >> 4];
                    *out++ = kHex[c & 15];
                    *out++ = '_';
                } else {
                    *out++ = static_cast<char>(c);
                }
        }
    }
    return out;
}

SheetXml::SheetXml(WorkbookColumns columns, std::string_view header, bool has_header)
    : columns_(std::move(columns)), has_header_(has_header) {
    for (std::size_t c = 0; c < columns_.columns.size(); ++c) {
        if (columns_.columns[c].summed) summed_.push_back(c);
    }
    CsvField fields[kMaxFields];
    const std::size_t named = has_header ? SplitCsvLine(header, fields, kMaxFields) : 0;
    // The header may name more columns than are configured, or fewer. Extra ones count as default
    // columns, and unnamed ones get an empty header cell.
    const std::size_t count = std::max(named, columns_.columns.size());
    struct Shown {
        std::string name;
        std::size_t widest;
        CellKind kind;
    };
    std::vector<Shown> shown;
    for (std::size_t c = 0; c < count; ++c) {
        const WorkbookColumn column =
            c < columns_.columns.size() ? columns_.columns[c] : WorkbookColumn{};
        std::string name = c < named ? fields[c].Unquoted() : std::string();
        for (char& ch : name) {
            // Only ASCII letters are raised; the bytes of longer UTF-8 characters are left as they
            // are.
            if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
        }
        shown.push_back({name, column.widest, column.kind});
        // The seconds column stands right after its duration, as AppendRow writes it. Text,
        // duration and count columns thus make four on the sheet.
        if (column.kind == CellKind::kDuration) {
            shown.push_back({columns_.seconds_header, columns_.seconds_widest, CellKind::kCount});
        }
    }
    // Tail takes the sheet's last column from this list, not from columns_, which lacks the
    // seconds columns.
    for (const Shown& s : shown) shown_kinds_.push_back(s.kind);

    std::string& h = head_;
    h += kSheetStart;
    h += "<sheetPr><pageSetUpPr fitToPage=\"1\"/></sheetPr>";
    if (has_header_) {
        h += "<sheetViews><sheetView workbookViewId=\"0\"><pane ySplit=\"1\" topLeftCell=\"A2\" "
             "activePane=\"bottomLeft\" state=\"frozen\"/><selection pane=\"bottomLeft\" "
             "activeCell=\"A2\" sqref=\"A2\"/></sheetView></sheetViews>";
    } else {
        h += "<sheetViews><sheetView workbookViewId=\"0\"/></sheetViews>";
    }
    h += "<sheetFormatPr defaultRowHeight=\"15\"/>";
    // The schema wants at least one entry in this list, so it is left out when there are no
    // columns.
    if (!shown.empty()) {
        h += "<cols>";
        // For a count column whose widest value has 6 characters under a header of 8, the width is
        // 8 + 3 = 11.
        for (std::size_t c = 0; c < shown.size(); ++c) {
            // Room for the bold header and the cell's margins; a number's margin on its right.
            const std::size_t characters = std::max(shown[c].widest, Characters(shown[c].name)) +
                                           (ShownAsNumber(shown[c].kind) ? 3 : 2);
            const std::string n = std::to_string(c + 1);
            h += "<col min=\"" + n + "\" max=\"" + n + "\" width=\"" + std::to_string(characters) +
                 "\" customWidth=\"1\"/>";
        }
        h += "</cols>";
    }
    h += "<sheetData>";
    if (has_header_) {
        std::string row = "<row>";
        for (const Shown& s : shown) {
            // The empty cell holds the place; without it the later names would move one column to
            // the left.
            if (s.name.empty()) {
                row += "<c/>";
                continue;
            }
            // The longest markup PutText writes, with a style and preserved blanks, is 64
            // characters, exactly kCellRoom. Any addition to it needs a larger kCellRoom.
            std::string cell(s.name.size() * 7 + kCellRoom, '\0');
            cell.resize(static_cast<std::size_t>(
                PutText(cell.data(), s.name, false,
                        ShownAsNumber(s.kind) ? kNumberHeaderStyle : kHeaderStyle) -
                cell.data()));
            row += cell;
        }
        h += row + "</row>";
    }
}

void SheetXml::AppendRows(std::string_view lines, XmlBuffer& out) const {
    CsvField fields[kMaxFields];
    while (!lines.empty()) {
        // Lines are cut at each newline before quotes are looked at. The last line needs no
        // newline.
        const void* found = std::memchr(lines.data(), '\n', lines.size());
        const std::size_t end =
            found == nullptr
                ? lines.size()
                : static_cast<std::size_t>(static_cast<const char*>(found) - lines.data());
        std::string_view line = lines.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // An empty line still makes a row, without cells, and so belongs in the count given to
        // Tail.
        AppendRow(line, fields, out);
        lines.remove_prefix(found == nullptr ? lines.size() : end + 1);
    }
}

void SheetXml::AppendRow(std::string_view line, CsvField* fields, XmlBuffer& out) const {
    const std::size_t count = SplitCsvLine(line, fields, kMaxFields);
    bool summed = true;
    for (const std::size_t s : summed_) {
        // One missing or unreadable summed field turns all the summed columns of this row into
        // text. The test against count comes first, because fields beyond it still hold an earlier
        // line's views.
        summed = summed && s < count && Readable(columns_.columns[s].kind, fields[s].text);
    }
    // Up to two cells for each field, and one share for the row element. A line of 20 bytes with 3
    // fields gets 140 + 7 * 64 = 588 characters.
    char* p = out.Room(line.size() * 7 + (count * 2 + 1) * kCellRoom);
    p = Put(p, "<row>");
    std::size_t empty = 0;  // empty cells not written yet: only those before a cell are
    const auto before_cell = [&] {
        for (; empty > 0; --empty) p = Put(p, "<c/>");
    };
    for (std::size_t c = 0; c < count; ++c) {
        const CsvField& field = fields[c];
        const WorkbookColumn* column = c < columns_.columns.size() ? &columns_.columns[c] : nullptr;
        CellKind kind = column != nullptr ? column->kind : CellKind::kText;
        const bool duration = kind == CellKind::kDuration;
        if (column != nullptr && column->summed && !summed) kind = CellKind::kText;
        // A quoted field is written as text even when it looks like a number.
        if (field.quoted && kind != CellKind::kText) kind = CellKind::kText;
        long seconds = -1;
        switch (kind) {
            case CellKind::kCount:
                if (IsCount(field.text)) {
                    before_cell();
                    p = PutCount(p, field.text);
                    break;
                }
                kind = CellKind::kText;
                break;
            case CellKind::kClockTime:
            case CellKind::kDuration:
                seconds = SecondsOf(field.text, kind == CellKind::kClockTime);
                if (seconds >= 0) {
                    before_cell();
                    p = PutTime(p, seconds,
                                kind == CellKind::kClockTime ? kClockStyle : kDurationStyle);
                    break;
                }
                kind = CellKind::kText;
                break;
            case CellKind::kText:
                break;
        }
        // Reached with kText also when the switch above could not read the field, so an unreadable
        // value is kept as written.
        if (kind == CellKind::kText) {
            if (field.text.empty()) {
                // Only counted: a later cell writes it through before_cell, and at the end of the
                // row it is dropped.
                ++empty;
            } else {
                before_cell();
                p = PutText(p, field.text, field.quoted, kPlainStyle);
            }
        }
        // Tests the column's own kind, not the changed one: the seconds column keeps its place
        // even when the duration became text. "000130" is followed by 90.
        if (duration) {
            if (seconds >= 0) {
                before_cell();
                p = PutNumber(p, static_cast<std::uint64_t>(seconds));
            } else {
                ++empty;
            }
        }
    }
    p = Put(p, "</row>");
    // Hands the buffer the real end, as Room was asked for the worst case.
    out.Commit(p);
}

std::string SheetXml::Tail(std::uint64_t rows) const {
    std::string t = "</sheetData>";
    // `rows` leaves out the header: 100 rows under a header end in row 101.
    const std::string last_row = std::to_string(rows + (has_header_ ? 1 : 0));
    if (has_header_ && !shown_kinds_.empty()) {
        // With four columns and 100 rows the range is A1:D101. The check for no columns keeps
        // size() - 1 from wrapping round.
        t += "<autoFilter ref=\"A1:" + ColumnLetters(shown_kinds_.size() - 1) + last_row + "\"/>";
    }
    // The schema fixes the order of the elements after the rows, so these parts must not change
    // places. A height of 0 lets the pages run on, while the width is fitted to one.
    t += "<pageMargins left=\"0.5\" right=\"0.5\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
         "footer=\"0.3\"/>"
         "<pageSetup paperSize=\"9\" orientation=\"landscape\" fitToWidth=\"1\" "
         "fitToHeight=\"0\"/>";
    // Digits in text cells are meant as text: no marks of numbers stored as text.
    if (rows > 0 && !shown_kinds_.empty()) {
        // Without data rows the range under a header would run backwards, from row 2 to row 1.
        t += "<ignoredErrors><ignoredError sqref=\"A" + std::string(has_header_ ? "2" : "1") + ":" +
             ColumnLetters(shown_kinds_.size() - 1) + last_row +
             "\" numberStoredAsText=\"1\"/></ignoredErrors>";
    }
    return t + "</worksheet>";
}
