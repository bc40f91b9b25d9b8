/*
 * Builds the lines of an answer, boxed or CSV, in one string and hands them to a LineWriter in
 * pieces. The widths start at the headings and only grow, so Widen has to hear of the cells before
 * WriteHeader draws the first rule with them. Header and rows share AppendRow. WriteEnd must come
 * last, because it sends what is still in the string.
 */
#include "answers/answer_table.h"

#include <algorithm>
#include <utility>

#include "common/box_chars.h"

namespace answers {

namespace {

constexpr std::size_t kFlushSize = 64 * 1024;

// True for a CSV field that RFC 4180 quotes: one with a comma, a double quote or a line end
// (a plain loop: find_first_of searches the four characters for each character of the text).
bool NeedsQuotes(std::string_view text) {
    for (const char c : text) {
        if (c == ',' || c == '"' || c == '\r' || c == '\n') return true;
    }
    return false;
}

}  // namespace

AnswerTable::AnswerTable(std::vector<AnswerColumn> columns, bool csv)
    : columns_(std::move(columns)), csv_(csv) {
    for (const AnswerColumn& column : columns_) widths_.push_back(column.heading.size());
}

void AnswerTable::Widen(std::size_t column, std::size_t width) {
    widths_[column] = std::max(widths_[column], width);
}

void AnswerTable::AppendRow(const std::string_view* cells) {
    if (csv_) {
        bool first = true;
        for (std::size_t c = 0; c < columns_.size(); ++c) {
            // The cells are indexed by the full column list even where a column stays out of the
            // CSV, so a caller fills the same array for both forms.
            if (!columns_[c].in_csv) continue;
            if (!first) pending_.push_back(',');
            first = false;
            // Testing first lets a plain cell go in without the temporary string that CsvField
            // returns.
            if (!NeedsQuotes(cells[c])) {
                pending_.append(cells[c]);
            } else {
                pending_.append(CsvField(cells[c]));
            }
        }
    } else {
        pending_.push_back(box::kVertical);
        for (std::size_t c = 0; c < columns_.size(); ++c) {
            // Width 8 and the cell 123 give a pad of 5. The min keeps the unsigned difference from
            // wrapping: a cell wider than its column gets no pad and pushes its line past the
            // borders.
            const std::size_t pad = widths_[c] - std::min(widths_[c], cells[c].size());
            if (columns_[c].right_aligned) pending_.append(pad, ' ');
            pending_.append(cells[c]);
            if (!columns_[c].right_aligned) pending_.append(pad, ' ');
            pending_.push_back(box::kVertical);
        }
    }
    pending_.append("\r\n");
}

void AnswerTable::WriteHeader(LineWriter& out) {
    std::vector<std::string_view> headings;
    for (const AnswerColumn& column : columns_) {
        headings.push_back(csv_ ? column.csv_heading : column.heading);
    }
    if (csv_) {
        AppendRow(headings.data());
        return;
    }
    const auto rule = [&](char left, char junction, char right) {
        pending_.push_back(left);
        for (std::size_t c = 0; c < widths_.size(); ++c) {
            pending_.append(widths_[c], box::kHorizontal);
            pending_.push_back(c + 1 < widths_.size() ? junction : right);
        }
        pending_.append("\r\n");
    };
    rule(box::kTopLeft, box::kTopTee, box::kTopRight);
    AppendRow(headings.data());
    rule(box::kLeftTee, box::kCross, box::kRightTee);
    (void)out;
}

void AnswerTable::WriteRow(LineWriter& out, const std::string_view* cells) {
    AppendRow(cells);
    // Checked after a whole row, so a piece ends with a complete line and may be somewhat larger
    // than kFlushSize.
    if (pending_.size() >= kFlushSize) Flush(out);
}

void AnswerTable::WriteEnd(LineWriter& out) {
    if (!csv_) {
        pending_.push_back(box::kBottomLeft);
        for (std::size_t c = 0; c < widths_.size(); ++c) {
            pending_.append(widths_[c], box::kHorizontal);
            pending_.push_back(c + 1 < widths_.size() ? box::kBottomTee : box::kBottomRight);
        }
        pending_.append("\r\n");
    }
    Flush(out);
}

void AnswerTable::Flush(LineWriter& out) {
    if (!pending_.empty()) out.WriteLines(pending_);
    pending_.clear();
}

std::string CsvField(std::string_view text) {
    if (!NeedsQuotes(text)) return std::string(text);
    std::string quoted = "\"";
    for (const char c : text) {
        // A quote inside the text is written twice: a"b becomes "a""b".
        if (c == '"') quoted.push_back('"');
        quoted.push_back(c);
    }
    return quoted + '"';
}

}  // namespace answers
