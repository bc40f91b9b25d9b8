#include "answers/call_totals.h"

#include <algorithm>

#include "answers/answer_table.h"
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

std::uint64_t KeyOf(const std::uint8_t* a_number) {
    std::uint64_t key = 0;
    for (std::size_t i = 0; i < 8; ++i) key = key << 8 | a_number[i];
    return key;
}

std::string TextOf(std::uint64_t key) {
    std::string text(8, ' ');
    for (std::size_t i = 0; i < 8; ++i) text[7 - i] = static_cast<char>(key >> (8 * i) & 0xFF);
    return text;
}

std::string Plural(std::uint64_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::string ClockTime(std::uint64_t seconds) {
    const std::uint64_t minutes = seconds / 60 % 60;
    const std::uint64_t rest = seconds % 60;
    return std::to_string(seconds / 3600) + (minutes < 10 ? ":0" : ":") + std::to_string(minutes) +
           (rest < 10 ? ":0" : ":") + std::to_string(rest);
}

CallTotals::CallTotals() {
    calls::InitCallConverter();
}

std::size_t CallTotals::BlockSize() const {
    return calls::kBlockSize;
}

void CallTotals::BeginSource(std::size_t) {
    ++sources_;
}

void CallTotals::AddBlock(std::uint8_t* block) {
    std::uint8_t* record = block + calls::kBlockHeader;
    calls::DecodeCallRecords(record, calls::kRecordsPerBlock);
    // Records of one subscriber often follow each other: the last one found is kept at hand.
    std::uint64_t last_key = 0;
    Totals* last = nullptr;
    for (std::size_t n = 0; n < calls::kRecordsPerBlock; ++n, record += calls::kRecordSize) {
        if (calls::IsFillerRecord(record)) continue;
        ++records_;
        const std::uint64_t key = KeyOf(record + kANumberAt);
        if (last == nullptr || key != last_key) {
            last = &numbers_[key];
            last_key = key;
        }
        ++last->calls;
        std::uint64_t duration = 0;
        std::uint64_t pulses = 0;
        const std::uint8_t* hhmmss = record + kDurationAt;
        if (!DigitsValue(hhmmss, kFieldLength, duration) ||
            !DigitsValue(record + kPulsesAt, kFieldLength, pulses) || hhmmss[2] > '5' ||
            hhmmss[4] > '5') {
            ++left_out_;
            continue;
        }
        last->seconds += duration / 10000 * 3600 + duration / 100 % 100 * 60 + duration % 100;
        last->pulses += pulses;
    }
}

std::vector<TotalsRow> CallTotals::Rows() const {
    std::vector<std::uint64_t> keys;
    keys.reserve(numbers_.size());
    for (const auto& entry : numbers_) keys.push_back(entry.first);
    std::sort(keys.begin(), keys.end());
    std::vector<TotalsRow> rows;
    rows.reserve(keys.size());
    for (const std::uint64_t key : keys) {
        const Totals& totals = numbers_.at(key);
        rows.push_back({TextOf(key), totals.calls, totals.seconds, totals.pulses});
    }
    return rows;
}

void CallTotals::WriteAnswer(LineWriter& out, bool csv) {
    if (csv) {
        AnswerTable table({{"A-NUMBER", "a-number", false},
                           {"CALLS", "calls", true},
                           {"SECONDS", "seconds", true},
                           {"PULSES", "pulses", true}});
        for (const TotalsRow& row : Rows()) {
            table.AddRow({row.a_number, std::to_string(row.calls), std::to_string(row.seconds),
                          std::to_string(row.pulses)});
        }
        table.WriteCsv(out);
        return;
    }
    AnswerTable table({{"A-NUMBER", "a-number", false},
                       {"CALLS", "calls", true},
                       {"SECONDS", "seconds", true},
                       {"TIME", "time", true},
                       {"PULSES", "pulses", true}});
    for (const TotalsRow& row : Rows()) {
        table.AddRow({row.a_number, std::to_string(row.calls), std::to_string(row.seconds),
                      ClockTime(row.seconds), std::to_string(row.pulses)});
    }
    table.WriteTable(out);
}

std::string CallTotals::SummaryLine() const {
    std::uint64_t seconds = 0;
    std::uint64_t pulses = 0;
    for (const auto& entry : numbers_) {
        seconds += entry.second.seconds;
        pulses += entry.second.pulses;
    }
    return Plural(sources_, "source", "sources") + ", " +
           Plural(records_, "call record", "call records") + ", " +
           Plural(numbers_.size(), "A-number", "A-numbers") + ": " +
           Plural(records_, "call", "calls") + ", " + Plural(seconds, "second", "seconds") + " (" +
           ClockTime(seconds) + "), " + Plural(pulses, "pulse", "pulses") + "; " +
           Plural(left_out_, "record", "records") + " left out of the sums";
}

}  // namespace answers
