// The rows of an answer, written as they come as a boxed table (CP866 box bytes, as the
// listings) or as CSV (RFC 4180, UTF-8). Every line ends in CR LF. The rows gather in a buffer
// that goes to the writer in large pieces.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/line_writer.h"

namespace answers {

struct AnswerColumn {
    std::string heading;      // the table's heading: "NUMBER"
    std::string csv_heading;  // the CSV header's field: "number"
    bool right_aligned;       // numbers to the right, texts to the left
    bool in_csv = true;       // false: a column of the table only
};

class AnswerTable {
public:
    AnswerTable(std::vector<AnswerColumn> columns, bool csv);

    // The table's column `column` is at least `width` characters wide (at least its heading):
    // to be told of every cell before the header is written.
    void Widen(std::size_t column, std::size_t width);

    // The top border, the headings and a separator; or the CSV header.
    void WriteHeader(LineWriter& out);
    // One row: a cell for every column (in the table 8-bit text of one byte a character, no
    // wider than the column was widened to; in the CSV UTF-8, quoted where it must be).
    void WriteRow(LineWriter& out, const std::string_view* cells);
    // The bottom border of the table, and whatever rows are still in the buffer.
    void WriteEnd(LineWriter& out);
    // Writes what is in the buffer: the header before rows made elsewhere.
    void Flush(LineWriter& out);
    // The table's width of a column: its heading's or the widest it was told of.
    std::size_t Width(std::size_t column) const { return widths_[column]; }

private:
    void AppendRow(const std::string_view* cells);

    std::vector<AnswerColumn> columns_;
    bool csv_;
    std::vector<std::size_t> widths_;
    std::string pending_;
};

// A CSV field as RFC 4180 writes it: quoted, with its quotes doubled, when it needs to be.
std::string CsvField(std::string_view text);

}  // namespace answers
