#include "shell/window/gauge.h"

#include <QPainter>

namespace {

const QColor kForeColor(0, 0, 255);
const QColor kBackColor(255, 255, 255);

}  // namespace

TGauge::TGauge(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

void TGauge::SetMaxValue(std::uint64_t max_value) {
    Update(value_.SetMaxValue(max_value));
}

void TGauge::SetProgress(std::uint64_t progress) {
    Update(value_.SetProgress(progress));
}

void TGauge::Update(bool percent_changed) {
    if (percent_changed) repaint();
    emit Changed();
}

void TGauge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect frame = rect();
    painter.setPen(Qt::black);
    painter.drawRect(frame.adjusted(0, 0, -1, -1));

    const QRect inside = frame.adjusted(1, 1, -1, -1);
    const int percent = PercentDone();
    const int filled = inside.width() * percent / 100;
    const QRect bar(inside.left(), inside.top(), filled, inside.height());
    const QRect rest(inside.left() + filled, inside.top(), inside.width() - filled,
                     inside.height());
    painter.fillRect(bar, kForeColor);
    painter.fillRect(rest, kBackColor);

    // The text in the fore colour over the empty part and in the back colour over the bar.
    const QString text = QString::number(percent) + QLatin1Char('%');
    painter.setClipRect(rest);
    painter.setPen(kForeColor);
    painter.drawText(inside, Qt::AlignCenter, text);
    painter.setClipRect(bar);
    painter.setPen(kBackColor);
    painter.drawText(inside, Qt::AlignCenter, text);
}
