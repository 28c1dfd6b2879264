#include "startup.h"

#include <QString>
#include <QtGlobal>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace fenn::host {

namespace {

std::atomic<bool> g_starting{true};
QtMessageHandler g_previousHandler = nullptr;

void startupMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg && g_starting.load())
        failStartup("an error occurred while starting the application", qPrintable(text));
    if (g_previousHandler)
        g_previousHandler(type, context, text);
}

} // namespace

void installStartupFailureHandler() { g_previousHandler = qInstallMessageHandler(startupMessageHandler); }

void startupFinished() { g_starting.store(false); }

void failStartup(const char* what, const char* detail)
{
    std::fprintf(stderr, "Fenn Orra: %s: %s\n", what, detail);
    std::fflush(stderr);
    std::_Exit(kStartupFailureExitCode);
}

} // namespace fenn::host
