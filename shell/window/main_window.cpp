#include "shell/window/main_window.h"

#include <QAction>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QWindow>
#include <exception>

#include "shell/run/command_line.h"
#include "shell/run/conversion_run.h"
#include "shell/run/error_report.h"
#include "shell/run/file_names.h"
#include "shell/window/about_box.h"
#include "shell/window/gauge.h"
#include "shell/window/source_drop.h"

namespace {

constexpr int kClientHeight = 140;

// The file layer's names: UTF-8 on Windows, the system's own encoding elsewhere.
QString FromFileName(const std::string& name) {
#if defined(_WIN32)
    return QString::fromStdString(name);
#else
    return QFile::decodeName(QByteArray::fromStdString(name));
#endif
}

std::string ToFileName(const QString& name) {
#if defined(_WIN32)
    return name.toStdString();
#else
    return QFile::encodeName(name).toStdString();
#endif
}

// Narrows the menu bar's items just enough for all commands to fit on one line in the
// window's width, for fonts wider than the one the window was drawn for.
class MenuBarFit final : public QProxyStyle {
public:
    MenuBarFit(QObject* owner, int trim) : trim_(trim) { setParent(owner); }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
        if (type == CT_MenuBarItem) result.rwidth() -= trim_;
        return result;
    }

private:
    int trim_;
};

}  // namespace

template <class Handler>
bool TForm1::Guarded(Handler handler) {
    std::string message;
    try {
        handler();
        return true;
    } catch (const std::exception& error) {
        message = error.what();
    } catch (...) {
        message = "unknown error";
    }
    dialogs_.Message(this, MessageKind::kError, QGuiApplication::applicationDisplayName(),
                     QString::fromStdString(ErrorReportText(message)));
    return false;
}

TForm1::TForm1(const WindowProgram& program, BlockConverter& converter, FileLayer& files,
               Dialogs& dialogs, ProcessStart process, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint),
      program_(program),
      converter_(converter),
      files_(files),
      dialogs_(dialogs),
      process_(std::move(process)) {
    setWindowTitle(program_.title);
    setFont(WindowFont());
    BuildControls();
    BuildMenu();
    // Drops on the fields go to the window, which takes a dropped file as the source.
    setAcceptDrops(true);
    EditSource->setAcceptDrops(false);
    EditDest->setAcceptDrops(false);
    // The client area has a fixed size; the window is as large as it and the menu bar.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    move(280, 167);

    OpenDialog1.kind = FileDialogSetup::Kind::kOpen;
    OpenDialog1.filters = {QStringLiteral("s12 (*.s12)"), QStringLiteral("*.* (*)")};
    OpenDialog1.initial_folder = HostDialogFolder(program_.open_dialog_folder);
    OpenDialog1.multi_select = true;
    SaveDialog1.kind = FileDialogSetup::Kind::kSave;

    Guarded([this] { FormCreate(); });
}

TForm1::~TForm1() = default;

void TForm1::BuildControls() {
    auto* client = new QWidget(this);
    client->setFixedSize(program_.client_width, kClientHeight);
    setCentralWidget(client);

    EditSource = new QLineEdit(QStringLiteral("EditSource"), client);
    EditSource->setGeometry(8, 8, program_.field_width, 21);
    EditDest = new QLineEdit(QStringLiteral("EditDest"), client);
    EditDest->setGeometry(8, 40, program_.field_width, 21);
    ProgressBar1 = new TGauge(client);
    ProgressBar1->setGeometry(8, 72, program_.field_width, 17);
    Button1 = new QPushButton(QStringLiteral("Старт"), client);
    Button1->setGeometry(program_.button_left, 104, 81, 25);

    setTabOrder(Button1, EditSource);
    setTabOrder(EditSource, EditDest);
    Button1->setFocus();
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

void TForm1::BuildMenu() {
    QMenuBar* bar = menuBar();
    bar->setNativeMenuBar(false);
    SourceMenu = bar->addAction(QStringLiteral("Источник"));
    DestMenu = bar->addAction(QStringLiteral("Назначение"));
    if (program_.has_format_menu) {
        FormatMenu = bar->addMenu(QStringLiteral("Формат"));
        ColumnMenu = FormatMenu->addAction(QStringLiteral("Столбец"));
        TableMenu = FormatMenu->addAction(QStringLiteral("Таблица"));
        // Plain check items, not a group: their handlers keep exactly one checked.
        ColumnMenu->setCheckable(true);
        TableMenu->setCheckable(true);
        ColumnMenu->setChecked(true);
        connect(ColumnMenu, &QAction::triggered, this, [this] { ColumnMenuClick(); });
        connect(TableMenu, &QAction::triggered, this, [this] { TableMenuClick(); });
    }
    AboutMenu = bar->addAction(QStringLiteral("О программе"));
    ExitMenu = bar->addAction(QStringLiteral("Выход"));
    const int excess = bar->sizeHint().width() - program_.client_width;
    if (excess > 0) {
        const auto items = static_cast<int>(bar->actions().size());
        bar->setStyle(new MenuBarFit(bar, (excess + items - 1) / items));
    }
    connect(SourceMenu, &QAction::triggered, this,
            [this] { Guarded([this] { SourceMenuClick(); }); });
    connect(DestMenu, &QAction::triggered, this, [this] { Guarded([this] { DestMenuClick(); }); });
    connect(AboutMenu, &QAction::triggered, this,
            [this] { Guarded([this] { AboutMenuClick(); }); });
    connect(ExitMenu, &QAction::triggered, this, [this] { ExitMenuClick(); });
}

void TForm1::FormCreate() {
    program_.init_converter();
    EditSource->clear();
    EditDest->clear();
    run_pending_ = true;
    const FileNameFields fields = ReadCommandLine(process_.arguments, process_.program_file,
                                                  program_.default_dest_name, files_);
    EditSource->setText(FromFileName(fields.source));
    EditDest->setText(FromFileName(fields.dest));
}

// The first size notification is the first exposure of the window: the unattended run has
// to start after the window and its fields have been drawn.
void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!watching_window_ && windowHandle() != nullptr) {
        windowHandle()->installEventFilter(this);
        watching_window_ = true;
    }
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (!first_shown_ && watched == windowHandle() && event->type() == QEvent::Expose &&
        windowHandle()->isExposed()) {
        first_shown_ = true;
        // Queued, so that the window paints itself before the run holds the thread.
        QMetaObject::invokeMethod(
            this, [this] { FormResize(); }, Qt::QueuedConnection);
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (first_shown_) FormResize();
}

