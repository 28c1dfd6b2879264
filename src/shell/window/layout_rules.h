#pragma once

#include <QRect>

namespace fenn::shell {

// Where the window puts its parts for a given inner size. Below 720 px of width the page fills
// the window (compact); below 768 px the sidebar becomes an overlay instead of a docked panel.
inline constexpr int kCompactPageWidth = 720;
inline constexpr int kOverlaySidebarWidth = 768;
inline constexpr int kSearchPanelWidth = 320; // 20 rem

struct WindowLayout
{
    bool compact = false;       // page without title, compact status bar
    bool overlaySidebar = false;
    QRect sidebar;              // docked panel (empty when collapsed or in overlay mode)
    QRect searchPanel;          // find in the workspace (empty when closed)
    QRect pageColumn;           // page and status bar
    int pageInset = 0;          // horizontal inset of the page content
    int pageTopInset = 0;
};

// `sidebarWidth` is the docked width at this moment (it animates); `sidebarOpen` whether the
// docked sidebar is expanded. The search panel, while open, floats on the right as the sidebar
// does on the left and takes its space from the page while the page keeps its narrowest
// column; in a narrower window it lies over the page, and in a compact one it takes the
// window's right side from top to bottom.
WindowLayout windowLayout(QSize window, int sidebarWidth, bool sidebarOpen,
                          bool searchPanelOpen = false);

} // namespace fenn::shell
