/*
 * Builds a real main window on scripted dialogs and a file layer that wraps the host's, so a test
 * drives the program's own form without a user. Window picks the converter and program data, wires
 * them to the form and records the gauge. Dialogs that go through ScriptedDialogs are recorded and
 * return at once; for real modal widgets, AnswerNextModal polls from a timer. Sample files come
 * from a separate process, whose failure is thrown as an exception.
 */
#include "gui_support.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cerrno>
#include <stdexcept>

#include "apps/orvane800/orvane800_program.h"
#include "apps/orvane803/orvane803_program.h"
#include "calls/call_converter.h"
#include "meters/meter_converter.h"
#include "shell/files/file_layers.h"
#include "shell/run/conversion_run.h"
#include "shell/window/gauge.h"
#include "support/test_support.h"

// The pictures are in this static library, which nothing else would pull them from.
static void InitPictures() {
    // Q_INIT_RESOURCE must not be used inside a namespace, so this function stays outside
    // gui_testing.
    Q_INIT_RESOURCE(orvane800);
    Q_INIT_RESOURCE(orvane803);
}

namespace gui_testing {

void ScriptedDialogs::Message(QWidget* parent, MessageKind kind, const QString& title,
                              const QString& text) {
    messages.push_back({kind, title, text, parent});
    if (on_message) on_message(messages.back());
}

QStringList ScriptedDialogs::ChooseFiles(QWidget*, const QtFileDialogSetup& setup) {
    file_dialogs.push_back(setup);
    // The setup is already recorded here, so a cancelled dialog still appears in file_dialogs.
    if (answers.empty()) return {};
    QStringList answer = answers.front();
    answers.pop_front();
    return answer;
}

QStringList ScriptedDialogs::Texts() const {
    QStringList texts;
    for (const ShownMessage& message : messages) texts.push_back(message.text);
    return texts;
}

WindowProgram ProgramData(Program program) {
    return program == Program::k800 ? Orvane800Program() : Orvane803Program();
}

Window::Window(Program program, std::vector<std::string> arguments, std::string program_file,
               std::optional<WindowProgram> data)
    : files(HostFileLayer()), data_(data ? *data : ProgramData(program)) {
    // The converter follows `program` even when `data` replaces the program's own data.
    if (program == Program::k800) {
        converter_ = std::make_unique<calls::CallConverter>();
    } else {
        converter_ = std::make_unique<meters::MeterConverter>();
    }
    QApplication::setApplicationDisplayName(QString::fromStdString(data_.title));
    form_ =
        std::make_unique<QtMainWindow>(data_, *converter_, files, dialogs,
                                       ProcessStart{std::move(arguments), std::move(program_file)});
    QObject::connect(form_->ProgressBar1, &TGauge::Changed, form_.get(), [this] {
        const QString state = GaugeState(*form_);
        // Only consecutive repeats are dropped: 3/0, 3/1, 3/1, 3/0 is kept as 3/0, 3/1, 3/0.
        if (gauge_states.isEmpty() || gauge_states.back() != state) gauge_states << state;
    });
}

// Members are destroyed in reverse order of declaration, so form_ goes first, while the converter,
// files and dialogs handed to it still exist.
Window::~Window() = default;

void Window::ShowAndSettle() {
    form_->show();
    if (!QTest::qWaitForWindowExposed(form_.get())) throw std::runtime_error("never exposed");
    // The first size notification is a queued call made while the exposure was handled.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

void MakeSample(Program program, const std::string& name, int blocks, int extra) {
    const QStringList arguments = {program == Program::k800 ? "800" : "803",
                                   QString::fromStdString(name),
                                   "--blocks",
                                   QString::number(blocks),
                                   "--extra",
                                   QString::number(extra)};
    // execute waits for the process to end and returns a negative value when it cannot start or
    // crashes, so this test catches those cases too.
    if (QProcess::execute(QStringLiteral(S12GEN_PATH), arguments) != 0) {
        throw std::runtime_error("s12gen failed");
    }
}

std::string CoreOutput(Program program, const std::string& source, const std::string& dest,
                       bool table_layout) {
    return testing_support::CoreOutput(program == Program::k800 ? 800 : 803, HostFileLayer(),
                                       source, dest, table_layout);
}

void PrepareApplication() {
    InitPictures();
    QApplication::setQuitOnLastWindowClosed(false);
}

QString GaugeState(const QtMainWindow& form) {
    return QString::number(form.ProgressBar1->MaxValue()) + '/' +
           QString::number(form.ProgressBar1->Progress());
}

// Call this before opening the modal widget, whose own event loop then fires the timer; check the
// returned flag after it closes.
std::shared_ptr<bool> AnswerNextModal(std::function<void(QWidget*)> answer) {
    auto answered = std::make_shared<bool>(false);
    auto* timer = new QTimer;
    auto waited = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, answered, waited, answer] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr && modal->isVisible()) {
            // Stopped before `answer` runs, because an event loop inside `answer` would otherwise
            // fire the timer again and answer twice.
            timer->stop();
            // Deletion is deferred because the timer's connection holds the lambda that is
            // running.
            timer->deleteLater();
            *answered = true;
            answer(modal);
        } else if (++*waited > 500) {
            // Reached on tick 501, about five seconds at 10 ms each; the flag stays false, and
            // rejecting the open dialogs lets a blocked test go on.
            timer->stop();
            timer->deleteLater();
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* dialog = qobject_cast<QDialog*>(widget)) dialog->reject();
            }
        }
    });
    timer->start(10);
    return answered;
}

QString FromFileName(const std::string& name) {
    return QFile::decodeName(QByteArray::fromStdString(name));
}

}  // namespace gui_testing
