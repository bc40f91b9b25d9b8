/*
 * Builds a printable HTML report of call totals from blocks of call records and lets two readers
 * share the work. Each block goes through the record choice first, then into the spread, the
 * source list and the sums, so all three see the same records. A twin keeps its own spread, source
 * list and count of records not chosen, and AddTwin joins them to the first report after both have
 * finished. WriteAnswer comes last: it passes once over all rows to find totals, column widths and
 * the top rows, then fetches the rows again piece by piece as pages are written.
 */
#include "reports/totals_report.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <utility>

#include "answers/on_threads.h"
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
    // A moment is four digits of day, a space and six of time, 11 characters in all; a text of
    // another length, an empty one included, is returned as it came. The cut at 5 skips the space.
    if (moment.size() != 11) return moment;
    return DayText(moment.substr(0, 4)) + " " + TimeText(moment.substr(5));
}

}  // namespace

TotalsReport::TotalsReport(std::vector<std::string> sources, const RecordChoice& choice)
    : TotalsReport(std::move(sources), choice, std::make_unique<answers::CallTotals>()) {}

// names_ is declared before sources_, so it is initialised first and copies the names before they
// are moved away. Twin needs that copy to build another report.
TotalsReport::TotalsReport(std::vector<std::string> sources, const RecordChoice& choice,
                           std::unique_ptr<answers::CallTotals> totals)
    : names_(sources),
      record_choice_(choice),
      choice_(choice),
      totals_(std::move(totals)),
      spread_(choice),
      sources_(std::move(sources), calls::kBlockSize) {}

// ReadIntoAnswer steps through its chunks by this size, so it has to agree with the block size
// given to sources_ in the constructor.
std::size_t TotalsReport::BlockSize() const {
    return calls::kBlockSize;
}

// Called on the twin as well as on the report, since blocks of one source may go to either and
// each must count them under the right index.
void TotalsReport::BeginSource(std::size_t index) {
    sources_.Begin(index);
    totals_->BeginSource(index);
}

// Changes the caller's block: records not chosen are blanked in place. This has to come before the
// spread and the sums read the block, or they would count those records too.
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
    // The difference of the two counts is what this block alone lost. With 5 calls counted and
    // not_chosen_ gone from 100 to 103, the source gets 5 + 3 = 8 records.
    sources_.AddBlock(calls + not_chosen_ - not_chosen_before);
    totals_->AddBlock(block);
}

// The reading calls this on the report and not on its twin, so the bytes left after the last block
// are entered once for each source.
void TotalsReport::EndSource(std::size_t index, std::uint64_t bytes_after_last_block) {
    sources_.End(index, bytes_after_last_block);
}

std::unique_ptr<BlockAnswer> TotalsReport::Twin() const {
    // The twin adds into the same table of sums, as the answer's own twin does: nothing to
    // merge when it comes back.
    std::unique_ptr<answers::CallTotals> totals(
        static_cast<answers::CallTotals*>(totals_->Twin().release()));
    // The constructor taking the sums is private, which std::make_unique cannot reach. The twin
    // starts with an empty spread and source list and not_chosen_ at 0, so AddTwin can add its
    // figures without counting anything twice.
    return std::unique_ptr<BlockAnswer>(
        new TotalsReport(names_, record_choice_, std::move(totals)));
}

// Runs on the report and on its twin side by side, before AddTwin joins them.
void TotalsReport::Finish() {
    totals_->Finish();
}

void TotalsReport::AddTwin(std::unique_ptr<BlockAnswer> twin) {
    // Unchecked cast: the twin must be one that this class's Twin made. Its sums are moved out at
    // the end, and what is left of it is destroyed on return.
    auto* report = static_cast<TotalsReport*>(twin.get());
    spread_.Add(report->spread_);
    sources_.Add(report->sources_);
    not_chosen_ += report->not_chosen_;
    totals_->AddTwin(std::move(report->totals_));
}

