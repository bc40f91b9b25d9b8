/*
 * Sets tables as preformatted monospaced text, with columns padded by blanks and rules drawn by
 * CSS backgrounds. Widths start at the headings and grow through Widen; the number of bands, the
 * styles and the padding all derive from them. All widening therefore comes before Part, Styles
 * and the first row. BeginPiece and BeginBand leave their elements open for the rows that follow.
 */
#include "reports/text_table.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "reports/html_document.h"
#include "reports/html_text.h"

namespace reports {

namespace {

// The gap between bands (mm).
constexpr double kBandGap = 6;

}  // namespace

TextTable::TextTable(std::string name, std::vector<TextColumn> columns)
    : name_(std::move(name)), columns_(std::move(columns)) {
    for (const TextColumn& column : columns_) widths_.push_back(CharactersOf(column.heading));
}

std::size_t TextTable::CharactersOf(std::string_view text) {
    // Counts the bytes that are not UTF-8 continuation bytes, which gives one for each character:
    // "Тариф" is 10 bytes but 5 characters.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

void TextTable::Widen(std::size_t column, std::size_t characters) {
    widths_[column] = std::max(widths_[column], characters);
}

std::size_t TextTable::Characters() const {
    std::size_t characters = 0;
    // Each column brings the blank after it: widths 5 and 8 give 6 + 9, and the one at the start
    // makes 16.
    for (const std::size_t width : widths_) characters += width + 1;
    return characters + 1;  // a blank at each end
}

std::size_t TextTable::Bands() const {
    // In tenths of a micrometre, whole numbers, so that every build plans the same bands: the
    // table's characters and its 1 mm of borders and padding, and the gap after each band.
    constexpr std::uint64_t kCharacter = 16933;  // 8 pt × 0.6 = 1.6933 mm
    constexpr std::uint64_t kBorders = 10000;
    constexpr std::uint64_t kGap = static_cast<std::uint64_t>(kBandGap) * 10000;
    constexpr std::uint64_t kWidth = static_cast<std::uint64_t>(kFlowWidth) * 10000;
    const std::uint64_t band = static_cast<std::uint64_t>(Characters()) * kCharacter + kBorders;
    // The last band has no gap after it, so one gap is added to the width before dividing. A band
    // of 16 characters is 280928; on a width of 100 mm that is 1060000 / 340928, so 3 bands. A
    // table too wide for the page still gets one.
    return std::max<std::size_t>(1, static_cast<std::size_t>((kWidth + kGap) / (band + kGap)));
}

FlowPart TextTable::Part(std::size_t rows) const {
    FlowPart part;
    part.table = true;
    part.heading = kTableHeading;
    part.row = kRowHeight;
    part.rows = rows;
    part.bands = Bands();
    return part;
}

std::string TextTable::Styles() const {
    // A rule in the middle of the blank before each column but the first.
    std::string rules;
    // Counts as CellAt does: with widths 5 and 8 the second column begins at 7, and the rule
    // stands half a character before it, at 6.5.
    std::size_t at = 1;
    for (std::size_t c = 0; c + 1 < widths_.size(); ++c) {
        at += widths_[c] + 1;
        char rule[96];
        std::snprintf(rule, sizeof rule,
                      "%slinear-gradient(#999,#999) no-repeat calc(%zuch - 0.5ch) 0/.2mm 100%%",
                      rules.empty() ? "" : ",", at);
        rules += rule;
    }
    std::string styles =
        ".tt." + name_ + "{width:calc(" + std::to_string(Characters()) + "ch + .4mm)}";
    if (!rules.empty()) {
        styles += ".tt." + name_ + " .th{background:" + rules + ",#e4e4e4}";
        styles += ".tt." + name_ + " pre{background:" + rules +
                  ",repeating-linear-gradient(#fff 0 3.8mm,#e6e6e6 3.8mm 4mm)}";
    }
    return styles;
}

void TextTable::BeginPiece(std::string& html, std::string_view caption,
                           const PagePiece& piece) const {
    AppendCaption(
        html, piece.first == 0 ? std::string(caption) : std::string(caption) + " (продолжение)");
    html.append("<div class=\"bands\">");
}

void TextTable::BeginBand(std::string& html) const {
    html.append("<div class=\"tt ");
    html.append(name_);
    html.append("\"><div class=\"th\">");
    std::vector<std::string_view> headings;
    for (const TextColumn& column : columns_) headings.push_back(column.heading);
    std::string line;
    // The headings go through AppendRow like any row, so they are padded and aligned as the cells
    // below them.
    AppendRow(line, headings.data());
    line.resize(line.size() - 2);  // the heading's line end
    html.append(line);
    html.append("</div><pre>");
}

// `cells` must point to as many views as there are columns. Widths 5 and 8 give a blank, "15.03",
// a blank, "14:07:39" and the line end.
void TextTable::AppendRow(std::string& html, const std::string_view* cells) const {
    html.push_back(' ');
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        std::size_t length = 0;
        for (const char b : cells[c]) length += (static_cast<unsigned char>(b) & 0xC0) != 0x80;
        // The length is taken before escaping, so an ampersand counts as the one character the
        // reader sees. A cell wider than its column gets no padding, where a plain subtraction
        // would wrap round to a huge number.
        const std::size_t pad = widths_[c] > length ? widths_[c] - length : 0;
        if (columns_[c].right) html.append(pad, ' ');
        AppendHtml(html, cells[c]);
        if (!columns_[c].right) html.append(pad, ' ');
        html.push_back(' ');
    }
    // The blank after the last cell becomes the first half of the line end.
    html.back() = '\r';
    html.push_back('\n');
}

// The position, in characters from the start of a row, at which a column begins, past the leading
// blank: 1 and 7 for widths 5 and 8.
std::size_t TextTable::CellAt(std::size_t column) const {
    std::size_t at = 1;
    for (std::size_t c = 0; c < column; ++c) at += widths_[c] + 1;
    return at;
}

}  // namespace reports
