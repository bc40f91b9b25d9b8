#include "answers/answer_table.h"

#include <algorithm>
#include <utility>

#include "common/box_chars.h"

namespace answers {

AnswerTable::AnswerTable(std::vector<AnswerColumn> columns) : columns_(std::move(columns)) {}

void AnswerTable::AddRow(std::vector<std::string> cells, std::vector<std::string> csv_cells) {
    cells.resize(columns_.size());
    rows_.push_back(std::move(cells));
    if (!csv_cells.empty()) {
        csv_cells.resize(columns_.size());
        csv_rows_.resize(rows_.size());
        csv_rows_.back() = std::move(csv_cells);
    }
}

void AnswerTable::WriteTable(LineWriter& out) const {
    std::vector<std::size_t> widths;
    for (const AnswerColumn& column : columns_) widths.push_back(column.heading.size());
    for (const std::vector<std::string>& row : rows_) {
        for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], row[c].size());
    }
    const auto rule = [&](char left, char junction, char right) {
        std::string line(1, left);
        for (std::size_t c = 0; c < widths.size(); ++c) {
            line.append(widths[c], box::kHorizontal);
            line.push_back(c + 1 < widths.size() ? junction : right);
        }
        return line;
    };
    std::string line;
    const auto write_row = [&](const auto& cell_of) {
        line.assign(1, box::kVertical);
        for (std::size_t c = 0; c < widths.size(); ++c) {
            const std::string& cell = cell_of(c);
            const std::string pad(widths[c] - cell.size(), ' ');
            line += columns_[c].right_aligned ? pad + cell : cell + pad;
            line.push_back(box::kVertical);
        }
        out.WriteLine(line);
    };
    out.WriteLine(rule(box::kTopLeft, box::kTopTee, box::kTopRight));
    write_row([&](std::size_t c) -> const std::string& { return columns_[c].heading; });
    out.WriteLine(rule(box::kLeftTee, box::kCross, box::kRightTee));
    for (const std::vector<std::string>& row : rows_) {
        write_row([&](std::size_t c) -> const std::string& { return row[c]; });
    }
    out.WriteLine(rule(box::kBottomLeft, box::kBottomTee, box::kBottomRight));
}

void AnswerTable::WriteCsv(LineWriter& out) const {
    const auto write_row = [&](const auto& cell_of) {
        std::string line;
        for (std::size_t c = 0; c < columns_.size(); ++c) {
            if (c > 0) line.push_back(',');
            line += CsvField(cell_of(c));
        }
        out.WriteLine(line);
    };
    write_row([&](std::size_t c) -> const std::string& { return columns_[c].csv_heading; });
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        const bool own = r < csv_rows_.size() && !csv_rows_[r].empty();
        const std::vector<std::string>& row = own ? csv_rows_[r] : rows_[r];
        write_row([&](std::size_t c) -> const std::string& { return row[c]; });
    }
}

std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"') quoted.push_back('"');
        quoted.push_back(c);
    }
    return quoted + '"';
}

}  // namespace answers