// Sorts pointers, so the caller's rows stay in their order and are not copied. Only the first
// `count` places are put in order; fewer rows than kMostRows give fewer bars, and no rows give
// none.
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

namespace {

// What the head, the ranking and the table's widths take from every row: the sums, the widest
// figures and the places of the rows with the most pulses, a heap with the last of them first
// (the rows of these places among them are MostPulses of all the rows).
struct RowsOverview {
    answers::TotalsTable::Sums total{0, 0, 0};
    answers::TotalsTable::Sums most{0, 0, 0};
    std::vector<std::pair<std::uint64_t, std::size_t>> most_pulses;  // pulses and place
};

// Whether (pulses, place) `a` comes before `b` among the most pulses: the places are in the
// order of the A-numbers.
bool MorePulses(const std::pair<std::uint64_t, std::size_t>& a,
                const std::pair<std::uint64_t, std::size_t>& b) {
    if (a.first != b.first) return a.first > b.first;
    return a.second < b.second;
}

// Adds the rows at places from `first` up to but not including `last`. Each caller passes its own
// `overview`, so several stretches can run at once without a lock.
void Overview(const answers::CallTotals& totals, std::size_t first, std::size_t last,
              RowsOverview& overview) {
    std::vector<std::pair<std::uint64_t, std::size_t>>& most = overview.most_pulses;
    totals.VisitSums(first, last, [&](std::size_t place, const answers::TotalsTable::Sums& sums) {
        overview.total.calls += sums.calls;
        overview.total.seconds += sums.seconds;
        overview.total.pulses += sums.pulses;
        overview.most.calls = std::max(overview.most.calls, sums.calls);
        overview.most.seconds = std::max(overview.most.seconds, sums.seconds);
        overview.most.pulses = std::max(overview.most.pulses, sums.pulses);
        const std::pair<std::uint64_t, std::size_t> entry(sums.pulses, place);
        if (most.size() < RankingChart::kMostRows) {
            most.push_back(entry);
            // With MorePulses as the heap's order, the front is the weakest row kept, the one to
            // beat.
            std::push_heap(most.begin(), most.end(), MorePulses);
        } else if (MorePulses(entry, most.front())) {
            std::pop_heap(most.begin(), most.end(), MorePulses);
            most.back() = entry;
            std::push_heap(most.begin(), most.end(), MorePulses);
        }
    });
}

// The rows of the table of every A-number, as TextTable::AppendRow makes them of their cells:
// made in place, a line of blanks with the A-number copied in and each figure written into it
// from the right, where the A-number needs no escaping (the figures never do).
class TotalsRowMaker {
public:
    // The cell positions are taken once, here, so every Widen must be done before. The table is
    // kept by reference and must outlive the maker. ends_[0] stays unused, as the A-number is
    // placed from its left edge.
    explicit TotalsRowMaker(const TextTable& table)
        : table_(table), bytes_(table.RowBytes()), a_number_at_(table.CellAt(0)) {
        for (std::size_t c = 1; c < ends_.size(); ++c) ends_[c] = table.CellAt(c) + table.Width(c);
    }

