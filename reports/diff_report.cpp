/*
 * Feeds two meter readings to MeterDiff block by block and lays its rows out as a paged HTML
 * report. For each source the calls run BeginSource, AddBlock for its blocks, then EndSource; the
 * source list and the diff are kept in step on the source's index. WriteAnswer comes after both
 * sources: it takes the rows, measures the columns and gathers the totals, plans the pages from
 * the sizes of the parts, and then renders each page piece from data that no longer changes.
 */
#include "reports/diff_report.h"

#include <algorithm>
#include <map>

#include "meters/meter_converter.h"
#include "reports/html_document.h"
#include "reports/html_text.h"
#include "reports/ranking_chart.h"
#include "reports/text_table.h"

namespace reports {

namespace {

constexpr const char* kTitle = "Разность показаний счётчиков";
constexpr std::size_t kRanges = 9;  // 0 and eight ranges of tenfold: a counter has 8 digits

}  // namespace

DiffReport::DiffReport(std::vector<std::string> sources, const RecordChoice& choice)
    : record_choice_(choice), choice_(choice), sources_(std::move(sources), meters::kBlockSize) {}

std::size_t DiffReport::BlockSize() const {
    return meters::kBlockSize;
}

void DiffReport::BeginSource(std::size_t index) {
    sources_.Begin(index);
    diff_.BeginSource(index);
}

// Blanks the entries not chosen in the caller's own buffer before diff_ reads it, so the
// comparison never meets them. The order matters: diff_.AddBlock has to come last.
void DiffReport::AddBlock(std::uint8_t* block) {
    RecordMark marks[kMaxRecordsPerBlock];
    choice_.Mark(block, marks);
    std::uint64_t records = 0;
    for (std::size_t k = 0; k < static_cast<std::size_t>(meters::kEntriesPerBlock); ++k) {
        if (marks[k] == RecordMark::kBlank) continue;
        // Counted before the choice is looked at, so the source table tells how many entries a
        // reading holds, chosen or not; not_chosen_ counts the others over both sources.
        ++records;
        if (marks[k] == RecordMark::kNotChosen) {
            choice_.Blank(block, k);
            ++not_chosen_;
        }
    }
    sources_.AddBlock(records);
    diff_.AddBlock(block);
}

void DiffReport::EndSource(std::size_t index, std::uint64_t bytes_after_last_block) {
    sources_.End(index, bytes_after_last_block);
}

std::vector<Bar> DiffReport::Spread(const std::vector<answers::DiffRow>& rows) {
    // Labelled short enough to stand under their bars: "1–9 тыс." for 1000–9999.
    static const char* const kLabels[kRanges] = {
        "0",          "1–9",          "10–99",   "100–999",  "1–9 тыс.",
        "10–99 тыс.", "100–999 тыс.", "1–9 млн", "10–99 млн"};
    std::vector<Bar> bars;
    std::uint64_t from = 1;
    bars.push_back({"0", kLabels[0], 0});
    // The keys are the lower ends 1, 10, 100 and so on up to 10000000.
    for (std::size_t r = 1; r < kRanges; ++r, from *= 10) {
        bars.push_back({std::to_string(from), kLabels[r], 0});
    }
    for (const answers::DiffRow& row : rows) {
        // A row without a difference falls into no bar, so the bars can add up to less than the
        // number of rows.
        if (!row.difference) continue;
        std::size_t range = 0;
        // Each division takes off one digit, so the range is the number of digits: 4500 takes four
        // steps and lands in "1–9 тыс.", and 0 takes none. The second condition holds anything
        // longer than eight digits in the last bar.
        for (std::uint64_t d = *row.difference; d > 0 && range + 1 < kRanges; d /= 10) ++range;
        ++bars[range].value;
    }
    return bars;
}

// Sorts pointers rather than rows, which leaves the rows in their order for the tables; the bars
// copy what they need before the pointers go.
std::vector<Bar> DiffReport::Largest(const std::vector<answers::DiffRow>& rows) {
    std::vector<const answers::DiffRow*> largest;
    for (const answers::DiffRow& row : rows) {
        if (row.difference) largest.push_back(&row);
    }
    // With fewer rows than the chart can hold, the middle iterator of the sort must stop at the
    // end of the vector.
    const std::size_t count = std::min<std::size_t>(largest.size(), RankingChart::kMostRows);
    std::partial_sort(largest.begin(), largest.begin() + static_cast<std::ptrdiff_t>(count),
                      largest.end(), [](const answers::DiffRow* a, const answers::DiffRow* b) {
                          // partial_sort is not stable, so equal differences need the number to
                          // settle which rows make the chart and in what order.
                          if (*a->difference != *b->difference) {
                              return *a->difference > *b->difference;
                          }
                          return a->number < b->number;
                      });
    std::vector<Bar> bars;
    for (std::size_t i = 0; i < count; ++i) {
        bars.push_back({largest[i]->number, largest[i]->number, *largest[i]->difference});
    }
    return bars;
}

void DiffReport::WriteAnswer(LineWriter& out, OutputShape) {
    const std::vector<answers::DiffRow>& rows = diff_.Rows();
    TextTable table("diff", {{"Номер", false},
                             {"Было", false},
                             {"Стало", false},
                             {"Разность", true},
                             {"Отметка", false}});
    // Indexes into rows, so that the table of noted rows can print through the same row_line as
    // the full table.
    std::vector<std::size_t> noted;
    std::uint64_t sum = 0;
    std::map<std::string, std::uint64_t> notes;
    // One pass over all the rows comes before any output, because the column widths go into the
    // styles that Begin writes at the head of the document.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const answers::DiffRow& row = rows[i];
        table.Widen(0, TextTable::CharactersOf(row.number));
        table.Widen(1, TextTable::CharactersOf(row.old_counter));
        table.Widen(2, TextTable::CharactersOf(row.new_counter));
        if (row.difference) table.Widen(3, std::to_string(*row.difference).size());
        table.Widen(4, row.Note().size());
        sum += row.difference.value_or(0);
        // The map is keyed by the note's text, not by its pointer, so equal notes from different
        // places count together.
        for (const char* note : row.notes) ++notes[note];
        if (!row.notes.empty()) noted.push_back(i);
    }
    const TextTable source_table = sources_.Table("Записей");
    std::vector<Fact> facts;
    if (sources_.Size() >= 2) {
        facts.push_back({"Старые показания (OLD)", sources_.Name(0)});
        facts.push_back({"Новые показания (NEW)", sources_.Name(1)});
    }
    facts.push_back({"Номеров сравнено", std::to_string(rows.size())});
    facts.push_back({"Сумма разностей", std::to_string(sum)});
    // A fixed list rather than the map's own order. Looking up a note that never occurred adds it
    // with 0, so each of the five gets its line.
    for (const char* note : {answers::kNoteWrapped, answers::kNoteNew, answers::kNoteGone,
                             answers::kNoteNotANumber, answers::kNoteRepeated}) {
        facts.push_back({std::string("Отметка «") + note + "»", std::to_string(notes[note])});
    }
    if (record_choice_.HasNumbers())
        facts.push_back({"Выбраны номера", record_choice_.NumbersText()});
    if (record_choice_.Any()) facts.push_back({"Записей не выбрано", std::to_string(not_chosen_)});

