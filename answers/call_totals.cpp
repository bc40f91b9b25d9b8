#include "answers/call_totals.h"

#include <algorithm>
#include <charconv>
#include <string_view>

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

CallTotals::CallTotals() : slots_(1024), shift_(64 - 10) {
    calls::InitCallConverter();
}

std::size_t CallTotals::BlockSize() const {
    return calls::kBlockSize;
}

void CallTotals::BeginSource(std::size_t) {
    ++sources_;
}

CallTotals::Totals& CallTotals::Find(std::uint64_t key) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = (key * 0x9E3779B97F4A7C15ull) >> shift_;; i = (i + 1) & mask) {
        Totals& slot = slots_[i];
        if (slot.key == key) return slot;
        if (slot.key != 0) continue;
        if (4 * (used_ + 1) > 3 * slots_.size()) {
            Grow();
            return Find(key);
        }
        ++used_;
        slot.key = key;
        return slot;
    }
}

void CallTotals::Grow() {
    std::vector<Totals> old(slots_.size() * 2);
    old.swap(slots_);
    --shift_;
    const std::size_t mask = slots_.size() - 1;
    for (const Totals& totals : old) {
        if (totals.key == 0) continue;
        std::size_t i = (totals.key * 0x9E3779B97F4A7C15ull) >> shift_;
        while (slots_[i].key != 0) i = (i + 1) & mask;
        slots_[i] = totals;
    }
}

void CallTotals::AddBlock(std::uint8_t* block) {
    std::uint8_t* record = block + calls::kBlockHeader;
    calls::DecodeCallRecords(record, calls::kRecordsPerBlock);
    for (std::size_t n = 0; n < calls::kRecordsPerBlock; ++n, record += calls::kRecordSize) {
        if (calls::IsFillerRecord(record)) continue;
        ++records_;
        Totals& totals = Find(KeyOf(record + kANumberAt));
        ++totals.calls;
        std::uint64_t duration = 0;
        std::uint64_t pulses = 0;
        const std::uint8_t* hhmmss = record + kDurationAt;
        if (!DigitsValue(hhmmss, kFieldLength, duration) ||
            !DigitsValue(record + kPulsesAt, kFieldLength, pulses) || hhmmss[2] > '5' ||
            hhmmss[4] > '5') {
            ++left_out_;
            continue;
        }
        const std::uint64_t seconds =
            duration / 10000 * 3600 + duration / 100 % 100 * 60 + duration % 100;
        totals.seconds += seconds;
        totals.pulses += pulses;
        seconds_ += seconds;
        pulses_ += pulses;
    }
}

void CallTotals::Sort() {
    if (sorted_) return;
    sorted_ = true;
    std::size_t end = 0;
    for (const Totals& totals : slots_) {
        if (totals.key != 0) slots_[end++] = totals;
    }
    slots_.resize(end);
    std::sort(slots_.begin(), slots_.end(),
              [](const Totals& a, const Totals& b) { return a.key < b.key; });
}

std::vector<TotalsRow> CallTotals::Rows() {
    Sort();
    std::vector<TotalsRow> rows;
    for (const Totals& totals : slots_) {
        rows.push_back({TextOf(totals.key), totals.calls, totals.seconds, totals.pulses});
    }
    return rows;
}

void CallTotals::WriteAnswer(LineWriter& out, bool csv) {
    Sort();
    AnswerTable table({{"A-NUMBER", "a-number", false},
                       {"CALLS", "calls", true},
                       {"SECONDS", "seconds", true},
                       {"TIME", "time", true, false},
                       {"PULSES", "pulses", true}},
                      csv);
    if (!csv) {
        std::uint64_t calls = 0, seconds = 0, pulses = 0;
        for (const Totals& totals : slots_) {
            calls = std::max(calls, totals.calls);
            seconds = std::max(seconds, totals.seconds);
            pulses = std::max(pulses, totals.pulses);
        }
        table.Widen(0, 8);
        table.Widen(1, std::to_string(calls).size());
        table.Widen(2, std::to_string(seconds).size());
        table.Widen(3, ClockTime(seconds).size());
        table.Widen(4, std::to_string(pulses).size());
    }
    table.WriteHeader(out);
    char a_number[8];
    char numbers[3][20];
    std::string time;
    std::string_view cells[5];
    for (const Totals& totals : slots_) {
        for (std::size_t i = 0; i < 8; ++i) {
            a_number[i] = static_cast<char>(totals.key >> (8 * (7 - i)) & 0xFF);
        }
        cells[0] = {a_number, 8};
        const std::uint64_t values[3] = {totals.calls, totals.seconds, totals.pulses};
        for (std::size_t v = 0; v < 3; ++v) {
            const char* end = std::to_chars(numbers[v], numbers[v] + 20, values[v]).ptr;
            cells[v == 2 ? 4 : v + 1] = {numbers[v], static_cast<std::size_t>(end - numbers[v])};
        }
        if (!csv) time = ClockTime(totals.seconds);
        cells[3] = time;
        table.WriteRow(out, cells);
    }
    table.WriteEnd(out);
}

std::string CallTotals::SummaryLine() const {
    const std::size_t numbers = sorted_ ? slots_.size() : used_;
    return Plural(sources_, "source", "sources") + ", " +
           Plural(records_, "call record", "call records") + ", " +
           Plural(numbers, "A-number", "A-numbers") + ": " + Plural(records_, "call", "calls") +
           ", " + Plural(seconds_, "second", "seconds") + " (" + ClockTime(seconds_) + "), " +
           Plural(pulses_, "pulse", "pulses") + "; " + Plural(left_out_, "record", "records") +
           " left out of the sums";
}

}  // namespace answers
