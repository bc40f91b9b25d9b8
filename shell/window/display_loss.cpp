/*
 * Report hands a Qt message to the earlier handler, then ends the process with the stored status
 * if the message tells of a broken X11 connection and xcb confirms the error. DisplayLossExit
 * installs that handler and puts the earlier one back.
 */
#include "shell/window/display_loss.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

// Kept at file level because a Qt message handler is a plain function and carries no object.
std::function<int()> exit_status;
QtMessageHandler previous = nullptr;

void Report(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (previous != nullptr) {
        previous(type, context, message);
    } else {
        std::fprintf(stderr, "%s\n", qPrintable(message));
    }
    // Qt's words just before its exit(1) when the connection has broken.
    if (type == QtWarningMsg && message.startsWith(QLatin1String("The X11 connection broke")) &&
        DisplayConnectionBroken() && exit_status) {
        std::fflush(stderr);
        std::exit(exit_status());
    }
}

}  // namespace

bool DisplayConnectionBroken() {
    // The application's connection, looked up once for each application object: a run asks
    // before every chunk.
    static const QGuiApplication* application = nullptr;
    static xcb_connection_t* connection = nullptr;
    if (qGuiApp == nullptr) return false;
    // A missing X11 interface is remembered as a null connection too, so other platforms answer
    // false without looking it up again.
    if (application != qGuiApp) {
        application = qGuiApp;
        const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        connection = x11 == nullptr ? nullptr : x11->connection();
    }
    return connection != nullptr && xcb_connection_has_error(connection) != 0;
}

DisplayLossExit::DisplayLossExit(std::function<int()> status) {
    exit_status = std::move(status);
    previous = qInstallMessageHandler(Report);
}

DisplayLossExit::~DisplayLossExit() {
    qInstallMessageHandler(previous);
    exit_status = nullptr;
}
