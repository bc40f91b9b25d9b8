// TGauge: a horizontal bar gauge from 0 to MaxValue that shows its percentage in the middle,
// blue on white inside a single border. Unlike QProgressBar, a maximum of 0 shows 0 % and a
// change of the maximum keeps the position unless it lies above the new maximum.
#pragma once

#include <QWidget>
#include <cstdint>

#include "shell/form/gauge_value.h"

class TGauge : public QWidget {
    Q_OBJECT

public:
    // The least time between two repaints for a moving position: one frame of a 60 Hz screen.
    static constexpr std::int64_t kFrameMilliseconds = 16;

    explicit TGauge(QWidget* parent = nullptr);

    std::uint64_t MaxValue() const { return value_.MaxValue(); }
    std::uint64_t Progress() const { return value_.Progress(); }
    // The whole percentage of Progress in 0..MaxValue; 0 when MaxValue is 0.
    int PercentDone() const { return value_.PercentDone(); }

    // A maximum below the position brings the position down to it.
    void SetMaxValue(std::uint64_t max_value);
    // A position above the maximum is taken as the maximum.
    void SetProgress(std::uint64_t progress);

signals:
    // After every change of MaxValue or Progress.
    void Changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    // A monotonic clock in milliseconds.
    virtual std::int64_t Milliseconds() const;

private:
    // The conversion run holds the event thread, so a scheduled update would wait until the
    // run ends: a change of the percentage shown repaints at once. A moving position repaints
    // at most once a frame, 100 % and a change of the maximum always; a change that waits is
    // painted by the first call a frame after the last repaint, or by the event loop.
    void Update(bool percent_changed, bool at_once);

    GaugeValue value_;
    bool waiting_ = false;  // a change of the percentage not yet painted
    std::int64_t repainted_at_ = 0;
    bool repainted_ = false;  // repainted_at_ holds a time
};
