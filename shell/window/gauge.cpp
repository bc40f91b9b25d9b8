/*
 * Hands each new maximum or position to value_, whose answer makes Update repaint at once, later
 * or not at all; paintEvent then draws border, bar and percentage from value_.
 */
#include "shell/window/gauge.h"

#include <QPainter>
#include <chrono>

namespace {

const QColor kForeColor(0, 0, 255);
const QColor kBackColor(255, 255, 255);

}  // namespace

TGauge::TGauge(QWidget* parent) : QWidget(parent) {
    // Qt then skips erasing the background, so paintEvent has to cover every pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

void TGauge::SetMaxValue(std::uint64_t max_value) {
    Update(value_.SetMaxValue(max_value, [this] { return Milliseconds(); }));
}

void TGauge::SetProgress(std::uint64_t progress) {
    Update(value_.SetProgress(progress, [this] { return Milliseconds(); }));
}

std::int64_t TGauge::Milliseconds() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void TGauge::Update(GaugeRepaint how) {
    // repaint() draws before it returns, without waiting for the event loop.
    if (how == GaugeRepaint::kNow) repaint();
    if (how == GaugeRepaint::kLater) update();  // should the run end before the next frame
    emit Changed();
}

void TGauge::paintEvent(QPaintEvent*) {
    value_.Painted();
    QPainter painter(this);
    const QRect frame = rect();
    painter.setPen(Qt::black);
    painter.drawRect(frame.adjusted(0, 0, -1, -1));

    const QRect inside = frame.adjusted(1, 1, -1, -1);
    const int percent = PercentDone();
    // Rounded down: 198 pixels inside at 33 % give 65 for the bar and leave 133 for the rest.
    const int filled = inside.width() * percent / 100;
    const QRect bar(inside.left(), inside.top(), filled, inside.height());
    const QRect rest(inside.left() + filled, inside.top(), inside.width() - filled,
                     inside.height());
    painter.fillRect(bar, kForeColor);
    painter.fillRect(rest, kBackColor);

    // The text in the fore colour over the empty part and in the back colour over the bar.
    const QString text = QString::number(percent) + QLatin1Char('%');
    // The same text is drawn twice in one place, clipped to each part, so a digit crossing the
    // bar's edge changes colour there.
    painter.setClipRect(rest);
    painter.setPen(kForeColor);
    painter.drawText(inside, Qt::AlignCenter, text);
    painter.setClipRect(bar);
    painter.setPen(kBackColor);
    painter.drawText(inside, Qt::AlignCenter, text);
}
