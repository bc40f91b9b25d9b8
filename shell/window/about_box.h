// TAboutBox: the About box, a fixed dialog centred on the screen with the program's picture,
// product name, version and the maker's details on a bevelled panel, and an OK button.
#pragma once

#include <QDialog>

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
    void showEvent(QShowEvent* event) override;
};
