#include "shell/window/main_window.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleOptionMenuItem>
#include <QWindow>
#include <algorithm>

#include "shell/window/about_box.h"
#include "shell/window/display_loss.h"
#include "shell/window/gauge.h"
#include "shell/window/refused_states.h"
#include "shell/window/source_drop.h"
#include "shell/window/window_font.h"

namespace {

// The menu bar's style: the menus are reached from the keyboard by Alt alone (and F10, see
// keyPressEvent), no letter is underlined, the item chosen from the keyboard is drawn selected
// before any menu opens, and the items are narrowed just enough for all commands to fit on one
// line in the window's width, for fonts wider than the one the window was drawn for.
class MenuBarStyle final : public QProxyStyle {
public:
    MenuBarStyle(QObject* owner, int trim) : trim_(trim) { setParent(owner); }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
        if (type == CT_MenuBarItem) result.rwidth() -= trim_;
        return result;
    }
    // Styles draw a selected item only while its menu is open or pressed (sunken); the bar
    // has the focus while it is moved along from the keyboard.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element == CE_MenuBarItem && item != nullptr && widget != nullptr &&
            widget->hasFocus() && (item->state & State_Selected) != 0) {
            QStyleOptionMenuItem selected = *item;
            selected.state |= State_Sunken;
            QProxyStyle::drawControl(element, &selected, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_MenuBar_AltKeyNavigation) return 1;
        if (hint == SH_UnderlineShortcut) return 0;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }

private:
    int trim_;
};

// While it is installed on the application, every event that a person's keyboard, mouse or
// drag makes is taken and dropped; so is a request of the window manager to close a window
// (as Alt+F4 makes it).
class InputDrop final : public QObject {
public:
    InputDrop() { QCoreApplication::instance()->installEventFilter(this); }
    ~InputDrop() override { QCoreApplication::instance()->removeEventFilter(this); }
    InputDrop(const InputDrop&) = delete;
    InputDrop& operator=(const InputDrop&) = delete;

    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::Shortcut:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::NonClientAreaMouseButtonPress:
            case QEvent::NonClientAreaMouseButtonRelease:
            case QEvent::NonClientAreaMouseButtonDblClick:
            case QEvent::Wheel:
            case QEvent::ContextMenu:
            case QEvent::InputMethod:
            case QEvent::TouchBegin:
            case QEvent::TouchUpdate:
            case QEvent::TouchEnd:
            case QEvent::DragEnter:
            case QEvent::DragMove:
            case QEvent::Drop:
            case QEvent::Close:
                event->ignore();
                return true;
            default:
                return false;
        }
    }
};

QString Text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// A filter as Qt writes it: "s12 (*.s12)"; "*.*" lists every file, as on Windows.
QString QtFilter(const FileFilter& filter) {
    const QString pattern = filter.pattern == "*.*" ? QStringLiteral("*") : Text(filter.pattern);
    return Text(filter.description) + QStringLiteral(" (") + pattern + QLatin1Char(')');
}

}  // namespace

QtMainWindow::QtMainWindow(const WindowProgram& program, BlockConverter& converter,
                           FileLayer& files, Dialogs& dialogs, ProcessStart process,
                           QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint),
      dialogs_(dialogs),
      facts_(MainWindowFactsOf(program)) {
    setWindowTitle(Text(program.title));
    setFont(WindowFont());
    BuildControls();
    BuildMenu();
    // Drops on the fields go to the window, which hands them to the form.
    setAcceptDrops(true);
    EditSource->setAcceptDrops(false);
    EditDest->setAcceptDrops(false);
    // The client area has a fixed size; the window is as large as it and the menu bar.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    move(facts_.left, facts_.top);
    new RefusedStates(*this, RefusedStates::Kind::kMainWindow);
    create();
    windowHandle()->installEventFilter(this);
    form_ = std::make_unique<TForm1>(program, converter, files, *this, std::move(process));
}

QtMainWindow::~QtMainWindow() = default;