    void Append(const answers::TotalsRow& row, std::string& html) const {
        // An A-number wider than its column would run over the next cells, and one that needs
        // escaping would change length; both take the slower way.
        if (row.a_number.size() > table_.Width(0) || !PlainHtml(row.a_number)) {
            AppendCells(row, html);
            return;
        }
        const std::size_t at = html.size();
        html.append(bytes_, ' ');
        // The pointer is taken after the append, which may move the string's storage; nothing
        // below lets it grow again.
        char* const line = html.data() + at;
        std::memcpy(line + a_number_at_, row.a_number.data(), row.a_number.size());
        // The figures are written without a check of their room. They fit because WriteAnswer
        // widened each column to the largest value in it.
        Digits(line + ends_[1], row.calls);
        Digits(line + ends_[2], row.seconds);
        char* const clock = line + ends_[3];
        const unsigned minutes = static_cast<unsigned>(row.seconds / 60 % 60);
        const unsigned rest = static_cast<unsigned>(row.seconds % 60);
        const char two[6] = {
            ':', static_cast<char>('0' + minutes / 10), static_cast<char>('0' + minutes % 10),
            ':', static_cast<char>('0' + rest / 10),    static_cast<char>('0' + rest % 10)};
        // The last six characters are the minutes and seconds, and the hours go before them with
        // as many digits as they need. 3725 seconds give ":02:05", then 3725 / 3600 = 1, so
        // "1:02:05".
        std::memcpy(clock - 6, two, sizeof two);
        Digits(clock - 6, row.seconds / 3600);
        Digits(line + ends_[4], row.pulses);
        line[bytes_ - 2] = '\r';
        line[bytes_ - 1] = '\n';
    }

private:
    // The decimal digits of `n`, the last just before `end`.
    static void Digits(char* end, std::uint64_t n) {
        // The test comes after the first digit, so that 0 is written as "0" and not left blank.
        do {
            *--end = static_cast<char>('0' + n % 10);
            n /= 10;
        } while (n != 0);
    }

    // The row through the table's own escaping.
    void AppendCells(const answers::TotalsRow& row, std::string& html) const {
        char numbers[3][24];
        std::string_view cells[5];
        cells[0] = row.a_number;
        const std::uint64_t values[3] = {row.calls, row.seconds, row.pulses};
        for (std::size_t v = 0; v < 3; ++v) {
            // The time stands at cell 3, between the seconds and the pulses, so values 0, 1 and 2
            // go to cells 1, 2 and 4. The views point into the local buffers, which last until
            // AppendRow has returned.
            cells[v == 2 ? 4 : v + 1] = std::string_view(
                numbers[v],
                static_cast<std::size_t>(std::to_chars(numbers[v], numbers[v] + 24, values[v]).ptr -
                                         numbers[v]));
        }
        char time[32];
        cells[3] = std::string_view(time, WriteClockText(row.seconds, time));
        table_.AppendRow(html, cells);
    }

    const TextTable& table_;
    const std::size_t bytes_;
    const std::size_t a_number_at_;
    std::array<std::size_t, 5> ends_{};  // where each figure's cell ends
};

}  // namespace

