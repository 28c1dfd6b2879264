#include "cli/cli_commands.h"
#include "host/logging.h"

#include <QGuiApplication>
#include <iostream>
#include <memory>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

QtMessageHandler g_qtHandler = nullptr;

// Qt's notes on the platform it starts on ("XDG_RUNTIME_DIR not set", ...) are no outcome of the
// command and would break its one line on standard error; Qt's critical and fatal messages pass.
void passQtFailuresOnly(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        g_qtHandler(type, context, message);
}

} // namespace

int main(int argc, char* argv[])
{
    // Standard output carries only the command's result; the store's own records go to standard
    // error, and only warnings and worse, so a failure stays one line.
    fenn::host::logWarningsToStandardError();
    const std::vector<std::string> args(argv + 1, argv + argc);
    // A PDF's text is laid out with the fonts of Qt's GUI application, on the offscreen platform
    // since nothing is shown; the other commands start no more than Qt's core.
    std::unique_ptr<QCoreApplication> application;
    if (fenn::cli::needsFonts(args)) {
#ifdef __GLIBC__
        // Qt's PDF writer takes a compression state of about 256 KB for every page and frees it
        // again. glibc would unmap or trim that memory each time and the next page would fault
        // it in anew: a third of the time of a long book. The command is short-lived, so it keeps
        // what it frees.
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
        qputenv("QT_QPA_PLATFORM", "offscreen");
        g_qtHandler = qInstallMessageHandler(passQtFailuresOnly);
        application = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    return fenn::cli::runCommand(args, std::cout, std::cerr);
}