namespace {

void Place(QWidget& widget, const FormPlace& place) {
    widget.setGeometry(place.left, place.top, place.width, place.height);
}

}  // namespace

void QtMainWindow::BuildControls() {
    auto* client = new QWidget(this);
    client->setFixedSize(facts_.client_width, facts_.client_height);
    setCentralWidget(client);

    EditSource = new QLineEdit(Text(facts_.edit_source.text), client);
    Place(*EditSource, facts_.edit_source.place);
    EditDest = new QLineEdit(Text(facts_.edit_dest.text), client);
    Place(*EditDest, facts_.edit_dest.place);
    ProgressBar1 = new TGauge(client);
    Place(*ProgressBar1, facts_.gauge);
    Button1 = new QPushButton(Text(facts_.button1.text), client);
    Place(*Button1, facts_.button1.place);

    setTabOrder(Button1, EditSource);
    setTabOrder(EditSource, EditDest);
    Button1->setFocus();
    connect(Button1, &QPushButton::clicked, this, [this] { form_->Button1Click(); });
    connect(EditSource, &QLineEdit::textEdited, this,
            [this] { form_->FieldEdited(FormControl::kEditSource); });
    connect(EditDest, &QLineEdit::textEdited, this,
            [this] { form_->FieldEdited(FormControl::kEditDest); });
}

QAction* QtMainWindow::AddCommand(QWidget& menu, const MenuFacts& item) {
    auto* action = new QAction(Text(item.caption), &menu);
    menu.addAction(action);
    const FormMenuItem command = item.command;
    connect(action, &QAction::triggered, this, [this, command] { form_->MenuClick(command); });
    ItemAction(command) = action;
    return action;
}

void QtMainWindow::BuildMenu() {
    QMenuBar* bar = menuBar();
    bar->setNativeMenuBar(false);
    for (const MenuFacts& item : facts_.menu_bar) {
        if (item.items.empty()) {
            AddCommand(*bar, item);
            continue;
        }
        FormatMenu = bar->addMenu(Text(item.caption));
        // A menu is a window of its own, to which the window's font does not pass by itself.
        FormatMenu->setFont(font());
        // Plain check items, not a group: the form keeps exactly one checked.
        for (const MenuFacts& layout : item.items) {
            AddCommand(*FormatMenu, layout)->setCheckable(true);
        }
    }
    const int excess = std::max(0, bar->sizeHint().width() - facts_.client_width);
    const auto items = static_cast<int>(bar->actions().size());
    bar->setStyle(new MenuBarStyle(bar, (excess + items - 1) / items));
}

bool QtMainWindow::eventFilter(QObject* watched, QEvent* event) {
    // The window as a whole, frame included, at (280, 167): just before the window is mapped,
    // its size final, the window manager is asked to place the frame there.
    if (!exposed_ && watched == windowHandle() && event->type() == QEvent::Show) {
        windowHandle()->setFramePosition(QPoint(facts_.left, facts_.top));
    }
    // The first exposure of the window is its first size notification: the unattended run
    // has to start after the window and its fields have been drawn.
    if (!exposed_ && watched == windowHandle() && event->type() == QEvent::Expose &&
        windowHandle()->isExposed()) {
        exposed_ = true;
        // Queued, so that the window paints itself before the run holds the thread.
        QMetaObject::invokeMethod(
            this, [this] { form_->FirstShown(); }, Qt::QueuedConnection);
    }
    return QMainWindow::eventFilter(watched, event);
}

void QtMainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (form_) form_->SizeChanged();
}

void QtMainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (form_ && event->type() == QEvent::WindowStateChange) form_->SizeChanged();
}

// F10 moves to the menu bar as Alt alone does: the bar is handed the Alt key's press and
// release at the control that has the focus.
void QtMainWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_F10 || event->modifiers() != Qt::NoModifier) {
        QMainWindow::keyPressEvent(event);
        return;
    }
    QWidget* target = focusWidget() != nullptr ? focusWidget() : this;
    QKeyEvent alt_press(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QCoreApplication::sendEvent(target, &alt_press);
    QKeyEvent alt_release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &alt_release);
}

