/*
 * While the guard lives, a Qt message handler turns Qt's fatal message into one line on standard
 * error and exit status 1; the destructor puts the earlier handler back.
 */
#include "shell/window/display_check.h"

#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// At file scope because Qt takes a plain function pointer, which carries no state.
std::string program;
QtMessageHandler previous = nullptr;

void Report(QtMsgType type, const QMessageLogContext&, const QString&) {
    if (type != QtFatalMsg) return;  // Qt's warnings before its abort are not shown
    std::fprintf(stderr,
                 "%s: cannot open a display: this program needs a graphical display; "
                 "s12conv converts without one\n",
                 program.c_str());
    // _Exit need not flush streams and runs no destructors.
    std::fflush(stderr);
    std::_Exit(1);
}

}  // namespace

NoDisplayReport::NoDisplayReport(const char* program_name) {
    program = program_name;
    const std::string::size_type slash = program.find_last_of('/');
    if (slash != std::string::npos) program.erase(0, slash + 1);
    previous = qInstallMessageHandler(Report);
}

NoDisplayReport::~NoDisplayReport() {
    qInstallMessageHandler(previous);
}
