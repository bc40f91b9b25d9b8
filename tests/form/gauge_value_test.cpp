// GaugeValue's repaint rule, which both windows follow: what each change asks of the view,
// at once, later or nothing, on a clock the test moves; and a long run's repaints bounded by
// the percentages and by the frames.
#include "shell/form/gauge_value.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace {

char Letter(GaugeRepaint repaint) {
    switch (repaint) {
        case GaugeRepaint::kNow:
            return 'N';
        case GaugeRepaint::kLater:
            return 'L';
        case GaugeRepaint::kNone:
            break;
    }
    return '-';
}

// Runs "ms N" (the clock moves), "pos N", "max N" and "paint" (the event loop paints) on a
// gauge whose maximum is 1000, not painted yet; one letter per setter: N at once, L later,
// - nothing.
std::string Decisions(const std::string& steps) {
    GaugeValue gauge;
    std::int64_t now = 5000;
    const auto clock = [&] { return now; };
    gauge.SetMaxValue(1000, clock);
    now += 1000;
    std::string letters;
    std::istringstream words(steps);
    for (std::string word; words >> word;) {
        if (word == "paint") {
            gauge.Painted();
            continue;
        }
        std::uint64_t value = 0;
        words >> value;
        if (word == "ms") now += static_cast<std::int64_t>(value);
        if (word == "pos") letters += Letter(gauge.SetProgress(value, clock));
        if (word == "max") letters += Letter(gauge.SetMaxValue(value, clock));
    }
    return letters;
}

TEST(GaugeValueTest, RepaintsAtOnceOrOnceAFrame) {
    struct Case {
        const char* name;
        const char* steps;
        const char* decisions;
    };
    for (const Case& c : std::vector<Case>{
             {"a change of the percentage a frame after the last paint", "pos 10", "N"},
             {"no change of the percentage", "pos 5", "-"},
             {"within the frame: waits, scheduled once", "pos 10 ms 5 pos 20 ms 5 pos 30", "NL-"},
             {"a frame later the next change paints", "pos 10 ms 10 pos 20 ms 6 pos 30", "NLN"},
             {"a frame later a call without a change paints what waits",
              "pos 10 ms 5 pos 20 ms 11 pos 25", "NLN"},
             {"nothing waits: a call without a change paints nothing", "pos 10 ms 50 pos 15", "N-"},
             {"the event loop painted what waited", "pos 10 ms 5 pos 20 paint ms 11 pos 25", "NL-"},
             {"100 % at once", "pos 10 ms 1 pos 1000", "NN"},
             {"a new maximum at once", "pos 10 ms 1 max 500", "NN"},
             {"a new maximum that keeps the percentage, nothing waiting", "pos 500 ms 1 max 1000",
              "N-"},
             {"a maximum of 0 shows 0 %", "pos 500 ms 1 max 0", "NN"},
         }) {
        EXPECT_EQ(Decisions(c.steps), c.decisions) << c.name;
    }
}

TEST(GaugeValueTest, TheFirstChangePaintsAtOnce) {
    GaugeValue gauge;
    EXPECT_EQ(gauge.SetProgress(1, [] { return std::int64_t{0}; }), GaugeRepaint::kNow);
    EXPECT_EQ(gauge.SetProgress(2, [] { return std::int64_t{1}; }), GaugeRepaint::kLater);
    EXPECT_TRUE(gauge.Waiting());
    gauge.Painted();
    EXPECT_FALSE(gauge.Waiting());
}

// The gauge is set once per block: a long run, however fast, repaints at most once per
// percent and at most once a frame (and the first and last at once); a slow one asks the
// clock only when the percentage changes.
TEST(GaugeValueTest, ALongRunRepaintsAtMostOncePerPercentAndFrame) {
    struct Case {
        std::uint64_t blocks;
        std::uint64_t blocks_per_millisecond;
    };
    for (const Case& c : std::vector<Case>{{1'000'000, 1000}, {1'000'000, 1}, {50, 1}}) {
        GaugeValue gauge;
        std::int64_t now = 0;
        int clock_reads = 0;
        const auto clock = [&] {
            ++clock_reads;
            return now;
        };
        int at_once = 0;
        gauge.SetMaxValue(c.blocks, clock);
        for (std::uint64_t block = 1; block <= c.blocks; ++block) {
            if (block % c.blocks_per_millisecond == 0) ++now;
            if (gauge.SetProgress(block, clock) == GaugeRepaint::kNow) ++at_once;
        }
        const std::int64_t frames = now / GaugeValue::kFrameMilliseconds;
        EXPECT_LE(at_once, 101) << c.blocks << " " << c.blocks_per_millisecond;
        EXPECT_LE(at_once, frames + 2) << c.blocks << " " << c.blocks_per_millisecond;
        EXPECT_EQ(gauge.PercentDone(), 100);
        EXPECT_FALSE(gauge.Waiting());  // 100 % was painted
        if (c.blocks_per_millisecond == 1) {
            EXPECT_LE(clock_reads, 101) << c.blocks;
        }
    }
}

}  // namespace
