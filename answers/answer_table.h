// The rows of an answer, written as a boxed table (CP866 box bytes, as the listings) or as CSV
// (RFC 4180, UTF-8). Every line ends in CR LF.
#pragma once

#include <string>
#include <vector>

#include "common/line_writer.h"

namespace answers {

struct AnswerColumn {
    std::string heading;      // the table's heading: "NUMBER"
    std::string csv_heading;  // the CSV header's field: "number"
    bool right_aligned;       // numbers to the right, texts to the left
};

class AnswerTable {
public:
    explicit AnswerTable(std::vector<AnswerColumn> columns);

    // One row: a cell for every column. A cell of the table is 8-bit text of one byte a
    // character; the CSV gets `csv_cells` when they differ (empty: the same as `cells`).
    void AddRow(std::vector<std::string> cells, std::vector<std::string> csv_cells = {});

    // A top border, the headings, a separator, the rows and a bottom border; every column as
    // wide as its widest text.
    void WriteTable(LineWriter& out) const;
    // The header, then the rows; a field with a comma, a double quote or a line end is quoted.
    void WriteCsv(LineWriter& out) const;

private:
    std::vector<AnswerColumn> columns_;
    std::vector<std::vector<std::string>> rows_;
    std::vector<std::vector<std::string>> csv_rows_;  // empty where the row's cells serve
};

// A CSV field as RFC 4180 writes it: quoted, with its quotes doubled, when it needs to be.
std::string CsvField(const std::string& text);

}  // namespace answers
