// Times one conversion run of the orvane800 window, gauge and all, as its start button starts
// it, on the offscreen platform unless QT_QPA_PLATFORM says otherwise:
//   window_run_bench SOURCE DEST
// Prints the run's wall, user and system time in microseconds on standard output (the user and
// system time of all the program's threads during the run), and on standard error the number of
// times the gauge was painted. The message boxes are answered at once. The window's files are
// those of orvane800 (the host's layer, the run's chunk pipeline).
#include <sys/resource.h>

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <chrono>
#include <cstdio>

#include "apps/orvane800/orvane800_program.h"
#include "calls/call_converter.h"
#include "shell/files/file_layers.h"
#include "shell/run/conversion_run.h"
#include "shell/window/gauge.h"
#include "shell/window/main_window.h"

namespace {

// Every box is answered as soon as it is shown; the last message is kept.
class AnsweredDialogs final : public Dialogs {
public:
    QString last_message;
    void Message(QWidget*, MessageKind, const QString&, const QString& text) override {
        last_message = text;
    }
    QStringList ChooseFiles(QWidget*, const QtFileDialogSetup&) override { return {}; }
    void ShowModal(QDialog&) override {}
};

class PaintCounter final : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: window_run_bench SOURCE DEST\n", stderr);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qt_argc = 1;
    QApplication application(qt_argc, argv);

    const WindowProgram program = Orvane800Program();
    calls::CallConverter converter;
    AnsweredDialogs dialogs;
    FileLayer& files = HostFileLayer();
    QtMainWindow form(program, converter, files, dialogs, ProcessStart{{}, argv[0]});
    form.show();
    QApplication::processEvents();
    PaintCounter counter;
    form.ProgressBar1->installEventFilter(&counter);
    form.EditSource->setText(QString::fromLocal8Bit(argv[1]));
    form.EditDest->setText(QString::fromLocal8Bit(argv[2]));

    struct rusage usage_before {
    }, usage_after{};
    ::getrusage(RUSAGE_SELF, &usage_before);
    const auto start = std::chrono::steady_clock::now();
    form.Form().Button1Click();
    const auto end = std::chrono::steady_clock::now();
    ::getrusage(RUSAGE_SELF, &usage_after);

    const auto microseconds = [](const timeval& before, const timeval& after) {
        return static_cast<long long>(after.tv_sec - before.tv_sec) * 1000000 +
               (after.tv_usec - before.tv_usec);
    };
    std::printf("%lld %lld %lld\n",
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::microseconds>(end - start).count()),
                microseconds(usage_before.ru_utime, usage_after.ru_utime),
                microseconds(usage_before.ru_stime, usage_after.ru_stime));
    std::fprintf(stderr, "window_run_bench: gauge painted %d times; %s\n", counter.paints,
                 dialogs.last_message.toUtf8().constData());
    return dialogs.last_message == QString::fromUtf8(run_text::kDone) ? 0 : 1;
}
