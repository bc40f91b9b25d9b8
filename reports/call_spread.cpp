/*
 * Tallies the call records of raw blocks by day, hour and duration, and turns the tallies into
 * chart bars. AddBlock decodes each record's fields through the lookup tables that Tables() builds
 * on first use, and adds to the counters and to the earliest and latest moment. Add merges the
 * counters of another object, so that blocks can be counted apart and summed afterwards. Days,
 * Hours, Durations, First and Last read the totals and change nothing, so they belong after the
 * last AddBlock or Add.
 */
#include "reports/call_spread.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "calls/call_converter.h"
#include "calls/digit_table.h"
#include "reports/html_text.h"

namespace reports {

namespace {

// Byte offsets in a record, one digit to a byte: the date takes bytes 27–30 (mmdd), the time 31–36
// and the duration 37–42 (both hhmmss).
constexpr std::size_t kDateAt = 27;
constexpr std::size_t kTimeAt = 31;
constexpr std::size_t kDurationAt = 37;

// Takes 0 to 99 and keeps the leading zero: 7 gives "07".
std::string Two(int n) {
    return {static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
}

// Indexed by month, with 0 days for month 0. February has 29, as the date read from a record
// carries no year to tell a leap year by.
constexpr unsigned kDaysIn[13] = {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

}  // namespace

// Tables() copies from calls::DigitTable once, so the converter is set up here, before an AddBlock
// can come.
CallSpread::CallSpread(const RecordChoice& dates) : dates_(dates) {
    calls::InitCallConverter();
    const std::string period = dates.DatesText();  // "mmdd-mmdd" or ""
    // Fixed-width digits compare as text in the order of their dates. "1215-0115" starts later
    // than it ends, so it runs through the year's end and wrap_from_ becomes 1215; "0301-0331"
    // leaves it 0.
    if (period.size() == 9 && period.substr(0, 4) > period.substr(5)) {
        wrap_from_ = static_cast<unsigned>(std::stoul(period.substr(0, 4)));
    }
}

std::string CallSpread::Shown(Moment moment) {
    char text[12];
    // The remainder by 10000 drops the year digit: 10115081500 becomes "0115 081500". That also
    // bounds the text to 11 characters and its closing null, exactly the buffer's size.
    std::snprintf(text, sizeof text, "%04u %06u", static_cast<unsigned>(moment / 1000000 % 10000),
                  static_cast<unsigned>(moment % 1000000));
    return text;
}

namespace {

// The number of two digits as the table decodes two bytes (the first characters of their
// DigitTable entries), by the two bytes as one 16-bit number in the order they lie; kNoNumber
// when either is no digit. And the filler test on a record's first byte.
constexpr std::uint8_t kNoNumber = 0xFF;
struct SpreadTables {
    std::vector<std::uint8_t> two = std::vector<std::uint8_t>(65536, kNoNumber);
    std::array<bool, 256> filler{};
};

// Copies the bytes, as a record's fields need not lie at even addresses. The number depends on the
// machine's byte order, which does no harm while the table is filled and read through this same
// function.
std::uint16_t PairAt(const std::uint8_t* bytes) {
    std::uint16_t pair;
    std::memcpy(&pair, bytes, sizeof pair);
    return pair;
}

const SpreadTables& Tables() {
    // A function's static is initialised once even when several threads arrive together;
    // afterwards the tables are only read.
    static const SpreadTables tables = [] {
        SpreadTables made;
        std::array<int, 256> digit{};
        for (std::size_t b = 0; b < 256; ++b) {
            const char c = calls::DigitTable[b].chars[0];
            digit[b] = c >= '0' && c <= '9' ? c - '0' : -1;
            made.filler[b] = c == 'F';
        }
        for (std::size_t first = 0; first < 256; ++first) {
            for (std::size_t second = 0; second < 256; ++second) {
                // The pair keeps kNoNumber, 255, which is beyond each limit AddBlock tests (12,
                // 24, 60 and 100), so one comparison refuses both non-digits and numbers too
                // large.
                if (digit[first] < 0 || digit[second] < 0) continue;
                const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(first),
                                               static_cast<std::uint8_t>(second)};
                made.two[PairAt(bytes)] =
                    static_cast<std::uint8_t>(digit[first] * 10 + digit[second]);
            }
        }
        return made;
    }();
    return tables;
}

}  // namespace

std::uint64_t CallSpread::AddBlock(const std::uint8_t* block) {
    // Without a branch on what the cells hold, which may be anything: a count that a record
    // has no part in adds 0 (to the first slot).
    const SpreadTables& tables = Tables();
    const std::uint8_t* const two = tables.two.data();
    std::uint64_t calls = 0, without_day = 0, without_time = 0, without_duration = 0;
    // Start from the members' values, so that the extremes carry over from block to block; they
    // are written back after the loop.
    bool any_moment = any_moment_;
    Moment first = first_, last = last_;
    const std::uint8_t* raw = block + calls::kBlockHeader;
    for (std::size_t n = 0; n < calls::kRecordsPerBlock; ++n, raw += calls::kRecordSize) {
        if (tables.filler[raw[0]]) continue;
        ++calls;
        const unsigned month = two[PairAt(raw + kDateAt)], day = two[PairAt(raw + kDateAt + 2)];
        // The remainder keeps the index inside kDaysIn for an undecodable month too: 255 % 13 is
        // 8, and the range test on the month has already refused it.
        const bool has_day = month >= 1 && month <= 12 && day >= 1 && day <= kDaysIn[month % 13];
        days_[has_day ? month : 0][has_day ? day : 0] += has_day;
        without_day += !has_day;
        const unsigned hours = two[PairAt(raw + kTimeAt)], minutes = two[PairAt(raw + kTimeAt + 2)],
                       seconds = two[PairAt(raw + kTimeAt + 4)];
        const bool has_time = hours < 24 && minutes < 60 && seconds < 60;
        hours_[has_time ? hours : 0] += has_time;
        without_time += !has_time;
        const unsigned dh = two[PairAt(raw + kDurationAt)], dm = two[PairAt(raw + kDurationAt + 2)],
                       ds = two[PairAt(raw + kDurationAt + 4)];
        // Hours may go up to 99, as this is a length and not a time of day.
        const bool has_duration = dh < 100 && dm < 60 && ds < 60;
        const std::uint64_t length = dh * 3600u + dm * 60u + ds;
        std::size_t range = 0;  // the ranges whose lower end it reaches, but the first
        // Counts the lower ends reached: 00:01:30 is 90 seconds, which reaches 10, 30 and 60, so
        // range 3, from 60 to 119 seconds. With undecodable fields the length is meaningless, and
        // has_duration keeps it out.
        for (std::size_t r = 1; r < kDurationFrom.size(); ++r) range += length >= kDurationFrom[r];
        durations_[has_duration ? range : 0] += has_duration;
        without_duration += !has_duration;
        const bool has_moment = has_day && has_time;
        const unsigned mmdd = month * 100 + day;
        // In a period from 1215, a call on 0110 gets year 1 and one on 1220 year 0, so the January
        // call compares as the later one.
        const std::uint64_t year = wrap_from_ != 0 && mmdd < wrap_from_ ? 1 : 0;
        const Moment moment =
            (year * 10000 + mmdd) * 1000000 + (hours * 10000u + minutes * 100u + seconds);
        // Both extremes need any_moment as it was before this record, so it is updated after them:
        // the first valid moment must replace the initial 0 whatever its value.
        first = has_moment && (!any_moment || moment < first) ? moment : first;
        last = has_moment && (!any_moment || moment > last) ? moment : last;
        any_moment = any_moment || has_moment;
    }
    calls_ += calls;
    without_day_ += without_day;
    without_time_ += without_time;
    without_duration_ += without_duration;
    any_moment_ = any_moment;
    first_ = first;
    last_ = last;
    return calls;
}

// Both objects should be made with the same dates, since moments compare rightly only if they
// share wrap_from_.
void CallSpread::Add(const CallSpread& twin) {
    for (std::size_t m = 0; m < days_.size(); ++m) {
        for (std::size_t d = 0; d < days_[m].size(); ++d) days_[m][d] += twin.days_[m][d];
    }
    for (std::size_t h = 0; h < hours_.size(); ++h) hours_[h] += twin.hours_[h];
    for (std::size_t r = 0; r < durations_.size(); ++r) durations_[r] += twin.durations_[r];
    calls_ += twin.calls_;
    without_day_ += twin.without_day_;
    without_time_ += twin.without_time_;
    without_duration_ += twin.without_duration_;
    // A twin without moments still holds 0 in first_, which would win as the earliest if it were
    // compared.
    if (twin.any_moment_) {
        if (!any_moment_ || twin.first_ < first_) first_ = twin.first_;
        if (!any_moment_ || twin.last_ > last_) last_ = twin.last_;
        any_moment_ = true;
    }
}

std::vector<Bar> CallSpread::Days() const {
    // The days of the year in the period's order: those of its first year, then the others.
    std::vector<std::pair<int, int>> order;
    for (int year = 0; year < 2; ++year) {
        for (int m = 1; m <= 12; ++m) {
            for (int d = 1; d <= static_cast<int>(kDaysIn[m]); ++d) {
                if (dates_.YearOf(Two(m) + Two(d)) == year) order.emplace_back(m, d);
            }
        }
    }
    // With no calls at all, first stays at the end and the loop below makes no bars. Its test
    // against order.size() covers an empty order, where first and last are both 0.
    std::size_t first = order.size(), last = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (days_[static_cast<std::size_t>(order[i].first)]
                 [static_cast<std::size_t>(order[i].second)] == 0)
            continue;
        first = std::min(first, i);
        last = i;
    }
    std::vector<Bar> bars;
    for (std::size_t i = first; i <= last && i < order.size(); ++i) {
        const auto [m, d] = order[i];
        bars.push_back({Two(m) + Two(d), Two(d) + "." + Two(m),
                        days_[static_cast<std::size_t>(m)][static_cast<std::size_t>(d)]});
    }
    return bars;
}

std::vector<Bar> CallSpread::Hours() const {
    std::vector<Bar> bars;
    for (int h = 0; h < 24; ++h) {
        bars.push_back({Two(h), Two(h), hours_[static_cast<std::size_t>(h)]});
    }
    return bars;
}

std::vector<Bar> CallSpread::Durations() const {
    // One label for each lower end in kDurationFrom, in the same order. A range added there needs
    // a label here: the array would grow with it and hold a null pointer, from which no
    // std::string can be made.
    static const char* const kLabels[kDurationFrom.size()] = {"до 10 с",   "10–30 с",   "30–60 с",
                                                              "1–2 мин",   "2–5 мин",   "5–10 мин",
                                                              "10–30 мин", "30–60 мин", "от 1 ч"};
    std::vector<Bar> bars;
    for (std::size_t r = 0; r < durations_.size(); ++r) {
        bars.push_back({std::to_string(kDurationFrom[r]), kLabels[r], durations_[r]});
    }
    return bars;
}

std::string CallSpread::First() const {
    // Without this test an object that met no moment would show "0000 000000".
    return any_moment_ ? Shown(first_) : "";
}

std::string CallSpread::Last() const {
    return any_moment_ ? Shown(last_) : "";
}

}  // namespace reports
