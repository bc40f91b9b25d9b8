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
    explicit TGauge(QWidget* parent = nullptr);

    std::uint64_t MaxValue() const { return value_.MaxValue(); }
    std::uint64_t Progress() const { return value_.Progress(); }
    // The whole percentage of Progress in 0..MaxValue; 0 when MaxValue is 0.
    int PercentDone() const { return value_.PercentDone(); }

    // The values and the repaint follow GaugeValue. A maximum below the position brings the
    // position down to it.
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
    // Repaints as GaugeValue's rule says: at once, or scheduled for the event loop.
    void Update(GaugeRepaint how);

    GaugeValue value_;
};