    const BarChart spread("difference-spread", "Разности по величине", "номеров", Spread(rows));
    const RankingChart largest("largest-differences", "20 наибольших разностей", "единиц",
                               Largest(rows));
    // The place of a part in this list is the piece.part that the switch below tests: 0 is the
    // source table, 5 (the default case) all rows. Adding or moving a part means changing both.
    const std::vector<FlowPart> parts = {
        sources_.Part(source_table), FactsPart(facts.size()), spread.Part(), largest.Part(),
        table.Part(noted.size()),    table.Part(rows.size())};
    const auto row_line = [&](const answers::DiffRow& row, std::string& text) {
        // The cells below are views, so the texts made here must be named variables that live
        // until AppendRow returns.
        const std::string difference = row.difference ? std::to_string(*row.difference) : "";
        const std::string note = row.Note();
        const std::string_view cells[5] = {row.number, row.old_counter, row.new_counter, difference,
                                           note};
        table.AppendRow(text, cells);
    };
    HtmlDocument document(out, kTitle,
                          sources_.Size() >= 2 ? sources_.Name(0) + " → " + sources_.Name(1) : "");
    document.Begin(source_table.Styles() + table.Styles());
    // The renderer runs on several threads at once. What it captures by reference is finished by
    // now and must stay unchanged until WritePages returns.
    document.WritePages(PlanPages(parts, kFlowHeight), [&](const PagePiece& piece,
                                                           std::string& html) {
        switch (piece.part) {
            case 0:
                source_table.AppendPiece(html, "Показания", piece,
                                         [&](std::size_t i, std::string& text) {
                                             sources_.AppendRow(source_table, i, text);
                                         });
                break;
            case 1:
                AppendFacts(html, "Итоги", facts);
                break;
            case 2:
                spread.Append(html);
                break;
            case 3:
                largest.Append(html);
                break;
            case 4:
                table.AppendPiece(
                    html, "Строки с отметкой: проверить", piece,
                    [&](std::size_t i, std::string& text) { row_line(rows[noted[i]], text); });
                break;
            default:
                table.AppendPiece(html, "Все строки", piece, [&](std::size_t i, std::string& text) {
                    row_line(rows[i], text);
                });
        }
    });
    document.End();
}

std::string DiffReport::SummaryLine() const {
    std::string line = diff_.SummaryLine();
    // Added only when a choice was made, so a run without one keeps MeterDiff's own line.
    if (record_choice_.Any())
        line += "; " + std::to_string(not_chosen_) + " meter entries not chosen";
    return line;
}

}  // namespace reports