void TForm1::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (first_shown_ && event->type() == QEvent::WindowStateChange) FormResize();
}

void TForm1::FormResize() {
    if (!run_pending_) return;
    Button1->repaint();
    EditSource->repaint();
    EditDest->repaint();
    if (ArgumentCount() >= 1) Button1Click();
}

void TForm1::Button1Click() {
    RunOutcome outcome = RunOutcome::kSucceeded;
    const bool returned =
        Guarded([this, &outcome] { outcome = ::Button1Click(*this, converter_, files_); });
    last_run_failed_ = !returned || outcome != RunOutcome::kSucceeded;
}

void TForm1::SourceMenuClick() {
    OpenDialog1.initial_folder = HostDialogFolder(program_.open_dialog_folder);
    if (!files_.DirectoryExists(ToFileName(OpenDialog1.initial_folder))) {
        OpenDialog1.initial_folder.clear();
    }
    const QStringList chosen = dialogs_.ChooseFiles(this, OpenDialog1);
    if (chosen.isEmpty()) return;
    SourceChosen(chosen.front());
}

void TForm1::SourceChosen(const QString& name) {
    OpenDialog1.file_name = name;
    const QString native = QDir::toNativeSeparators(name);  // dialogs give "/" on every system
    EditSource->setText(native);
    EditDest->setText(FromFileName(DerivedDestination(files_, ToFileName(native))));
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    if (!DroppedSourceFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
    const QString name = DroppedSourceFile(event->mimeData());
    if (name.isEmpty()) return;
    event->acceptProposedAction();
    Guarded([this, &name] { SourceChosen(name); });
}

void TForm1::DestMenuClick() {
    const QStringList chosen = dialogs_.ChooseFiles(this, SaveDialog1);
    if (chosen.isEmpty()) return;
    SaveDialog1.file_name = chosen.front();
    EditDest->setText(QDir::toNativeSeparators(chosen.front()));
}

void TForm1::ColumnMenuClick() {
    ColumnMenu->setChecked(true);
    TableMenu->setChecked(false);
}

void TForm1::TableMenuClick() {
    TableMenu->setChecked(true);
    ColumnMenu->setChecked(false);
}

void TForm1::AboutMenuClick() {
    if (AboutBox != nullptr) dialogs_.ShowModal(*AboutBox);
}

void TForm1::ExitMenuClick() {
    close();
}

std::string TForm1::SourceName() {
    return ToFileName(EditSource->text());
}

std::string TForm1::DestName() {
    return ToFileName(EditDest->text());
}

void TForm1::SetDestName(const std::string& name) {
    EditDest->setText(FromFileName(name));
}

void TForm1::ShowMessage(const RunMessage& message, const std::exception*) {
    dialogs_.Message(this, message.kind, QGuiApplication::applicationDisplayName(),
                     QString::fromUtf8(message.text));
}

void TForm1::SetGaugeMax(std::uint64_t max) {
    ProgressBar1->SetMaxValue(max);
}

void TForm1::SetGaugePosition(std::uint64_t position) {
    ProgressBar1->SetProgress(position);
}

bool TForm1::TableLayoutChosen() {
    return TableMenu != nullptr && TableMenu->isChecked();
}
