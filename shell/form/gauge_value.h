// The values of the gauge TGauge: a position from 0 to a maximum and the whole percentage it
// shows. A maximum of 0 shows 0 %, and a change of the maximum keeps the position unless it
// lies above the new maximum. The windows draw it; the value decides what they draw.
#pragma once

#include <cstdint>

class GaugeValue {
public:
    std::uint64_t MaxValue() const { return max_value_; }
    std::uint64_t Progress() const { return progress_; }
    // The whole percentage of Progress in 0..MaxValue; 0 when MaxValue is 0.
    int PercentDone() const;

    // A maximum below the position brings the position down to it. Returns whether the
    // percentage shown has changed, so that the gauge is repainted at once.
    bool SetMaxValue(std::uint64_t max_value);
    // A position above the maximum is taken as the maximum. Returns as SetMaxValue.
    bool SetProgress(std::uint64_t progress);

private:
    std::uint64_t max_value_ = 100;
    std::uint64_t progress_ = 0;
};
