/*
 * Computes the window's rectangles from sizes and flags alone, touching no widget. The docked
 * sidebar sets the page's left limit, the search panel may pull in the right one, and the page
 * column is fitted between them.
 */
#include "layout_rules.h"

#include <algorithm>
#include <cmath>

namespace fenn::shell {

namespace {
constexpr int kSidebarTop = 80;
constexpr int kSidebarBottom = 32;
constexpr int kSidebarLeft = 16;
constexpr int kSidebarGap = 8;
constexpr int kTopBand = 80;
constexpr int kColumnMin = 480;
constexpr int kColumnMax = 1100;
} // namespace

WindowLayout windowLayout(QSize window, int sidebarWidth, bool sidebarOpen, bool searchPanelOpen)
{
    WindowLayout layout;
    const int width = window.width();
    const int height = window.height();
    layout.compact = width < kCompactPageWidth;
    layout.overlaySidebar = width < kOverlaySidebarWidth;

    int mainLeft = 0;
    if (!layout.overlaySidebar && sidebarOpen && sidebarWidth > 0) {
        layout.sidebar = QRect(kSidebarLeft, kSidebarTop, sidebarWidth,
                               std::max(0, height - kSidebarTop - kSidebarBottom));
        // A sidebar 250 wide puts the page's left limit at 16 + 250 + 8 = 274.
        mainLeft = kSidebarLeft + sidebarWidth + kSidebarGap;
    }
    int mainRight = width;
    if (searchPanelOpen && layout.compact) {
        const int panelWidth = std::min(kSearchPanelWidth, width);
        layout.searchPanel = QRect(width - panelWidth, 0, panelWidth, height);
    } else if (searchPanelOpen) {
        const int panelLeft = width - kSidebarLeft - kSearchPanelWidth;
        layout.searchPanel = QRect(panelLeft, kSidebarTop, kSearchPanelWidth,
                                   std::max(0, height - kSidebarTop - kSidebarBottom));
        const int margins = 2 * int(std::lround(width * 0.03));
        // At width 1200 with that sidebar, panelLeft is 864 and the margins 72, leaving 864 - 8 -
        // 274 - 72 = 510. That is at least 480, so the page ends at 856; otherwise the panel
        // overlaps it.
        if (panelLeft - kSidebarGap - mainLeft - margins >= kColumnMin)
            mainRight = panelLeft - kSidebarGap;
    }
    const int mainWidth = std::max(0, mainRight - mainLeft);

    if (layout.compact) {
        layout.pageColumn = QRect(mainLeft, 0, mainWidth, height);
        layout.pageInset = 16;
        layout.pageTopInset = 16;
        return layout;
    }
    // 3 % of the window free on both sides; the column is centred and sits on the bottom edge.
    const int margin = int(std::lround(width * 0.03));
    const int available = std::max(0, mainWidth - 2 * margin);
    const int columnWidth = std::clamp(available, kColumnMin, kColumnMax);
    // Below 480 available the difference is negative, so the column overhangs both sides evenly:
    // 400 available shifts it 40 left of the margin.
    const int columnLeft = mainLeft + margin + (available - columnWidth) / 2;
    layout.pageColumn = QRect(columnLeft, kTopBand, columnWidth, std::max(0, height - kTopBand));
    layout.pageInset = std::clamp(int(std::lround(width * 0.06)), 32, 96);
    layout.pageTopInset = 72;
    return layout;
}

} // namespace fenn::shell
