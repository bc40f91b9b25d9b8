// The window states that the program's windows do not have, undone as soon as a window
// manager gives them: the main window is never maximised or full screen, and while a modal
// box is open over it, it is not minimised either; a box (the About box, a message box) is
// never minimised, maximised or full screen. Each window tells the window manager so through
// its hints (fixed size, Motif hints without those buttons, a box transient for the main window
// and modal), but a window manager may offer them all the same: openbox offers minimising and
// full screen for every window and dialog, and draws a maximise button beside a minimise one.
#pragma once

#include <QObject>

class QWidget;

class RefusedStates final : public QObject {
public:
    enum class Kind { kMainWindow, kBox };

    // Watches `window` for as long as both live.
    RefusedStates(QWidget& window, Kind kind);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Kind kind_;
};
