// The values of the gauge TGauge and the one rule of when a view repaints it. The values: a
// position from 0 to a maximum and the whole percentage it shows; a maximum of 0 shows 0 %,
// and a change of the maximum keeps the position unless it lies above the new maximum. The
// windows draw the gauge; the value decides what they draw and when.
#pragma once

#include <cstdint>

// What a view does after a change of the gauge. The conversion run holds the event thread, so
// a paint left to the event loop waits until the run ends.
enum class GaugeRepaint {
    kNone,  // nothing new to show
    kNow,   // paint before the setter returns
    kLater  // the event loop paints it (schedule a paint), unless a later change paints first
};

class GaugeValue {
public:
    // The least time between two repaints for a moving position: one frame of a 60 Hz screen.
    static constexpr std::int64_t kFrameMilliseconds = 16;

    std::uint64_t MaxValue() const { return max_value_; }
    std::uint64_t Progress() const { return progress_; }
    // The whole percentage of Progress in 0..MaxValue; 0 when MaxValue is 0.
    int PercentDone() const;

    // The rule: a change of the percentage shown is painted at once when it is the first, when
    // it shows 100 % or comes with a new maximum, and when a frame has passed since the last
    // repaint; otherwise it waits, and the first call a frame after the last repaint (with a
    // change or not) paints it, or the event loop does. So a run repaints at most once per
    // percent and at most once a frame, however many blocks it has. `now` is the view's
    // monotonic clock in milliseconds, called only when something is to be shown.
    //
    // A maximum below the position brings the position down to it.
    template <class Clock>
    GaugeRepaint SetMaxValue(std::uint64_t max_value, Clock now) {
        return Repaint(ChangeMaxValue(max_value), true, now);
    }
    // A position above the maximum is taken as the maximum.
    template <class Clock>
    GaugeRepaint SetProgress(std::uint64_t progress, Clock now) {
        const bool changed = ChangeProgress(progress);
        return Repaint(changed, PercentDone() == 100, now);
    }
    // The view has painted the gauge (whatever asked for it): nothing waits any more.
    void Painted() { waiting_ = false; }
    // Whether a change of the percentage waits to be painted.
    bool Waiting() const { return waiting_; }

private:
    // Each returns whether the percentage shown has changed.
    bool ChangeMaxValue(std::uint64_t max_value);
    bool ChangeProgress(std::uint64_t progress);

    template <class Clock>
    GaugeRepaint Repaint(bool changed, bool at_once, Clock now) {
        if (!changed && !waiting_) return GaugeRepaint::kNone;
        const std::int64_t time = now();
        if (at_once || !repainted_ || time - repainted_at_ >= kFrameMilliseconds) {
            waiting_ = false;
            repainted_at_ = time;
            repainted_ = true;
            return GaugeRepaint::kNow;
        }
        if (!changed || waiting_) return GaugeRepaint::kNone;  // already scheduled
        waiting_ = true;
        return GaugeRepaint::kLater;
    }

    std::uint64_t max_value_ = 100;
    std::uint64_t progress_ = 0;
    bool waiting_ = false;  // a change of the percentage not yet painted
    std::int64_t repainted_at_ = 0;
    bool repainted_ = false;  // repainted_at_ holds a time
};
