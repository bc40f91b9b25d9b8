// How calls spread over the days, the hours of the day and their durations, and the period
// from the first call to the last: what the charts of a calls report show. Counts the call
// records (no filler records) of the blocks it is given, as read.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/record_choice.h"
#include "reports/bar_chart.h"

namespace reports {

class CallSpread {
public:
    // `dates`: the period chosen, whose days after the year's end come last; may have none.
    explicit CallSpread(const RecordChoice& dates);

    // The call records of one block (2048 bytes as read, not changed); their count.
    std::uint64_t AddBlock(const std::uint8_t* block);
    void Add(const CallSpread& twin);

    // A bar for every day from the first day with calls to the last (days without calls
    // too), keyed "mmdd", labelled "dd.mm".
    std::vector<Bar> Days() const;
    // 24 bars, "00" to "23".
    std::vector<Bar> Hours() const;
    // The durations in ranges of seconds, shortest first.
    std::vector<Bar> Durations() const;

    std::uint64_t Calls() const { return calls_; }
    // Calls whose DATE is no day, whose TIME is no time of day, whose DURAT. is no duration.
    std::uint64_t WithoutDay() const { return without_day_; }
    std::uint64_t WithoutTime() const { return without_time_; }
    std::uint64_t WithoutDuration() const { return without_duration_; }
    // The first and the last call ("0301 081500"), among those with a day and a time; empty
    // when there is none.
    std::string First() const;
    std::string Last() const;

    // The ranges of Durations: their lower ends in seconds.
    static constexpr std::array<std::uint64_t, 9> kDurationFrom = {0,   10,  30,   60,  120,
                                                                   300, 600, 1800, 3600};

private:
    // A call's moment as the number y mmdd hhmmss, y the year of the period (0 or 1), so that
    // the numbers are in the order of the moments.
    using Moment = std::uint64_t;
    static std::string Shown(Moment moment);

    RecordChoice dates_;
    // The first day of a period through the year's end as mmdd: the days before it come after
    // the year's end; 0 for none.
    unsigned wrap_from_ = 0;
    std::array<std::array<std::uint64_t, 32>, 13> days_{};  // [month][day]
    std::array<std::uint64_t, 24> hours_{};
    std::array<std::uint64_t, kDurationFrom.size()> durations_{};
    std::uint64_t calls_ = 0;
    std::uint64_t without_day_ = 0;
    std::uint64_t without_time_ = 0;
    std::uint64_t without_duration_ = 0;
    bool any_moment_ = false;
    Moment first_ = 0, last_ = 0;
};

}  // namespace reports
