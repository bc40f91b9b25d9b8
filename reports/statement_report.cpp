/*
 * Collects a subscriber's calls block by block and writes them as an HTML page. Each event goes to
 * two members: CallStatement, which gathers the calls and totals, and SourceList, which counts
 * what each source held. A twin carries the same number, names and dates with counts of its own,
 * and AddTwin merges both members back. WriteAnswer then measures the tables, plans the pages and
 * writes them piece by piece.
 */
#include "reports/statement_report.h"

#include "calls/call_converter.h"
#include "reports/html_document.h"
#include "reports/html_text.h"
#include "reports/text_table.h"

namespace reports {

namespace {

// "15.03 14:07:39" of a call.
std::string MomentText(const answers::StatementCall& call) {
    return DayText(call.date) + " " + TimeText(call.time);
}

}  // namespace

// Members are initialised in the order they are declared, so names_ copies the sources before
// sources_ moves them away. The number is moved into the statement, which is why later code asks
// statement_ for it.
StatementReport::StatementReport(std::string number, std::vector<std::string> sources,
                                 const RecordChoice& dates)
    : names_(sources),
      dates_(dates),
      statement_(std::make_unique<answers::CallStatement>(std::move(number), dates)),
      sources_(std::move(sources), calls::kBlockSize) {}

std::size_t StatementReport::BlockSize() const {
    return calls::kBlockSize;
}

// BeginSource has to come before the source's blocks: SourceList adds to whichever source was
// begun last.
void StatementReport::BeginSource(std::size_t index) {
    sources_.Begin(index);
    statement_->BeginSource(index);
}

void StatementReport::AddBlock(std::uint8_t* block) {
    // The source's records: those the statement counted in the block, of every number.
    const std::uint64_t before = statement_->CallRecords();
    statement_->AddBlock(block);
    sources_.AddBlock(statement_->CallRecords() - before);
}

void StatementReport::EndSource(std::size_t index, std::uint64_t bytes_after_last_block) {
    sources_.End(index, bytes_after_last_block);
}

std::unique_ptr<BlockAnswer> StatementReport::Twin() const {
    // names_ is kept for this call, since sources_ took over the constructor's own list. The new
    // report starts with zero counts, so merging it counts no block twice.
    return std::make_unique<StatementReport>(statement_->Number(), names_, dates_);
}

void StatementReport::Finish() {
    statement_->Finish();
}

void StatementReport::AddTwin(std::unique_ptr<BlockAnswer> twin) {
    // The cast is unchecked: the twin must be a StatementReport, such as Twin makes. Its statement
    // is moved out, and what remains of it is destroyed on return.
    auto& other = static_cast<StatementReport&>(*twin);
    sources_.Add(other.sources_);
    statement_->AddTwin(std::move(other.statement_));
}

void StatementReport::WriteAnswer(LineWriter& out, OutputShape) {
    const std::vector<answers::StatementCall>& calls = statement_->Calls();
    TextTable table("calls", {{"Дата", false},
                              {"Время", false},
                              {"Номер Б", false},
                              {"Длительность", true},
                              {"Импульсов", true},
                              {"Тариф", false}});
    // Room for "15.03" and "14:07:39" even when there are no calls to measure.
    table.Widen(0, 5);
    table.Widen(1, 8);
    for (const answers::StatementCall& call : calls) {
        // Measures the same texts that the rows below will show, formatted and not as raw cells:
        // "000125" is 6 characters, but "00:01:25" takes 8.
        table.Widen(0, TextTable::CharactersOf(DayText(call.date)));
        table.Widen(1, TextTable::CharactersOf(TimeText(call.time)));
        table.Widen(2, TextTable::CharactersOf(call.b_number));
        table.Widen(3, TextTable::CharactersOf(TimeText(call.duration)));
        table.Widen(4, TextTable::CharactersOf(call.pulses));
        table.Widen(5, TextTable::CharactersOf(call.tariff));
    }
    const TextTable source_table = sources_.Table("Звонков");
    std::vector<Fact> facts;
    facts.push_back({"Номер А", statement_->Number()});
    // front and back may not be called on an empty list, hence the test, made again for the
    // document's heading. The first and last calls give the period because the calls are in order
    // of date and time.
    facts.push_back({"Период", calls.empty()
                                   ? "нет звонков"
                                   : MomentText(calls.front()) + " — " + MomentText(calls.back())});
    if (dates_.HasDates()) facts.push_back({"Выбраны дни", dates_.DatesText()});
    facts.push_back({"Звонков", std::to_string(calls.size())});
    // The total is given twice, as plain seconds and as a clock: 4000 seconds read "4000 с
    // (1:06:40)".
    facts.push_back({"Длительность", std::to_string(statement_->Seconds()) + " с (" +
                                         ClockText(statement_->Seconds()) + ")"});
    facts.push_back({"Импульсов", std::to_string(statement_->Pulses())});
    facts.push_back({"Звонков вне сумм", std::to_string(statement_->LeftOut())});
    // A part's place in this list is the piece.part that the switch below tests, so the two must
    // change together. The list is built after the last fact is added, because the block's height
    // depends on their number.
    const std::vector<FlowPart> parts = {FactsPart(facts.size()), sources_.Part(source_table),
                                         table.Part(calls.size())};
    HtmlDocument document(
        out, "Выписка звонков номера " + statement_->Number(),
        calls.empty() ? "" : MomentText(calls.front()) + " — " + MomentText(calls.back()));
    // The styles hold the column widths, so they are taken only after every Widen call.
    document.Begin(source_table.Styles() + table.Styles());
    document.WritePages(
        PlanPages(parts, kFlowHeight), [&](const PagePiece& piece, std::string& html) {
            switch (piece.part) {
                case 0:
                    AppendFacts(html, "Итоги", facts);
                    break;
                case 1:
                    source_table.AppendPiece(html, "Источники", piece,
                                             [&](std::size_t i, std::string& text) {
                                                 sources_.AppendRow(source_table, i, text);
                                             });
                    break;
                default:
                    table.AppendPiece(html, "Звонки", piece, [&](std::size_t i, std::string& text) {
                        const answers::StatementCall& call = calls[i];
                        // Named strings keep the formatted texts alive while the cells view them;
                        // a view of a temporary would dangle by the time the row is written.
                        const std::string day = DayText(call.date);
                        const std::string time = TimeText(call.time);
                        const std::string duration = TimeText(call.duration);
                        const std::string_view cells[6] = {day,      time,        call.b_number,
                                                           duration, call.pulses, call.tariff};
                        table.AppendRow(text, cells);
                    });
            }
        });
    document.End();
}

std::string StatementReport::SummaryLine() const {
    return statement_->SummaryLine();
}

}  // namespace reports
