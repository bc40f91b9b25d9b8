#include "shell/window/about_box.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include "shell/window/window_font.h"

TAboutBox::TAboutBox(const QString& product_name, const QString& picture, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("About"));
    setFont(WindowFont());
    setFixedSize(298, 213);

    // Raised inside, lowered outside: the sunken box of an etched line.
    Panel1 = new QFrame(this);
    Panel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Panel1->setLineWidth(1);
    Panel1->setGeometry(8, 8, 281, 161);

    ProgramIcon = new QLabel(Panel1);
    ProgramIcon->setGeometry(8, 8, 80, 80);
    ProgramIcon->setScaledContents(true);
    ProgramIcon->setPixmap(QPixmap(picture));

    ProductName = new QLabel(product_name, Panel1);
    ProductName->move(104, 16);
    Version = new QLabel(QStringLiteral("Version: 20.04.2001"), Panel1);
    Version->move(104, 40);
    Copyright = new QLabel(QStringLiteral("Orvane converters for S12 exchanges"), Panel1);
    Copyright->move(8, 96);
    Comments = new QLabel(QStringLiteral("Charging files turned into boxed text tables."), Panel1);
    Comments->setWordWrap(true);
    Comments->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Comments->setGeometry(8, 112, 113, 39);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setGeometry(111, 180, 75, 25);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    create();
    windowHandle()->installEventFilter(this);
}

// Centred just before it is mapped, with the frame as far as it is known; the window manager
// is asked to place the frame itself there.
bool TAboutBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == windowHandle() && event->type() == QEvent::Show) Centre();
    return QDialog::eventFilter(watched, event);
}

// The frame becomes known only once the window manager has framed the box, at its first
// opening: then it is centred again, frame included.
void TAboutBox::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    if (isVisible() && windowHandle()->frameMargins() != centred_margins_) Centre();
}

void TAboutBox::Centre() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    centred_margins_ = windowHandle()->frameMargins();
    QRect frame = QRect(QPoint(), size()).marginsAdded(centred_margins_);
    frame.moveCenter(screen->availableGeometry().center());
    windowHandle()->setFramePosition(frame.topLeft());
}
