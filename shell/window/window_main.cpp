#include "shell/window/window_main.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>

#include "shell/files/file_layers.h"
#include "shell/files/standard_descriptors.h"
#include "shell/files/utf8_process.h"
#include "shell/run/file_layer.h"
#include "shell/window/about_box.h"
#include "shell/window/dialogs.h"
#include "shell/window/main_window.h"

int RunWindowProgram(int argc, char** argv, const WindowProgram& program,
                     BlockConverter& converter) {
    OpenClosedStandardDescriptors();
    ProcessStart process;
    process.arguments = ProgramArguments(argc, argv);

    // Qt sees the program's name alone, so that it takes no argument away.
    char fallback_name[] = "orvane";
    int qt_argc = 1;
    char* qt_argv[] = {argc > 0 ? argv[0] : fallback_name, nullptr};
    QApplication application(qt_argc, qt_argv);
    QApplication::setApplicationDisplayName(program.title);
    QApplication::setWindowIcon(QIcon(program.picture));
    // With the system's separators, which the file-name rules look for ("\\" on Windows).
    const QString program_file = QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
#if defined(_WIN32)
    process.program_file = program_file.toUtf8().toStdString();  // the Win32 layer's names
#else
    process.program_file = QFile::encodeName(program_file).toStdString();
#endif

    QtDialogs dialogs;
    TForm1 Form1(program, converter, HostFileLayerReadingAhead(), dialogs, std::move(process));
    TAboutBox AboutBox(program.product_name, program.picture);
    Form1.SetAboutBox(&AboutBox);
    Form1.show();
    const int loop_status = QApplication::exec();
    return loop_status != 0 ? loop_status : Form1.ExitStatus();
}
