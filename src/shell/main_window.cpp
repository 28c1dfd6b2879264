/*
 * Gives the top-level window its title, object name, starting and minimum sizes, and a near-black
 * background set through the palette rather than a style sheet.
 */
#include "main_window.h"

#include "host/app_identity.h"

#include <QPalette>

namespace fenn::shell {

MainWindow::MainWindow(host::AppState& app, QWidget* parent) : QMainWindow(parent), m_app(app)
{
    setWindowTitle(host::kProductName);
    setObjectName("main");
    resize(1200, 720);
    setMinimumSize(800, 480);
    QPalette dark = palette();
    dark.setColor(QPalette::Window, QColor(0x0a, 0x0a, 0x0a));
    setPalette(dark);
    setAutoFillBackground(true);
}

} // namespace fenn::shell
