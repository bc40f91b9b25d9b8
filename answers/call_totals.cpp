#include "answers/call_totals.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include "answers/answer_table.h"
#include "answers/ordered_pieces.h"
#include "calls/call_converter.h"
#include "calls/call_table.h"
#include "calls/digit_table.h"

namespace answers {

namespace {

// Where a column's cell begins in a decoded record.
constexpr std::size_t CellAt(std::size_t column) {
    std::size_t at = 0;
    for (std::size_t c = 0; c < column; ++c)
        at += static_cast<std::size_t>(calls::kColumns[c].width);
    return at;
}
constexpr std::size_t kANumberColumn = 2;
constexpr std::size_t kDurationColumn = 6;
constexpr std::size_t kPulsesColumn = 7;
constexpr std::size_t kANumberAt = CellAt(kANumberColumn);
constexpr std::size_t kDurationAt = CellAt(kDurationColumn);
constexpr std::size_t kPulsesAt = CellAt(kPulsesColumn);
constexpr std::size_t kFieldLength = 6;  // DURAT. and PULSES
static_assert(calls::kColumns[kANumberColumn].width == 8);
static_assert(calls::kColumns[kDurationColumn].width == kFieldLength);
static_assert(calls::kColumns[kPulsesColumn].width == kFieldLength);

// The value of `count` decoded characters, or false when one is no digit.
bool DigitsValue(const std::uint8_t* text, std::size_t count, std::uint64_t& value) {
    value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

// "h:mm:ss" of a number of seconds into `text` (at least 26 characters); its length.
std::size_t WriteClockTime(std::uint64_t seconds, char* text) {
    char* end = std::to_chars(text, text + 20, seconds / 3600).ptr;
    const unsigned minutes = static_cast<unsigned>(seconds / 60 % 60);
    const unsigned rest = static_cast<unsigned>(seconds % 60);
    const char two[6] = {
        ':', static_cast<char>('0' + minutes / 10), static_cast<char>('0' + minutes % 10),
        ':', static_cast<char>('0' + rest / 10),    static_cast<char>('0' + rest % 10)};
    std::memcpy(end, two, sizeof two);
    return static_cast<std::size_t>(end - text) + sizeof two;
}

std::string Plural(std::uint64_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::string ClockTime(std::uint64_t seconds) {
    char text[32];
    return std::string(text, WriteClockTime(seconds, text));
}

CallTotals::CallTotals() {
    calls::InitCallConverter();
    std::array<bool, 256> decoded{};
    for (const calls::DigitText& text : calls::DigitTable) {
        decoded[static_cast<std::uint8_t>(text.chars[0])] = true;
    }
    std::size_t count = 0;
    for (std::size_t c = 0; c < decoded.size(); ++c) {
        if (!decoded[c]) continue;
        if (count == kBase) throw std::logic_error("more characters in a cell than keys hold");
        rank_[c] = static_cast<std::uint8_t>(count);
        characters_[count++] = static_cast<char>(c);
        // The CSV's rows are made without quoting.
        if (CsvField(std::string(1, static_cast<char>(c))).size() > 1) {
            throw std::logic_error("a character of a cell that the CSV quotes");
        }
    }
    static_assert(kBase * kBase * kBase * kBase * kBase * kBase * kBase * kBase <
                  TotalsTable::kKeyLimit);
}

std::size_t CallTotals::BlockSize() const {
    return calls::kBlockSize;
}

void CallTotals::BeginSource(std::size_t) {
    ++sources_;
}

std::uint64_t CallTotals::KeyOf(const std::uint8_t* cell) const {
    std::uint64_t key = 0;
    for (std::size_t i = 0; i < 8; ++i) key = key * kBase + rank_[cell[i]];
    return key;
}

void CallTotals::TextOf(std::uint64_t key, char* cell) const {
    for (std::size_t i = 8; i-- > 0; key /= kBase) cell[i] = characters_[key % kBase];
}

void CallTotals::AddBlock(std::uint8_t* block) {
    std::uint8_t* first = block + calls::kBlockHeader;
    calls::DecodeCallRecords(first, calls::kRecordsPerBlock);
    for (std::size_t n = 0; n < calls::kRecordsPerBlock; ++n) {
        const std::uint8_t* record = first + n * calls::kRecordSize;
        if (calls::IsFillerRecord(record)) continue;
        ++records_;
        std::uint64_t duration = 0;
        std::uint64_t pulses = 0;
        const std::uint8_t* hhmmss = record + kDurationAt;
        const bool summed = DigitsValue(hhmmss, kFieldLength, duration) &&
                            DigitsValue(record + kPulsesAt, kFieldLength, pulses) &&
                            hhmmss[2] <= '5' && hhmmss[4] <= '5';
        const std::uint64_t seconds =
            duration / 10000 * 3600 + duration / 100 % 100 * 60 + duration % 100;
        if (summed) {
            seconds_ += seconds;
            pulses_ += pulses;
        } else {
            ++left_out_;
        }
        table_.Add(KeyOf(record + kANumberAt), static_cast<std::uint32_t>(seconds),
                   static_cast<std::uint32_t>(pulses), summed);
    }
}

std::unique_ptr<BlockAnswer> CallTotals::Twin() const {
    return std::make_unique<CallTotals>();
}

void CallTotals::Finish() {
    table_.SortKeys();
}

void CallTotals::AddTwin(std::unique_ptr<BlockAnswer> twin) {
    twin_.reset(static_cast<CallTotals*>(twin.release()));
    records_ += twin_->records_;
    left_out_ += twin_->left_out_;
    seconds_ += twin_->seconds_;
    pulses_ += twin_->pulses_;
}

std::vector<TotalsRow> CallTotals::Rows() {
    std::vector<TotalsRow> rows;
    ForEachInOrder([&](std::uint64_t key, const TotalsTable::Sums& sums) {
        char cell[8];
        TextOf(key, cell);
        rows.push_back({std::string(cell, sizeof cell), sums.calls, sums.seconds, sums.pulses});
    });
    return rows;
}

void CallTotals::WriteAnswer(LineWriter& out, bool csv) {
    AnswerTable table({{"A-NUMBER", "a-number", false},
                       {"CALLS", "calls", true},
                       {"SECONDS", "seconds", true},
                       {"TIME", "time", true, false},
                       {"PULSES", "pulses", true}},
                      csv);
    char a_number[8];
    char numbers[3][20];
    char time[32];
    if (!csv) {
        std::uint64_t calls = 0, seconds = 0, pulses = 0;
        ForEachInOrder([&](std::uint64_t, const TotalsTable::Sums& sums) {
            calls = std::max(calls, sums.calls);
            seconds = std::max(seconds, sums.seconds);
            pulses = std::max(pulses, sums.pulses);
        });
        const std::uint64_t values[3] = {calls, seconds, pulses};
        for (std::size_t v = 0; v < 3; ++v) {
            table.Widen(
                v == 2 ? 4 : v + 1,
                static_cast<std::size_t>(std::to_chars(numbers[v], numbers[v] + 20, values[v]).ptr -
                                         numbers[v]));
        }
        table.Widen(0, 8);
        table.Widen(3, WriteClockTime(seconds, time));
    }
    table.WriteHeader(out);
    if (csv) {
        table.WriteEnd(out);  // the header
        WriteCsvRows(out);
        return;
    }
    // The table's rows.
    std::string_view cells[5];
    ForEachInOrder([&](std::uint64_t key, const TotalsTable::Sums& sums) {
        TextOf(key, a_number);
        cells[0] = {a_number, sizeof a_number};
        const std::uint64_t values[3] = {sums.calls, sums.seconds, sums.pulses};
        for (std::size_t v = 0; v < 3; ++v) {
            const char* end = std::to_chars(numbers[v], numbers[v] + 20, values[v]).ptr;
            cells[v == 2 ? 4 : v + 1] = {numbers[v], static_cast<std::size_t>(end - numbers[v])};
        }
        cells[3] = std::string_view(time, WriteClockTime(sums.seconds, time));
        table.WriteRow(out, cells);
    });
    table.WriteEnd(out);
}

CallTotals::RowRange CallTotals::WholeRange() {
    const std::size_t keys = table_.Size();
    return {0, keys, twin_ ? 0 : keys, twin_ ? twin_->table_.Size() : keys};
}

std::vector<CallTotals::RowRange> CallTotals::RowRanges(std::size_t rows) {
    const RowRange whole = WholeRange();
    table_.SortKeys();
    if (twin_) twin_->table_.SortKeys();
    std::vector<RowRange> ranges;
    for (std::size_t first = 0; first < whole.last || ranges.empty(); first += rows) {
        const std::size_t last = std::min(whole.last, first + rows);
        // The twin's keys below this table's first key of the next stretch.
        const std::size_t twin_last = !twin_ || last == whole.last
                                          ? whole.twin_last
                                          : twin_->table_.PlaceOf(table_.KeyAt(last));
        ranges.push_back(
            {first, last, ranges.empty() ? whole.twin_first : ranges.back().twin_last, twin_last});
    }
    return ranges;
}

void CallTotals::MakeCsvRows(const RowRange& range, std::vector<char>& text) {
    // "A-NUMBER,calls,seconds,pulses" and CR LF: the A-number's 8 characters and at most 20
    // digits for each number.
    constexpr std::size_t kLongestRow = 8 + 3 * (1 + 20) + 2;
    text.resize((range.last - range.first + range.twin_last - range.twin_first) * kLongestRow);
    char* end = text.data();
    ForEachInOrder(range, [&](std::uint64_t key, const TotalsTable::Sums& sums) {
        TextOf(key, end);
        end += 8;
        *end++ = ',';
        end = std::to_chars(end, end + 20, sums.calls).ptr;
        *end++ = ',';
        end = std::to_chars(end, end + 20, sums.seconds).ptr;
        *end++ = ',';
        end = std::to_chars(end, end + 20, sums.pulses).ptr;
        *end++ = '\r';
        *end++ = '\n';
    });
    text.resize(static_cast<std::size_t>(end - text.data()));
}

void CallTotals::WriteCsvRows(LineWriter& out) {
    const std::vector<RowRange> ranges = RowRanges(std::size_t{1} << 14);
    WriteOrderedPieces(out, ranges.size(), [&](std::size_t index, std::vector<char>& text) {
        MakeCsvRows(ranges[index], text);
    });
}

std::string CallTotals::SummaryLine() const {
    return Plural(sources_, "source", "sources") + ", " +
           Plural(records_, "call record", "call records") + ", " +
           Plural(twin_ ? TotalsTable::DistinctKeys(table_, twin_->table_) : table_.Size(),
                  "A-number", "A-numbers") +
           ": " + Plural(records_, "call", "calls") + ", " + Plural(seconds_, "second", "seconds") +
           " (" + ClockTime(seconds_) + "), " + Plural(pulses_, "pulse", "pulses") + "; " +
           Plural(left_out_, "record", "records") + " left out of the sums";
}

std::vector<SummaryItem> CallTotals::SummaryItems() const {
    return {SummaryItem::Count("Call records", records_),
            SummaryItem::Count("A-numbers", twin_ ? TotalsTable::DistinctKeys(table_, twin_->table_)
                                                  : table_.Size()),
            SummaryItem::Count("Calls", records_),
            SummaryItem::Count("Seconds", seconds_),
            SummaryItem::Seconds("Time", seconds_),
            SummaryItem::Count("Pulses", pulses_),
            SummaryItem::Count("Records left out of the sums", left_out_)};
}

}  // namespace answers
