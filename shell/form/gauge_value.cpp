/*
 * Keeps the position within the maximum and reports whether a change altered the whole percentage.
 */
#include "shell/form/gauge_value.h"

#include <algorithm>
#include <limits>

int GaugeValue::PercentDone() const {
    if (max_value_ == 0) return 0;
    // Keeps progress_ * 100 from overflowing; 1 of 3 gives 100 / 3 = 33.
    if (progress_ <= std::numeric_limits<std::uint64_t>::max() / 100) {
        return static_cast<int>(progress_ * 100 / max_value_);
    }
    // Huge values: max_value_ >= progress_ is large enough to divide by 100 first.
    return static_cast<int>(std::min<std::uint64_t>(100, progress_ / (max_value_ / 100)));
}

bool GaugeValue::ChangeMaxValue(std::uint64_t max_value) {
    const int before = PercentDone();
    max_value_ = max_value;
    // With 50 of 100, a new maximum of 40 gives 40 of 40, or 100 %.
    if (progress_ > max_value_) progress_ = max_value_;
    return PercentDone() != before;
}

bool GaugeValue::ChangeProgress(std::uint64_t progress) {
    const int before = PercentDone();
    progress_ = std::min(progress, max_value_);
    return PercentDone() != before;
}
