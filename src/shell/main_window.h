#pragma once

#include <QMainWindow>

namespace fenn::host {
class AppState;
}

namespace fenn::shell {

// The program's one window: "Fenn Orra", 1200 x 720 at start, at least 800 x 480, placed by
// the platform, with the standard title bar and decorations.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(host::AppState& app, QWidget* parent = nullptr);

private:
    host::AppState& m_app;
};

} // namespace fenn::shell
