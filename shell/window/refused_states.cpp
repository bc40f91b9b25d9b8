#include "shell/window/refused_states.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

RefusedStates::RefusedStates(QWidget& window, Kind kind) : QObject(&window), kind_(kind) {
    window.installEventFilter(this);
}

bool RefusedStates::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::WindowStateChange || !watched->isWidgetType()) return false;
    QPointer<QWidget> window = static_cast<QWidget*>(watched);
    Qt::WindowStates refused = Qt::WindowMaximized | Qt::WindowFullScreen;
    if (kind_ == Kind::kBox || QApplication::activeModalWidget() != nullptr) {
        refused |= Qt::WindowMinimized;
    }
    if ((window->windowState() & refused) == 0) return false;
    // After the window manager's change has been taken in: asked back to the normal state,
    // the window manager shows the window again (a box with the window it belongs to).
    QTimer::singleShot(0, window, [window, refused] {
        if (window != nullptr && (window->windowState() & refused) != 0) {
            window->setWindowState(window->windowState() & ~refused);
        }
    });
    return false;
}
