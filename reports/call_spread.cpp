#include "reports/call_spread.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "calls/call_converter.h"
#include "calls/digit_table.h"
#include "reports/html_text.h"

namespace reports {

namespace {

constexpr std::size_t kDateAt = 27;
constexpr std::size_t kTimeAt = 31;
constexpr std::size_t kDurationAt = 37;

std::string Two(int n) {
    return {static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
}

constexpr unsigned kDaysIn[13] = {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

}  // namespace

CallSpread::CallSpread(const RecordChoice& dates) : dates_(dates) {
    calls::InitCallConverter();
    const std::string period = dates.DatesText();  // "mmdd-mmdd" or ""
    if (period.size() == 9 && period.substr(0, 4) > period.substr(5)) {
        wrap_from_ = static_cast<unsigned>(std::stoul(period.substr(0, 4)));
    }
}

std::string CallSpread::Shown(Moment moment) {
    char text[12];
    std::snprintf(text, sizeof text, "%04u %06u", static_cast<unsigned>(moment / 1000000 % 10000),
                  static_cast<unsigned>(moment % 1000000));
    return text;
}

std::uint64_t CallSpread::AddBlock(const std::uint8_t* block) {
    // Each byte's digit as the table decodes it (the first character of its DigitTable entry),
    // 10 for any other character, and the filler test on the first byte.
    static const std::array<std::array<std::uint8_t, 256>, 2> kTables = [] {
        std::array<std::array<std::uint8_t, 256>, 2> tables{};
        for (std::size_t b = 0; b < 256; ++b) {
            const char c = calls::DigitTable[b].chars[0];
            tables[0][b] = c >= '0' && c <= '9' ? static_cast<std::uint8_t>(c - '0') : 10;
            tables[1][b] = c == 'F';
        }
        return tables;
    }();
    const auto& digit = kTables[0];
    const auto& filler = kTables[1];
    // Two digits as a number; 100 or more when either is no digit.
    const auto two = [&](const std::uint8_t* raw) {
        return static_cast<unsigned>(digit[raw[0]]) * 10 + digit[raw[1]] +
               (digit[raw[0]] > 9 || digit[raw[1]] > 9 ? 100 : 0);
    };
    const std::uint64_t calls_before = calls_;
    for (std::size_t n = 0; n < calls::kRecordsPerBlock; ++n) {
        const std::uint8_t* raw = block + calls::kBlockHeader + n * calls::kRecordSize;
        if (filler[raw[0]]) continue;
        ++calls_;
        const unsigned month = two(raw + kDateAt), day = two(raw + kDateAt + 2);
        const bool has_day = month >= 1 && month <= 12 && day >= 1 && day <= kDaysIn[month];
        if (has_day) {
            ++days_[month][day];
        } else {
            ++without_day_;
        }
        const unsigned hours = two(raw + kTimeAt), minutes = two(raw + kTimeAt + 2),
                       seconds = two(raw + kTimeAt + 4);
        const bool has_time = hours < 24 && minutes < 60 && seconds < 60;
        if (has_time) {
            ++hours_[hours];
        } else {
            ++without_time_;
        }
        const unsigned dh = two(raw + kDurationAt), dm = two(raw + kDurationAt + 2),
                       ds = two(raw + kDurationAt + 4);
        if (dh < 100 && dm < 60 && ds < 60) {
            const std::uint64_t length = dh * 3600u + dm * 60u + ds;
            std::size_t range = kDurationFrom.size();
            while (kDurationFrom[range - 1] > length) --range;
            ++durations_[range - 1];
        } else {
            ++without_duration_;
        }
        if (has_day && has_time) {
            const unsigned mmdd = month * 100 + day;
            const std::uint64_t year = wrap_from_ != 0 && mmdd < wrap_from_ ? 1 : 0;
            const Moment moment =
                (year * 10000 + mmdd) * 1000000 + (hours * 10000u + minutes * 100u + seconds);
            if (!any_moment_ || moment < first_) first_ = moment;
            if (!any_moment_ || moment > last_) last_ = moment;
            any_moment_ = true;
        }
    }
    return calls_ - calls_before;
}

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
    return any_moment_ ? Shown(first_) : "";
}

std::string CallSpread::Last() const {
    return any_moment_ ? Shown(last_) : "";
}

}  // namespace reports
