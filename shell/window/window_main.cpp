#include "shell/window/window_main.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QTimer>
#include <memory>

#include "shell/files/file_layers.h"
#include "shell/files/stop_signals.h"
#include "shell/process/standard_descriptors.h"
#include "shell/process/utf8_process.h"
#include "shell/run/file_layer.h"
#include "shell/window/about_box.h"
#include "shell/window/dialogs.h"
#include "shell/window/display_check.h"
#include "shell/window/display_loss.h"
#include "shell/window/main_window.h"
#include "shell/window/qt_translations.h"

namespace {
// How often the event loop looks at the stop request between runs.
constexpr int kStopWatchMilliseconds = 100;
}  // namespace

int RunWindowProgram(int argc, char** argv, const WindowProgram& program, const char* picture,
                     BlockConverter& converter) {
    OpenClosedStandardDescriptors();
    IgnoreBrokenPipes();
    IgnoreFileSizeLimitSignal();
    ProcessStart process;
    process.arguments = ProgramArguments(argc, argv);

    // Qt sees the program's name alone, so that it takes no argument away.
    char fallback_name[] = "orvane";
    int qt_argc = 1;
    char* qt_argv[] = {argc > 0 ? argv[0] : fallback_name, nullptr};
    auto no_display = std::make_unique<NoDisplayReport>(qt_argv[0]);
    QApplication application(qt_argc, qt_argv);
    no_display.reset();
    // Qt reads the user's locale (LANG, LC_ALL, LC_MESSAGES) itself.
    const QtTranslations qt_texts(QLocale::system());
    // No application display name: Qt on X11 would append it to every other window's title.
    QApplication::setWindowIcon(QIcon(QString::fromUtf8(picture)));
    // With the system's separators, which the file-name rules look for ("\\" on Windows).
    const QString program_file = QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
    process.program_file = QFile::encodeName(program_file).toStdString();

    QtDialogs dialogs;
    QtMainWindow Form1(program, converter, HostFileLayer(), dialogs, std::move(process));
    // Transient for the main window, which it cannot be minimised apart from.
    TAboutBox AboutBox(QString::fromStdString(program.product_name), QString::fromUtf8(picture),
                       &Form1);
    Form1.SetAboutBox(&AboutBox);
    // A display that goes away ends the program with the status of its last run.
    const DisplayLossExit display_loss([&Form1] { return Form1.Form().ExitStatusNow(); });
    // A stop signal ends a run before its next block (the run asks the form) and, between
    // runs, the program through the event loop, which this timer wakes.
    StopRequest stop;
    const StopSignals stop_signals(stop);
    Form1.Form().SetStopRequest(&stop);
    QTimer stop_watch;
    QObject::connect(&stop_watch, &QTimer::timeout, [&Form1] { Form1.Form().StopSignalled(); });
    stop_watch.start(kStopWatchMilliseconds);
    Form1.show();
    const int loop_status = QApplication::exec();
    return loop_status != 0 ? loop_status : Form1.Form().ExitStatus();
}
