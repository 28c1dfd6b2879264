/*
 * Starts the application, or passes the launch's workspace to an instance already running and
 * exits. Otherwise it sets up logging, opens the main window on the database and runs the event
 * loop.
 */
#include "host/app_identity.h"
#include "host/database.h"
#include "host/logging.h"
#include "host/startup.h"
#include "shell/window/app_resources.h"
#include "shell/window/launch_arguments.h"
#include "shell/window/main_window.h"
#include "shell/window/single_instance.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    using namespace fenn;
    // Installed first, so the handler is already in place while QApplication is constructed.
    host::installStartupFailureHandler();
    QApplication application(argc, argv);
    QApplication::setApplicationName(host::kProductName);
    QApplication::setApplicationDisplayName(host::kProductName);
    QApplication::setApplicationVersion(host::kVersion);
    QApplication::setOrganizationDomain(host::kOrganizationDomain);
    QApplication::setDesktopFileName(host::kApplicationId);

    const QString workspace = shell::workspaceArgument(application);
    // Before logging starts: a launch that hands its file over never touches the running
    // instance's log file.
    shell::SingleInstance instance(shell::defaultInstanceSocketPath());
    const auto handedOver = instance.handOverToRunningInstance(workspace);
    // Only true ends this process. False and an error both carry on to a window of their own, the
    // error being kept until logging can report it.
    if (handedOver && *handedOver)
        return 0;

    QApplication::setWindowIcon(shell::applicationIcon());

    // Declared before the window that uses it, so it is destroyed after it.
    host::Database database;
    if (auto logging = host::setupLogging(host::defaultLogDirectory()); !logging)
        host::failStartup("logging could not be set up", logging.error().message.c_str());
    if (!handedOver)
        host::moduleLogger("shell")->warn("later launches cannot reach this one: {}",
                                          handedOver.error().message);

    shell::MainWindow window(database);
    QObject::connect(&instance, &shell::SingleInstance::requestReceived, &window,
                     &shell::MainWindow::handleLaunchRequest);
    window.show();
    // This launch's own workspace takes the same path as one sent by a later launch.
    window.handleLaunchRequest(workspace);
    host::startupFinished();
    const int status = application.exec();
    return status;
}
