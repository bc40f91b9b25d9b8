/*
 * Gathers the calls that match one A-number, and a period of days if one is given, from raw record
 * blocks and lists them in order of time. AddBlock has choice_ mark the records of a block,
 * decodes a copy of each chosen one and stores its cells as text beside the values that go into
 * the sums. Finish must sort the calls before AddTwin merges two lists, and before the output
 * methods take the first and last call from the ends of calls_. The sums grow while blocks are
 * added, so the summaries only read them.
 */
#include "answers/call_statement.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <string_view>
#include <tuple>

#include "answers/answer_table.h"
#include "answers/call_totals.h"
#include "calls/call_converter.h"
#include "calls/digit_table.h"

namespace answers {

namespace {

// Where the cells of a decoded record begin, and their widths.
struct Cell {
    std::size_t at, length;
};
// Each cell begins where the one before it ends (12 + 15 = 27, 27 + 4 = 31 and so on), so a
// changed width moves the cells after it.
constexpr Cell kBNumber{12, 15};
constexpr Cell kDate{27, 4};
constexpr Cell kTime{31, 6};
constexpr Cell kDuration{37, 6};
constexpr Cell kPulses{43, 6};
constexpr Cell kTariff{49, 2};

std::string CellText(const std::uint8_t* decoded, Cell cell) {
    return std::string(reinterpret_cast<const char*>(decoded) + cell.at, cell.length);
}

// An empty text passes as 0. On failure `value` keeps the digits read so far, 12 for "12x456", so
// it counts only when the result is true.
bool DigitsValue(const std::string& text, std::uint64_t& value) {
    value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return true;
}

// Takes only the days from `dates`; numbers chosen there are dropped. The period's text is cut
// into four characters, one separator and the rest: 1225-0105 gives 1225 and 0105.
RecordChoice NumberAndDates(const std::string& number, const RecordChoice& dates) {
    RecordChoice choice;
    choice.AddNumber(number);
    if (dates.HasDates()) {
        const std::string period = dates.DatesText();
        choice.SetDates(std::string_view(period).substr(0, 4), std::string_view(period).substr(5));
    }
    return choice;
}

std::string Plural(std::uint64_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

// choice_ is built from the member number_, since the parameter has been moved from by then; this
// relies on number_ being declared before choice_.
CallStatement::CallStatement(std::string number, const RecordChoice& dates)
    : number_(std::move(number)), dates_(dates), choice_(NumberAndDates(number_, dates)) {}

std::size_t CallStatement::BlockSize() const {
    return calls::kBlockSize;
}

// AddBlock stamps source_ on the calls it stores, so this has to come before the blocks of a
// source, on a twin as well.
void CallStatement::BeginSource(std::size_t index) {
    ++sources_;
    source_ = index;
}

void CallStatement::AddBlock(std::uint8_t* block) {
    RecordMark marks[kMaxRecordsPerBlock];
    choice_.Mark(block, marks);
    for (std::size_t n = 0; n < calls::kRecordsPerBlock; ++n) {
        if (marks[n] == RecordMark::kBlank) continue;
        // Counted before the test for kChosen, so that records of other numbers are included.
        ++records_;
        if (marks[n] != RecordMark::kChosen) continue;
        std::uint8_t decoded[calls::kRecordSize];
        // DecodeCallRecord works in place, so it is given a copy and the decoding leaves the block
        // alone.
        std::memcpy(decoded, block + calls::kBlockHeader + n * calls::kRecordSize, sizeof decoded);
        calls::DecodeCallRecord(decoded);
        StatementCall call{CellText(decoded, kDate),    CellText(decoded, kTime),
                           CellText(decoded, kBNumber), CellText(decoded, kDuration),
                           CellText(decoded, kPulses),  CellText(decoded, kTariff)};
        std::uint64_t hhmmss = 0;
        // The tens of minutes and seconds are compared with '5' only after both cells proved to be
        // digits. 005959 passes, 006000 does not, and the hours may go up to 99.
        call.summed = DigitsValue(call.duration, hhmmss) &&
                      DigitsValue(call.pulses, call.pulse_count) && call.duration[2] <= '5' &&
                      call.duration[4] <= '5';
        if (call.summed) {
            // 010203 arrives as 10203: 1 hour, 102 % 100 = 2 minutes and 3 seconds make 3723.
            call.seconds = hhmmss / 10000 * 3600 + hhmmss / 100 % 100 * 60 + hhmmss % 100;
            seconds_ += call.seconds;
            pulses_ += call.pulse_count;
        } else {
            // DigitsValue may have left a number here, from good pulses beside a duration such as
            // 006000 or from the leading digits of a bad cell.
            call.pulse_count = 0;
            ++left_out_;
        }
        call.year = dates_.YearOf(call.date);
        call.source = source_;
        calls_.push_back(std::move(call));
    }
}

namespace {

// The cells have fixed widths, so digits compared as text are in the order of their numbers. The
// year goes first and puts 0102 after 1231 in a period across the year's end. Calls that tie here
// have the same six cells.
bool Before(const StatementCall& a, const StatementCall& b) {
    return std::tie(a.year, a.date, a.time, a.source, a.b_number, a.duration, a.pulses, a.tariff) <
           std::tie(b.year, b.date, b.time, b.source, b.b_number, b.duration, b.pulses, b.tariff);
}

}  // namespace

std::unique_ptr<BlockAnswer> CallStatement::Twin() const {
    return std::make_unique<CallStatement>(number_, dates_);
}

void CallStatement::Finish() {
    std::stable_sort(calls_.begin(), calls_.end(), Before);
}

// Both lists must have been sorted by Finish, as std::merge requires. The calls are moved out of
// the twin, which is destroyed on return. sources_ is not added, so this object must be told of
// the sources itself.
void CallStatement::AddTwin(std::unique_ptr<BlockAnswer> twin) {
    auto& other = static_cast<CallStatement&>(*twin);
    std::vector<StatementCall> calls;
    calls.reserve(calls_.size() + other.calls_.size());
    std::merge(std::make_move_iterator(calls_.begin()), std::make_move_iterator(calls_.end()),
               std::make_move_iterator(other.calls_.begin()),
               std::make_move_iterator(other.calls_.end()), std::back_inserter(calls), Before);
    calls_ = std::move(calls);
    records_ += other.records_;
    seconds_ += other.seconds_;
    pulses_ += other.pulses_;
    left_out_ += other.left_out_;
}

void CallStatement::WriteAnswer(LineWriter& out, OutputShape shape) {
    const bool csv = shape == OutputShape::kCsvRows;
    // The headings are padded to the widths of their cells, 6 for the time and 15 for the
    // B-number, so Widen is not needed.
    AnswerTable table({{"DATE", "date", false},
                       {" TIME ", "time", false},
                       {"   B-NUMBER    ", "b-number", false},
                       {"DURAT.", "duration", false},
                       {"PULSES", "pulses", false},
                       {"TC", "tc", false}},
                      csv);
    table.WriteHeader(out);
    for (const StatementCall& call : calls_) {
        const std::string_view cells[6] = {call.date,     call.time,   call.b_number,
                                           call.duration, call.pulses, call.tariff};
        table.WriteRow(out, cells);
    }
    // The CSV needs this too, since its last rows may still be in the table's buffer.
    table.WriteEnd(out);
}

std::string CallStatement::SummaryLine() const {
    std::string line = number_ + ": " + Plural(calls_.size(), "call", "calls");
    // Without calls there is no front or back to read, so the period is left out.
    if (!calls_.empty()) {
        line += " from " + calls_.front().date + " " + calls_.front().time + " to " +
                calls_.back().date + " " + calls_.back().time;
    }
    return line + ", " + Plural(seconds_, "second", "seconds") + " (" + ClockTime(seconds_) +
           "), " + Plural(pulses_, "pulse", "pulses") + "; " +
           Plural(left_out_, "record", "records") + " left out of the sums; " +
           Plural(sources_, "source", "sources") + ", " +
           Plural(records_, "call record", "call records");
}

std::vector<SummaryItem> CallStatement::SummaryItems() const {
    std::vector<SummaryItem> items = {SummaryItem::Text("A-number", number_),
                                      SummaryItem::Count("Calls", calls_.size())};
    if (!calls_.empty()) {
        items.push_back(
            SummaryItem::Text("First call", calls_.front().date + " " + calls_.front().time));
        items.push_back(
            SummaryItem::Text("Last call", calls_.back().date + " " + calls_.back().time));
    }
    items.push_back(SummaryItem::Count("Seconds", seconds_));
    items.push_back(SummaryItem::Seconds("Time", seconds_));
    items.push_back(SummaryItem::Count("Pulses", pulses_));
    items.push_back(SummaryItem::Count("Records left out of the sums", left_out_));
    items.push_back(SummaryItem::Count("Call records", records_));
    return items;
}

}  // namespace answers