// Taken as a copy (or a link), whatever the drag proposes.
void QtMainWindow::dragEnterEvent(QDragEnterEvent* event) {
    const Qt::DropAction action = SourceDropAction(event->possibleActions());
    if (action == Qt::IgnoreAction) return;
    if (!form_->AcceptsDrop(DraggedFileNames(event->mimeData()))) return;
    event->setDropAction(action);
    event->accept();
}

void QtMainWindow::dropEvent(QDropEvent* event) {
    const Qt::DropAction action = SourceDropAction(event->possibleActions());
    if (action == Qt::IgnoreAction) return;
    if (!form_->SourceDropped(DraggedFileNames(event->mimeData()))) return;
    event->setDropAction(action);
    event->accept();
}

void QtMainWindow::DropInput() {
    if (DisplayConnectionBroken()) return;  // nothing comes any more, and Qt would end here
    const InputDrop drop;
    // Everything the display sent until now, read and delivered to the filter.
    QGuiApplication::sync();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtMainWindow::EndProgram() {
    QCoreApplication::exit(0);  // every event loop of the thread, the modal boxes' included
}

bool QtMainWindow::DisplayLost() {
    return DisplayConnectionBroken();
}

QLineEdit* QtMainWindow::Edit(FormControl field) const {
    return field == FormControl::kEditSource ? EditSource : EditDest;
}

QAction*& QtMainWindow::ItemAction(FormMenuItem item) {
    switch (item) {
        case FormMenuItem::kSourceMenu:
            return SourceMenu;
        case FormMenuItem::kDestMenu:
            return DestMenu;
        case FormMenuItem::kColumnMenu:
            return ColumnMenu;
        case FormMenuItem::kTableMenu:
            return TableMenu;
        case FormMenuItem::kAboutMenu:
            return AboutMenu;
        case FormMenuItem::kExitMenu:
            break;
    }
    return ExitMenu;
}

std::string QtMainWindow::FieldText(FormControl field) {
    return Edit(field)->text().toStdString();
}

void QtMainWindow::SetFieldText(FormControl field, const std::string& text) {
    Edit(field)->setText(Text(text));
}

void QtMainWindow::RepaintNow(FormControl control) {
    switch (control) {
        case FormControl::kButton1:
            Button1->repaint();
            break;
        case FormControl::kEditSource:
            EditSource->repaint();
            break;
        case FormControl::kEditDest:
            EditDest->repaint();
            break;
    }
}

void QtMainWindow::SetChecked(FormMenuItem item, bool checked) {
    if (QAction* action = ItemAction(item)) action->setChecked(checked);
}

void QtMainWindow::SetGaugeMax(std::uint64_t max) {
    ProgressBar1->SetMaxValue(max);
}

void QtMainWindow::SetGaugePosition(std::uint64_t position) {
    ProgressBar1->SetProgress(position);
}

void QtMainWindow::ShowMessage(MessageKind kind, const std::string& title,
                               const std::string& text) {
    dialogs_.Message(this, kind, Text(title), Text(text));
}

std::vector<std::string> QtMainWindow::ChooseFiles(const FileDialogSetup& setup) {
    QtFileDialogSetup qt;
    qt.kind = setup.kind;
    for (const FileFilter& filter : setup.filters) qt.filters << QtFilter(filter);
    qt.initial_folder = Text(setup.initial_folder);
    qt.file_name = Text(setup.file_name);
    qt.multi_select = setup.multi_select;
    std::vector<std::string> names;
    // Qt's dialogs give "/" on every system.
    for (const QString& name : dialogs_.ChooseFiles(this, qt)) {
        names.push_back(QDir::toNativeSeparators(name).toStdString());
    }
    return names;
}

void QtMainWindow::ShowAboutBox() {
    if (AboutBox != nullptr) dialogs_.ShowModal(*AboutBox);
}
