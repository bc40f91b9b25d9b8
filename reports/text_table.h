// A table of rows as a report shows it: a heading line and the rows as lines of a monospaced
// font, each cell padded to its column's width (numbers to the right), with rules between the
// columns drawn by the styles. Lines of text, not an HTML table: a browser lays out and prints
// a million of them in a few minutes, where the cells of as many table rows take hours.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "reports/page_flow.h"

namespace reports {

struct TextColumn {
    std::string heading;
    bool right = false;  // a number: to the right
};

// The height of a row and of a table's caption and heading on a page (mm).
inline constexpr double kRowHeight = 4;
inline constexpr double kTableHeading = 8 + 5.6;

class TextTable {
public:
    // `name`: the table's class in the styles, letters and "-" only.
    TextTable(std::string name, std::vector<TextColumn> columns);

    // The column is at least `characters` wide (at least its heading); to be told of every
    // cell before anything is written.
    void Widen(std::size_t column, std::size_t characters);
    std::size_t Characters() const;
    // How many of it stand side by side in the flow's width (at least 1).
    std::size_t Bands() const;
    // The part it is in a plan, with `rows` rows.
    FlowPart Part(std::size_t rows) const;
    // The table's own styles: its width and the rules between its columns.
    std::string Styles() const;

    // The piece of the table on one page: `caption`, then its bands, each the heading and
    // its rows; `row(index, html)` appends row `index`'s line (AppendRow).
    template <typename Row>
    void AppendPiece(std::string& html, std::string_view caption, const PagePiece& piece,
                     Row row) const {
        BeginPiece(html, caption, piece);
        for (std::size_t band = 0; band * piece.per_band < piece.count || band == 0; ++band) {
            BeginBand(html);
            const std::size_t first = piece.first + band * piece.per_band;
            const std::size_t end = std::min(first + piece.per_band, piece.first + piece.count);
            for (std::size_t r = first; r < end; ++r) row(r, html);
            if (piece.count == 0) html.append("нет строк\r\n");
            html.append("</pre></div>");
        }
        html.append("</div>\r\n");
    }
    // One row: a cell for each column (escaped here), padded, and the line end (CR LF, as every
    // line of a report ends).
    void AppendRow(std::string& html, const std::string_view* cells) const;
    // For rows made in place, each cell plain (PlainHtml) and no wider than its column, as
    // AppendRow would make them: a row's bytes with its line end, where column `column`'s cell
    // begins in it and its width.
    std::size_t RowBytes() const { return Characters() + 1; }
    std::size_t CellAt(std::size_t column) const;
    std::size_t Width(std::size_t column) const { return widths_[column]; }

    // The characters of a UTF-8 text.
    static std::size_t CharactersOf(std::string_view text);

private:
    void BeginPiece(std::string& html, std::string_view caption, const PagePiece& piece) const;
    void BeginBand(std::string& html) const;

    std::string name_;
    std::vector<TextColumn> columns_;
    std::vector<std::size_t> widths_;
};

}  // namespace reports
