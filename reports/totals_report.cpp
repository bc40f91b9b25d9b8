#include "reports/totals_report.h"

#include <algorithm>
#include <charconv>

#include "calls/call_converter.h"
#include "reports/bar_chart.h"
#include "reports/html_document.h"
#include "reports/html_text.h"
#include "reports/ranking_chart.h"
#include "reports/text_table.h"

namespace reports {

namespace {

constexpr const char* kTitle = "Итоги звонков по номерам А";

// "15.03 14:07:39" of "0315 140739".
std::string MomentText(const std::string& moment) {
    if (moment.size() != 11) return moment;
    return DayText(moment.substr(0, 4)) + " " + TimeText(moment.substr(5));
}

}  // namespace

TotalsReport::TotalsReport(std::vector<std::string> sources, const RecordChoice& choice)
    : names_(sources),
      record_choice_(choice),
      choice_(choice),
      spread_(choice),
      sources_(std::move(sources), calls::kBlockSize) {}

std::size_t TotalsReport::BlockSize() const {
    return calls::kBlockSize;
}

void TotalsReport::BeginSource(std::size_t index) {
    sources_.Begin(index);
    totals_->BeginSource(index);
}

void TotalsReport::AddBlock(std::uint8_t* block) {
    const std::uint64_t not_chosen_before = not_chosen_;
    if (record_choice_.Any()) {
        RecordMark marks[kMaxRecordsPerBlock];
        choice_.Mark(block, marks);
        for (std::size_t n = 0; n < calls::kRecordsPerBlock; ++n) {
            if (marks[n] != RecordMark::kNotChosen) continue;
            choice_.Blank(block, n);
            ++not_chosen_;
        }
    }
    // The source's records: the calls counted and those not chosen (blanked as fillers now).
    const std::uint64_t calls = spread_.AddBlock(block);
    sources_.AddBlock(calls + not_chosen_ - not_chosen_before);
    totals_->AddBlock(block);
}

void TotalsReport::EndSource(std::size_t index, std::uint64_t bytes_after_last_block) {
    sources_.End(index, bytes_after_last_block);
}

std::unique_ptr<BlockAnswer> TotalsReport::Twin() const {
    return std::make_unique<TotalsReport>(names_, record_choice_);
}

void TotalsReport::Finish() {
    totals_->Finish();
}

void TotalsReport::AddTwin(std::unique_ptr<BlockAnswer> twin) {
    auto* report = static_cast<TotalsReport*>(twin.get());
    spread_.Add(report->spread_);
    sources_.Add(report->sources_);
    not_chosen_ += report->not_chosen_;
    totals_->AddTwin(std::move(report->totals_));
}

std::vector<Bar> TotalsReport::MostPulses(const std::vector<answers::TotalsRow>& rows) {
    std::vector<const answers::TotalsRow*> most;
    for (const answers::TotalsRow& row : rows) most.push_back(&row);
    const std::size_t count = std::min<std::size_t>(most.size(), RankingChart::kMostRows);
    std::partial_sort(most.begin(), most.begin() + static_cast<std::ptrdiff_t>(count), most.end(),
                      [](const answers::TotalsRow* a, const answers::TotalsRow* b) {
                          if (a->pulses != b->pulses) return a->pulses > b->pulses;
                          return a->a_number < b->a_number;
                      });
    std::vector<Bar> bars;
    for (std::size_t i = 0; i < count; ++i) {
        bars.push_back({most[i]->a_number, most[i]->a_number, most[i]->pulses});
    }
    return bars;
}

void TotalsReport::WriteAnswer(LineWriter& out, OutputShape) {
    const std::vector<answers::TotalsRow> rows = totals_->Rows();
    std::uint64_t calls = 0, seconds = 0, pulses = 0;
    TextTable table("totals", {{"Номер А", false},
                               {"Звонков", true},
                               {"Секунд", true},
                               {"Время", true},
                               {"Импульсов", true}});
    std::uint64_t most_calls = 0, most_seconds = 0, most_pulses = 0;
    for (const answers::TotalsRow& row : rows) {
        calls += row.calls;
        seconds += row.seconds;
        pulses += row.pulses;
        most_calls = std::max(most_calls, row.calls);
        most_seconds = std::max(most_seconds, row.seconds);
        most_pulses = std::max(most_pulses, row.pulses);
    }
    table.Widen(0, 8);
    table.Widen(1, std::to_string(most_calls).size());
    table.Widen(2, std::to_string(most_seconds).size());
    table.Widen(3, ClockText(most_seconds).size());
    table.Widen(4, std::to_string(most_pulses).size());
    const TextTable source_table = sources_.Table("Звонков");

    std::vector<Fact> facts;
    const std::string first = spread_.First(), last = spread_.Last();
    facts.push_back({"Период", first.empty() ? "нет звонков с датой и временем"
                                             : MomentText(first) + " — " + MomentText(last)});
    facts.push_back({"Звонков", std::to_string(calls)});
    facts.push_back({"Секунд", std::to_string(seconds) + " (" + ClockText(seconds) + ")"});
    facts.push_back({"Импульсов", std::to_string(pulses)});
    facts.push_back({"Номеров А", std::to_string(rows.size())});
    facts.push_back({"Записей вне сумм", std::to_string(totals_->RecordsLeftOut())});
    if (record_choice_.HasNumbers())
        facts.push_back({"Выбраны номера А", record_choice_.NumbersText()});
    if (record_choice_.HasDates()) facts.push_back({"Выбраны дни", record_choice_.DatesText()});
    if (record_choice_.Any()) facts.push_back({"Записей не выбрано", std::to_string(not_chosen_)});
    if (spread_.WithoutDay() + spread_.WithoutTime() > 0) {
        facts.push_back(
            {"Звонков без даты / без времени",
             std::to_string(spread_.WithoutDay()) + " / " + std::to_string(spread_.WithoutTime())});
    }

    const BarChart days("calls-per-day", "Звонки по дням", "звонков", spread_.Days());
    const BarChart hours("calls-per-hour", "Звонки по часам суток", "звонков", spread_.Hours());
    const RankingChart most("most-pulses", "20 номеров А с наибольшим числом импульсов",
                            "импульсов", MostPulses(rows));
    const BarChart durations("durations", "Длительность звонков", "звонков", spread_.Durations());
    const std::vector<FlowPart> parts = {sources_.Part(source_table),
                                         FactsPart(facts.size()),
                                         days.Part(),
                                         hours.Part(),
                                         most.Part(),
                                         durations.Part(),
                                         table.Part(rows.size())};
    HtmlDocument document(out, kTitle,
                          first.empty() ? "" : MomentText(first) + " — " + MomentText(last));
    document.Begin(source_table.Styles() + table.Styles());
    document.WritePages(
        PlanPages(parts, kFlowHeight), [&](const PagePiece& piece, std::string& html) {
            switch (piece.part) {
                case 0:
                    source_table.AppendPiece(html, "Источники", piece,
                                             [&](std::size_t i, std::string& text) {
                                                 sources_.AppendRow(source_table, i, text);
                                             });
                    break;
                case 1:
                    AppendFacts(html, "Итоги", facts);
                    break;
                case 2:
                    days.Append(html);
                    break;
                case 3:
                    hours.Append(html);
                    break;
                case 4:
                    most.Append(html);
                    break;
                case 5:
                    durations.Append(html);
                    break;
                default:
                    table.AppendPiece(
                        html, "Все номера А", piece, [&](std::size_t i, std::string& text) {
                            const answers::TotalsRow& row = rows[i];
                            char numbers[3][24];
                            std::string_view cells[5];
                            cells[0] = row.a_number;
                            const std::uint64_t values[3] = {row.calls, row.seconds, row.pulses};
                            for (std::size_t v = 0; v < 3; ++v) {
                                cells[v == 2 ? 4 : v + 1] = std::string_view(
                                    numbers[v],
                                    static_cast<std::size_t>(
                                        std::to_chars(numbers[v], numbers[v] + 24, values[v]).ptr -
                                        numbers[v]));
                            }
                            char time[32];
                            cells[3] = std::string_view(time, WriteClockText(row.seconds, time));
                            table.AppendRow(text, cells);
                        });
            }
        });
    document.End();
}

std::string TotalsReport::SummaryLine() const {
    std::string line = totals_->SummaryLine();
    if (record_choice_.Any())
        line += "; " + std::to_string(not_chosen_) + " call records not chosen";
    return line;
}

}  // namespace reports
