/*
 * Fills the main window's menu bar on macOS; on other platforms the same function is empty, so
 * callers need no platform check. Window entries act on the window passed in, while Edit entries
 * hold no target and look up the focused widget each time they are triggered.
 */
#include "platform_menu_bar.h"

#include <QMainWindow>

#ifdef Q_OS_MACOS
#include "host/app_identity.h"

#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QTextEdit>
#endif

namespace fenn::shell {

#ifdef Q_OS_MACOS
namespace {

// Sends a standard edit command to whatever has the keyboard focus.
void onFocused(const char* slot)
{
    // The slot is found by name at run time, so one entry serves any widget class that has it.
    // With no focus, or a widget without that slot, nothing is edited.
    if (QWidget* focused = QApplication::focusWidget())
        QMetaObject::invokeMethod(focused, slot);
}

} // namespace

void installPlatformMenuBar(QMainWindow& window)
{
    QMenuBar* bar = window.menuBar();
    QMenu* app = bar->addMenu(host::kProductName);
    QAction* about = app->addAction(QString("About ") + host::kProductName, &window, [&window] {
        QMessageBox::about(&window, host::kProductName,
                           QString(host::kProductName) + " " + host::kVersion);
    });
    about->setMenuRole(QAction::AboutRole);
    // Quit closes the window instead of ending the application directly, so the window's close
    // handling runs first, as it does for Close Window.
    QAction* quit = app->addAction("Quit", &window, &QMainWindow::close);
    quit->setMenuRole(QAction::QuitRole);
    quit->setShortcut(QKeySequence::Quit);

    QMenu* file = bar->addMenu("File");
    file->addAction("Close Window", QKeySequence::Close, &window, &QMainWindow::close);

    QMenu* edit = bar->addMenu("Edit");
    edit->addAction("Undo", QKeySequence::Undo, [] { onFocused("undo"); });
    edit->addAction("Redo", QKeySequence::Redo, [] { onFocused("redo"); });
    edit->addSeparator();
    edit->addAction("Cut", QKeySequence::Cut, [] { onFocused("cut"); });
    edit->addAction("Copy", QKeySequence::Copy, [] { onFocused("copy"); });
    edit->addAction("Paste", QKeySequence::Paste, [] { onFocused("paste"); });
    edit->addAction("Select All", QKeySequence::SelectAll, [] { onFocused("selectAll"); });

    QMenu* view = bar->addMenu("View");
    view->addAction("Enter Full Screen", &window, [&window] {
        // The exclusive or flips only the full-screen bit: a maximized window keeps its maximized
        // bit on entering and leaving.
        window.setWindowState(window.windowState() ^ Qt::WindowFullScreen);
    });
    QMenu* windowMenu = bar->addMenu("Window");
    // Qt maps "Ctrl" to the Command key on macOS, so this is Command+M.
    windowMenu->addAction("Minimize", QKeySequence("Ctrl+M"), &window, &QMainWindow::showMinimized);
    windowMenu->addAction("Zoom", &window, [&window] {
        window.setWindowState(window.windowState() ^ Qt::WindowMaximized);
    });
    bar->addMenu("Help");
}
#else
void installPlatformMenuBar(QMainWindow&) {}
#endif

} // namespace fenn::shell