// To be called after Finish and AddTwin, when the sums, the spread and the source list are whole.
// The widths must be known before the first row is written, hence the separate pass over all rows.
void TotalsReport::WriteAnswer(LineWriter& out, OutputShape) {
    // The rows are read out of the answer where they are needed, a stretch at a time, on
    // several threads: first for the figures over all of them, then page by page.
    const std::size_t count = totals_->RowCount();
    const std::size_t stretches = answers::PartsFor(count, kOverviewStretch);
    std::vector<RowsOverview> overviews(stretches);
    answers::OnThreads(stretches, [&](std::size_t part) {
        // The end of one stretch is computed as the start of the next, so no row is missed or
        // taken twice. 10 rows in 3 stretches go as 0 to 3, 3 to 6 and 6 to 10.
        Overview(*totals_, part * count / stretches, (part + 1) * count / stretches,
                 overviews[part]);
    });
    RowsOverview all;
    std::vector<answers::TotalsRow> most_pulses, row;
    for (RowsOverview& overview : overviews) {
        all.total.calls += overview.total.calls;
        all.total.seconds += overview.total.seconds;
        all.total.pulses += overview.total.pulses;
        all.most.calls = std::max(all.most.calls, overview.most.calls);
        all.most.seconds = std::max(all.most.seconds, overview.most.seconds);
        all.most.pulses = std::max(all.most.pulses, overview.most.pulses);
        // A row among the top of the whole table is also among the top of its own stretch, so
        // these candidates are enough. MostPulses picks the final ones from them, and only their
        // rows are fetched.
        for (const auto& [pulses, place] : overview.most_pulses) {
            totals_->RowsAt(place, place + 1, row);
            most_pulses.push_back(row.front());
        }
    }
    const std::uint64_t calls = all.total.calls, seconds = all.total.seconds,
                        pulses = all.total.pulses;
    TextTable table("totals", {{"Номер А", false},
                               {"Звонков", true},
                               {"Секунд", true},
                               {"Время", true},
                               {"Импульсов", true}});
    // A-numbers are not measured: a longer one is left to AppendCells. The other columns need only
    // their largest value, since no smaller one has more characters.
    table.Widen(0, 8);
    table.Widen(1, std::to_string(all.most.calls).size());
    table.Widen(2, std::to_string(all.most.seconds).size());
    table.Widen(3, ClockText(all.most.seconds).size());
    table.Widen(4, std::to_string(all.most.pulses).size());
    const TextTable source_table = sources_.Table("Звонков");

    std::vector<Fact> facts;
    const std::string first = spread_.First(), last = spread_.Last();
    facts.push_back({"Период", first.empty() ? "нет звонков с датой и временем"
                                             : MomentText(first) + " — " + MomentText(last)});
    facts.push_back({"Звонков", std::to_string(calls)});
    facts.push_back({"Секунд", std::to_string(seconds) + " (" + ClockText(seconds) + ")"});
    facts.push_back({"Импульсов", std::to_string(pulses)});
    facts.push_back({"Номеров А", std::to_string(count)});
    facts.push_back({"Записей вне сумм", std::to_string(totals_->RecordsLeftOut())});
    if (record_choice_.HasNumbers())
        facts.push_back({"Выбраны номера А", record_choice_.NumbersText()});
    if (record_choice_.HasDates()) facts.push_back({"Выбраны дни", record_choice_.DatesText()});
    if (record_choice_.Any()) facts.push_back({"Записей не выбрано", std::to_string(not_chosen_)});
    // Shown only when some call lacks a date or a time.
    if (spread_.WithoutDay() + spread_.WithoutTime() > 0) {
        facts.push_back(
            {"Звонков без даты / без времени",
             std::to_string(spread_.WithoutDay()) + " / " + std::to_string(spread_.WithoutTime())});
    }

    const BarChart days("calls-per-day", "Звонки по дням", "звонков", spread_.Days());
    const BarChart hours("calls-per-hour", "Звонки по часам суток", "звонков", spread_.Hours());
    const RankingChart most("most-pulses", "20 номеров А с наибольшим числом импульсов",
                            "импульсов", MostPulses(most_pulses));
    const BarChart durations("durations", "Длительность звонков", "звонков", spread_.Durations());
    // The order here is what the switch below goes by: piece.part is the index in this list, so a
    // part added or moved needs its case changed too. The facts must all be in by now, as their
    // number sets the size of their part.
    const std::vector<FlowPart> parts = {sources_.Part(source_table),
                                         FactsPart(facts.size()),
                                         days.Part(),
                                         hours.Part(),
                                         most.Part(),
                                         durations.Part(),
                                         table.Part(count)};
    const TotalsRowMaker row_maker(table);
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
                default: {
                    std::vector<answers::TotalsRow> rows;
                    // Only this piece's rows are held, so memory does not grow with the whole
                    // table.
                    totals_->RowsAt(piece.first, piece.first + piece.count, rows);
                    table.AppendPiece(html, "Все номера А", piece,
                                      [&](std::size_t i, std::string& text) {
                                          // The index counts from the start of the table, while
                                          // `rows` starts at the piece: with piece.first at 500,
                                          // row 503 is rows[3].
                                          row_maker.Append(rows[i - piece.first], text);
                                      });
                }
            }
        });
    document.End();
}

// After AddTwin the number covers the twin's records too; before it, only those this report read
// itself.
std::string TotalsReport::SummaryLine() const {
    std::string line = totals_->SummaryLine();
    if (record_choice_.Any())
        line += "; " + std::to_string(not_chosen_) + " call records not chosen";
    return line;
}

}  // namespace reports
