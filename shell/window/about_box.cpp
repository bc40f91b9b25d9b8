#include "shell/window/about_box.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include "shell/form/window_facts.h"
#include "shell/window/refused_states.h"
#include "shell/window/window_font.h"

namespace {

QString Text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

void Place(QWidget& widget, const FormPlace& place) {
    widget.setGeometry(place.left, place.top, place.width, place.height);
}

// A one-line label at the corner of its place, sized to its text.
QLabel* OneLineLabel(const QString& text, const FormPlace& place, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->move(place.left, place.top);
    return label;
}

}  // namespace

TAboutBox::TAboutBox(const QString& product_name, const QString& picture, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    const AboutBoxFacts facts = AboutBoxFactsOf();
    setWindowTitle(QString::fromStdString(facts.title));
    setFont(WindowFont());
    setFixedSize(facts.client_width, facts.client_height);

    // Raised inside, lowered outside: the sunken box of an etched line.
    Panel1 = new QFrame(this);
    Panel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Panel1->setLineWidth(1);
    Place(*Panel1, facts.panel);

    ProgramIcon = new QLabel(Panel1);
    Place(*ProgramIcon, facts.picture);
    ProgramIcon->setScaledContents(true);
    ProgramIcon->setPixmap(QPixmap(picture));

    ProductName = OneLineLabel(product_name, facts.product_name, Panel1);
    Version = OneLineLabel(Text(facts.version.text), facts.version.place, Panel1);
    Copyright = OneLineLabel(Text(facts.copyright.text), facts.copyright.place, Panel1);
    Comments = new QLabel(Text(facts.comments.text), Panel1);
    Comments->setWordWrap(true);
    Comments->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Place(*Comments, facts.comments.place);

    OKButton = new QPushButton(Text(facts.ok_button.text), this);
    Place(*OKButton, facts.ok_button.place);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    new RefusedStates(*this, RefusedStates::Kind::kBox);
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
