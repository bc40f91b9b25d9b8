#include "reports/call_spread.h"

#include <array>
#include <cstring>

#include "calls/call_converter.h"
#include "calls/digit_table.h"
#include "reports/html_text.h"

namespace reports {

namespace {

constexpr std::size_t kDateAt = 27;
constexpr std::size_t kTimeAt = 31;
constexpr std::size_t kDurationAt = 37;

int Two(const std::uint8_t* text) {
    return (text[0] - '0') * 10 + (text[1] - '0');
}

bool Digits(const std::uint8_t* text, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    return true;
}

// A time of day or a duration: six digits whose minutes and seconds are below 60 (and, for a
// time of day, whose hours are below 24).
bool IsClock(const std::uint8_t* text, bool of_day) {
    return Digits(text, 6) && Two(text + 2) < 60 && Two(text + 4) < 60 &&
           (!of_day || Two(text) < 24);
}

std::string Two(int n) {
    return {static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
}

constexpr int kDaysIn[13] = {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

}  // namespace

CallSpread::CallSpread(const RecordChoice& dates) : dates_(dates) {
    calls::InitCallConverter();
}

CallSpread::Moment CallSpread::MomentOf(const std::uint8_t* decoded) const {
    Moment moment;
    moment[0] = static_cast<char>(
        '0' + dates_.YearOf({reinterpret_cast<const char*>(decoded + kDateAt), 4}));
    std::memcpy(moment.data() + 1, decoded + kDateAt, 4);
    std::memcpy(moment.data() + 5, decoded + kTimeAt, 6);
    return moment;
}

std::string CallSpread::Shown(const Moment& moment) {
    return std::string(moment.data() + 1, 4) + " " + std::string(moment.data() + 5, 6);
}

std::uint64_t CallSpread::AddBlock(const std::uint8_t* block) {
    // The cells needed, decoded as the table decodes them (the first character of each byte's
    // DigitTable entry): the first byte, DATE, TIME and DURAT.
    static const std::array<std::uint8_t, 256> kDecoded = [] {
        std::array<std::uint8_t, 256> decoded{};
        for (std::size_t b = 0; b < decoded.size(); ++b) {
            decoded[b] = static_cast<std::uint8_t>(calls::DigitTable[b].chars[0]);
        }
        return decoded;
    }();
    const std::uint64_t calls_before = calls_;
    for (std::size_t n = 0; n < calls::kRecordsPerBlock; ++n) {
        const std::uint8_t* raw = block + calls::kBlockHeader + n * calls::kRecordSize;
        if (kDecoded[raw[0]] == 'F') continue;  // a filler record
        std::uint8_t record[kDurationAt + 6];
        for (std::size_t i = kDateAt; i < sizeof record; ++i) record[i] = kDecoded[raw[i]];
        ++calls_;
        const std::uint8_t* date = record + kDateAt;
        const bool has_day = IsDayOfYear({reinterpret_cast<const char*>(date), 4});
        if (has_day) {
            ++days_[static_cast<std::size_t>(Two(date))][static_cast<std::size_t>(Two(date + 2))];
        } else {
            ++without_day_;
        }
        const bool has_time = IsClock(record + kTimeAt, true);
        if (has_time) {
            ++hours_[static_cast<std::size_t>(Two(record + kTimeAt))];
        } else {
            ++without_time_;
        }
        const std::uint8_t* duration = record + kDurationAt;
        if (IsClock(duration, false)) {
            const std::uint64_t seconds = static_cast<std::uint64_t>(
                Two(duration) * 3600 + Two(duration + 2) * 60 + Two(duration + 4));
            std::size_t range = kDurationFrom.size();
            while (kDurationFrom[range - 1] > seconds) --range;
            ++durations_[range - 1];
        } else {
            ++without_duration_;
        }
        if (has_day && has_time) {
            const Moment moment = MomentOf(record);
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
            for (int d = 1; d <= kDaysIn[m]; ++d) {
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
