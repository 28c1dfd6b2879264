#include "host/app_identity.h"
#include "host/app_state.h"
#include "host/logging.h"
#include "host/startup.h"
#include "shell/app_resources.h"
#include "shell/main_window.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    using namespace fenn;
    host::installStartupFailureHandler();
    QApplication application(argc, argv);
    QApplication::setApplicationName(host::kProductName);
    QApplication::setApplicationDisplayName(host::kProductName);
    QApplication::setApplicationVersion(host::kVersion);
    QApplication::setOrganizationDomain(host::kOrganizationDomain);
    QApplication::setDesktopFileName(host::kApplicationId);

    QApplication::setWindowIcon(shell::applicationIcon());

    host::AppState state;
    if (auto logging = host::setupLogging(host::defaultLogDirectory()); !logging)
        host::failStartup("logging could not be set up", logging.error().c_str());

    shell::MainWindow window(state);
    window.show();
    host::startupFinished();
    const int status = application.exec();
    return status;
}
