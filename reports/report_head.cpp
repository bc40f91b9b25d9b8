/*
 * Keeps the counts of each source and writes the tables at a report's head. Begin chooses the
 * source that the following AddBlock calls count for, End records the bytes left over, and Add
 * merges a twin's counts. For output, Table measures the column widths first, and Part and
 * AppendRow then work with that same table.
 */
#include "reports/report_head.h"

#include "reports/html_document.h"
#include "reports/html_text.h"

namespace reports {

namespace {

constexpr double kFactHeight = 5.5;

}  // namespace

SourceList::SourceList(std::vector<std::string> names, std::size_t block_size)
    : block_size_(block_size) {
    for (std::string& name : names) sources_.push_back({std::move(name)});
}

void SourceList::Begin(std::size_t index) {
    current_ = index;
    // An index beyond the names given gets an entry named "?", as do any skipped before it, so
    // that AddBlock can index without a check.
    if (current_ >= sources_.size()) sources_.resize(current_ + 1, {"?"});
}

void SourceList::AddBlock(std::uint64_t records) {
    ++sources_[current_].blocks;
    sources_[current_].records += records;
}

void SourceList::End(std::size_t index, std::uint64_t bytes_after_last_block) {
    if (index < sources_.size()) sources_[index].bytes_after_last_block = bytes_after_last_block;
}

// Sources are matched by index. Only blocks and records are summed; the bytes after the last block
// stay as End set them on this list.
void SourceList::Add(const SourceList& twin) {
    for (std::size_t i = 0; i < twin.sources_.size() && i < sources_.size(); ++i) {
        sources_[i].blocks += twin.sources_[i].blocks;
        sources_[i].records += twin.sources_[i].records;
    }
}

std::uint64_t SourceList::Bytes(std::size_t index) const {
    const Source& source = sources_[index];
    // With blocks of 1000 bytes, 3 blocks and 20 bytes after them make 3020.
    return source.blocks * block_size_ + source.bytes_after_last_block;
}

TextTable SourceList::Table(const std::string& records) const {
    TextTable table("sources",
                    {{"Источник", false}, {"Байт", true}, {"Блоков", true}, {records, true}});
    // Every row is measured before any is written, since AppendRow pads to the final widths.
    for (std::size_t i = 0; i < sources_.size(); ++i) {
        table.Widen(0, TextTable::CharactersOf(sources_[i].name));
        table.Widen(1, std::to_string(Bytes(i)).size());
        table.Widen(2, std::to_string(sources_[i].blocks).size());
        table.Widen(3, std::to_string(sources_[i].records).size());
    }
    return table;
}

FlowPart SourceList::Part(const TextTable& table) const {
    FlowPart part = table.Part(sources_.size());
    // Replaces the number of bands the table worked out from its width.
    part.bands = 1;
    return part;
}

void SourceList::AppendRow(const TextTable& table, std::size_t index, std::string& html) const {
    const Source& source = sources_[index];
    // These strings must outlive the call, because the cells are only views of them.
    const std::string bytes = std::to_string(Bytes(index));
    const std::string blocks = std::to_string(source.blocks);
    const std::string records = std::to_string(source.records);
    const std::string_view cells[4] = {source.name, bytes, blocks, records};
    table.AppendRow(html, cells);
}

FlowPart FactsPart(std::size_t facts) {
    FlowPart part;
    part.height = kCaptionHeight + kFactHeight * static_cast<double>(facts) + 3;
    return part;
}

void AppendFacts(std::string& html, const std::string& caption, const std::vector<Fact>& facts) {
    AppendCaption(html, caption);
    html.append("<table class=\"facts\">");
    for (const Fact& fact : facts) {
        html.append("<tr><th>");
        AppendHtml(html, fact.name);
        // HTML lets the end tags of cells be left out: the next cell or the row's end closes them.
        html.append("<td>");
        AppendHtml(html, fact.value);
        html.append("</tr>");
    }
    html.append("</table>\r\n");
}

}  // namespace reports
