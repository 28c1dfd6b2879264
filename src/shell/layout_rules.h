#pragma once

#include <QRect>

namespace fenn::shell {

// Where the window puts its parts for a given inner size. Below 720 px of width the page fills
// the window (compact); below 768 px the sidebar becomes an overlay instead of a docked panel.
inline constexpr int kCompactPageWidth = 720;
inline constexpr int kOverlaySidebarWidth = 768;

struct WindowLayout
{
    bool compact = false;       // page without title, compact status bar
    bool overlaySidebar = false;
    QRect sidebar;              // docked panel (empty when collapsed or in overlay mode)
    QRect pageColumn;           // page and status bar
    int pageInset = 0;          // horizontal inset of the page content
    int pageTopInset = 0;
};

// `sidebarWidth` is the docked width at this moment (it animates); `sidebarOpen` whether the
// docked sidebar is expanded.
WindowLayout windowLayout(QSize window, int sidebarWidth, bool sidebarOpen);

} // namespace fenn::shell
