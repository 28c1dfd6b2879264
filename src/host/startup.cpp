/*
 * Installs a Qt message handler that queues messages while g_starting is set and afterwards passes
 * them to the handler it replaced. A fatal message during that time ends the process through
 * failStartup instead.
 */
#include "startup.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace fenn::host {

namespace {

struct HeldMessage
{
    QtMsgType type;
    QString text;
};

std::atomic<bool> g_starting{true};
QtMessageHandler g_previousHandler = nullptr;
std::mutex g_heldMutex;
std::vector<HeldMessage> g_held; // Qt's own messages during start-up, shown once it succeeds

void forward(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (g_previousHandler)
        g_previousHandler(type, context, text);
}

void startupMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (g_starting.load()) {
        if (type == QtFatalMsg) {
            const QString firstLine = text.split('\n').value(0).trimmed();
            failStartup("an error occurred while starting the application", qPrintable(firstLine));
        }
        std::lock_guard lock(g_heldMutex);
        g_held.push_back({type, text});
        return;
    }
    forward(type, context, text);
}

} // namespace

void installStartupFailureHandler() { g_previousHandler = qInstallMessageHandler(startupMessageHandler); }

void startupFinished()
{
    // Cleared before the replay: if the previous handler itself raises a Qt message, that one is
    // forwarded at once instead of locking g_heldMutex a second time.
    g_starting.store(false);
    std::lock_guard lock(g_heldMutex);
    // Only type and text were kept, so the replay passes an empty context.
    for (const auto& message : g_held)
        forward(message.type, QMessageLogContext(), message.text);
    g_held.clear();
}

void failStartup(const char* what, const char* detail)
{
    std::fprintf(stderr, "Fenn Orra: %s: %s\n", what, detail);
    std::fflush(stderr);
    // _Exit runs no static destructors or atexit handlers and need not flush streams, hence the
    // fflush before it.
    std::_Exit(kStartupFailureExitCode);
}

} // namespace fenn::host
