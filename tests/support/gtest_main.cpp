// Test entry point shared by every suite: a QApplication exists for the whole run, so tests
// may use widgets, timers and the event loop (on the offscreen platform in CTest).
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // The suite never reads or writes the user's own settings and data (backups, texts kept
    // when a save failed): the per-user folders are this run's own, also for the programs the
    // tests start.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    // Offscreen unless the caller chose a platform: the suite never needs a display, and test
    // discovery runs the executables at build time without CTest's environment.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
