// TAboutBox: the About box, a fixed dialog centred on the screen at every opening, with the
// program's picture, product name, version and the maker's details on a bevelled panel, and an OK
// button; its texts and places from AboutBoxFactsOf (shell/form/window_facts.h). Made with the
// main window as its parent, it is transient for it: no minimise or maximise button, and never
// minimised, maximised or full screen (RefusedStates).
#pragma once

#include <QDialog>
#include <QMargins>

class QFrame;
class QLabel;
class QPushButton;

class TAboutBox : public QDialog {
    Q_OBJECT

public:
    TAboutBox(const QString& product_name, const QString& picture, QWidget* parent = nullptr);

    QFrame* Panel1;
    QLabel* ProgramIcon;
    QLabel* ProductName;
    QLabel* Version;
    QLabel* Copyright;
    QLabel* Comments;
    QPushButton* OKButton;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    // Centred on the screen, frame included, as far as the frame is known.
    void Centre();
    QMargins centred_margins_;
};
