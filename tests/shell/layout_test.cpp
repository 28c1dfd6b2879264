/*
 * Checks the window's geometry rules as plain calculations, then the wording of the word count and
 * the placement of notices on a real widget. The rules take a window size, a sidebar width and
 * open flags and return rectangles, so these cases need no window and can compare exact pixels.
 * Notices are laid out by Qt's event loop, so their test polls a condition until it holds.
 */
#include "shell/navigation/sidebar.h"
#include "shell/window/layout_rules.h"
#include "shell/window/notices.h"
#include "shell/window/status_bar.h"

#include "support/wait.h"

#include <gtest/gtest.h>

namespace fenn::shell {
namespace {

TEST(WindowLayoutTest, WidthRules)
{
    struct Case
    {
        const char* name;
        QSize window;
        bool sidebarOpen;
        bool compact;
        bool overlay;
        QRect sidebar;
        QRect column;
        int inset;
    };
    // The inset is 6 % of the width, at most 96: 1200 gives 72 and 2400 would give 144. The column
    // stops at 1100 and is centred, (1200 - 1100) / 2 = 50. At 800 the main area starts at 280 and
    // is 520 wide; less two margins of 24 that leaves 472, so 480 is used, starting at 280 + 20 =
    // 300.
    const Case cases[] = {
        // 3 % of 1200 = 36 px margins; main area starts after 16 + 256 + 8.
        {"wide with docked sidebar", {1200, 720}, true, false, false, {16, 80, 256, 608}, {316, 80, 848, 640}, 72},
        {"wide with collapsed sidebar", {1200, 720}, false, false, false, {}, {50, 80, 1100, 640}, 72},
        {"between 720 and 768: overlay sidebar, wide page", {760, 600}, true, false, true, {}, {23, 80, 714, 520}, 46},
        {"narrow: compact page, full window", {700, 500}, true, true, true, {}, {0, 0, 700, 500}, 16},
        {"column never below 480 px", {800, 600}, true, false, false, {16, 80, 256, 488}, {300, 80, 480, 520}, 48},
        {"inset capped at 96 px", {2400, 900}, false, false, false, {}, {650, 80, 1100, 820}, 96},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const WindowLayout layout = windowLayout(c.window, kSidebarDefaultWidth, c.sidebarOpen);
        EXPECT_EQ(layout.compact, c.compact);
        EXPECT_EQ(layout.overlaySidebar, c.overlay);
        EXPECT_EQ(layout.sidebar, c.sidebar);
        EXPECT_EQ(layout.pageColumn, c.column);
        EXPECT_EQ(layout.pageInset, c.inset);
    }
}

TEST(WindowLayoutTest, TheSearchPanelTakesThePagesSpaceOnlyWhileThePageKeepsItsNarrowestWidth)
{
    struct Case
    {
        const char* name;
        QSize window;
        QRect panel;
        QRect column;
    };
    // At 1200 the page gets 856 - 280 - 72 = 504, which is still at least 480, so it shares. At
    // 1000 sharing would leave 656 - 280 - 60 = 316, so the page keeps its 660 and the panel lies
    // over it.
    const Case cases[] = {
        // 1200 - 16 - 320 = 864; the main area ends 8 px before it, 3 % margins on both sides.
        {"beside the page", {1200, 720}, {864, 80, 320, 608}, {316, 80, 504, 640}},
        {"over a page too narrow to share", {1000, 700}, {664, 80, 320, 588}, {310, 80, 660, 620}},
        {"compact: the window's right side", {700, 500}, {380, 0, 320, 500}, {0, 0, 700, 500}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const WindowLayout layout = windowLayout(c.window, kSidebarDefaultWidth, true, true);
        EXPECT_EQ(layout.searchPanel, c.panel);
        EXPECT_EQ(layout.pageColumn, c.column);
    }
    // Without the last argument no panel is requested, and its rectangle is empty.
    EXPECT_EQ(windowLayout({1200, 720}, kSidebarDefaultWidth, true).searchPanel, QRect());
}

TEST(WindowLayoutTest, SidebarWidthIsHeldBetween200And480)
{
    EXPECT_EQ(clampSidebarWidth(20), 200);
    EXPECT_EQ(clampSidebarWidth(300), 300);
    EXPECT_EQ(clampSidebarWidth(2000), 480);
}

TEST(StatusBarTest, WordCountSaysWordOnlyForOne)
{
    EXPECT_EQ(wordCountText(0), "0 words");
    EXPECT_EQ(wordCountText(1), "1 word");
    EXPECT_EQ(wordCountText(1234), "1234 words");
}

// Every notice is drawn whole, stacked at the bottom centre, as notices come and go.
TEST(NoticesTest, TheStackFitsItsNoticesAsTheyComeAndGo)
{
    QWidget window;
    window.resize(800, 600);
    window.show();
    Notices notices(&window);
    // A notice squeezed below its size hint fails as surely as one outside the stack. An empty
    // stack fails too, so a wait cannot end before the first notice exists.
    const auto fitsAll = [&] {
        const auto shown = notices.findChildren<QWidget*>("notice");
        for (const QWidget* notice : shown)
            if (!notices.rect().contains(notice->geometry()) ||
                notice->width() < notice->sizeHint().width() ||
                notice->height() < notice->sizeHint().height())
                return false;
        const QRect stack = notices.geometry();
        // The stack should end 25 px above the window's bottom edge, at 575, centred on 400; small
        // tolerances absorb rounding.
        return !shown.isEmpty() && std::abs(stack.bottom() - (600 - 25)) <= 1 &&
               std::abs(stack.center().x() - 400) <= 2;
    };
    notices.show("Saved", Notices::Fill::WindowBackground);
    FENN_EXPECT_EVENTUALLY(fitsAll());
    notices.show("EPUB imported");
    FENN_EXPECT_EVENTUALLY(fitsAll());
    delete notices.findChildren<QWidget*>("notice").constFirst();
    // fitsAll() would also accept a stack that stayed too tall, since it only asks that the
    // notices lie inside. The height limit covers the shrinking.
    FENN_EXPECT_EVENTUALLY(fitsAll() && notices.height() < 60);
}

} // namespace
} // namespace fenn::shell
