// What the writer sees stays whole and true: long names fitted with "…", a way back to a hidden
// sidebar, toggles that follow the caret, a steady status bar and action bar, the danger colour
// on destructive buttons, aligned controls and the platform's own shortcut words.

#include "editor/editor_menus.h"
#include "shell/dialogs/delete_confirmation.h"
#include "shell/navigation/item_context_menu.h"
#include "shell/navigation/sidebar.h"
#include "shell/settings/settings_dialog.h"
#include "shell/widgets/theme.h"
#include "shell/window/action_bar.h"
#include "shell/window/notices.h"
#include "shell/window/page_view.h"
#include "shell/window/status_bar.h"
#include "store/structure_ops.h"
#include "support/wait.h"
#include "window_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QToolButton>

namespace fenn::shell {
namespace {

// The length matters: the name must need two lines on the 1200-pixel-wide page and still overflow
// two lines on the 760-pixel-wide one, or one branch of the page test no longer holds.
const QString kLongName = QStringLiteral(
    "The Long Night Crossing of the Harbour Ferry Before the Storm Broke Over the Old Mill Town");

// Puts widgets with different parents into one coordinate system, so their edges can be compared.
// The widget must be a descendant of the window, as mapTo requires.
QRect inWindow(const QWidget* widget, const QWidget& window)
{
    return QRect(widget->mapTo(&window, QPoint(0, 0)), widget->size());
}

// The two long titles cover both ways to cut: kLongName has spaces to break at, while 200 W's in a
// row force the break inside a word. The first line must be a plain prefix of the title, so
// wrapping may not change or drop characters before the cut.
TEST(FittedTitle, WrapsToTwoLinesAndCutsTheRestWithAnEllipsis)
{
    QFont font = pageFont();
    font.setPixelSize(36);
    // Built after setPixelSize because QFontMetrics keeps the font as it was at construction; the
    // other order would measure at the wrong size.
    const QFontMetrics metrics(font);
    const int width = 500;
    EXPECT_EQ(fittedTitle("Chapter 1", font, width, 2), "Chapter 1");
    for (const QString& title : {kLongName, QString(200, u'W')}) {
        SCOPED_TRACE(title.toStdString());
        const QStringList lines = fittedTitle(title, font, width, 2).split(u'\n');
        // Stops here on a wrong count, since lines[1] is read below.
        ASSERT_EQ(lines.size(), 2);
        EXPECT_TRUE(title.startsWith(lines[0]));
        EXPECT_TRUE(lines[1].endsWith(QChar(0x2026)));
        for (const QString& line : lines)
            EXPECT_LE(metrics.horizontalAdvance(line), width) << line.toStdString();
    }
}

// Gives each test a new workspace in a window of known size. The tests rely on it starting with
// chapter-1 in book-1 of series-1, which they address by those slugs.
class WindowPolishTest : public test::WindowTest
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
        // window without a workspace.
        ASSERT_TRUE(createWorkspace("w.fenn"));
        window.resize(1200, 720);
    }
    void renameChapter(const QString& name)
    {
        // The request carries the item's slugs and current name, the confirmation just the new
        // name, so the request has to come first to say what is being renamed.
        window.controller().requestRename(
            {ItemType::Chapter, "chapter-1", "series-1", "book-1", "Chapter 1"});
        window.controller().confirmRename(name.toStdString());
    }
};

TEST_F(WindowPolishTest, ALongChapterNameStaysWithinThePageAndTheBreadcrumbEndsInAnEllipsis)
{
    renameChapter(kLongName);
    // Two lines hold the whole name on the wide page; the narrower one cuts it.
    for (const QSize size : {QSize(1200, 720), QSize(760, 600)}) {
        SCOPED_TRACE(size.width());
        // Without this, resize would stop at the window's minimum size and the narrow case might
        // not be reached.
        window.setMinimumSize(0, 0);
        window.resize(size);
        PageView& page = *window.page();
        const QLabel& title = *page.titleLabel();
        if (size.width() == 1200) {
            // The wrap puts a line break where a space stood, so turning it back into a space must
            // give the whole name. Polled, because the title may be fitted again some time after
            // the resize.
            FENN_EXPECT_EVENTUALLY(page.shownTitle().replace(u'\n', u' ') == kLongName);
            EXPECT_EQ(title.toolTip(), "") << "nothing is hidden";
        } else {
            FENN_EXPECT_EVENTUALLY(page.shownTitle().endsWith(QChar(0x2026)));
            EXPECT_EQ(title.toolTip(), kLongName);
        }
        EXPECT_EQ(page.shownTitle().count(u'\n'), 1);
        const QRect rule = inWindow(page.rule(), window);
        for (const QString& line : page.shownTitle().split(u'\n'))
            EXPECT_LE(title.fontMetrics().horizontalAdvance(line), rule.width());
        EXPECT_LE(inWindow(&title, window).right(), rule.right());

        const StatusBar& bar = *window.statusBar();
        const QLabel& crumb = *bar.breadcrumbLabel();
        EXPECT_TRUE(bar.shownBreadcrumb().endsWith(QChar(0x2026)));
        // Measured from the text itself, not from the label's right edge, which may lie beyond the
        // text. A label at x 20 with 300 pixels of text ends at 320, so the Bold button must start
        // at 336 or later.
        const int textRight =
            inWindow(&crumb, window).left() + crumb.fontMetrics().horizontalAdvance(crumb.text());
        EXPECT_GE(inWindow(bar.boldButton(), window).left() - textRight, 16)
            << "the breadcrumb keeps its gap to the Bold toggle";
    }
}

TEST_F(WindowPolishTest, AHiddenSidebarAlwaysHasAVisibleControlThatShowsIt)
{
    QWidget* toggle = window.statusBar()->sidebarToggle();
    EXPECT_FALSE(toggle->isVisible()) << "the docked sidebar is shown";
    // Both heights are read while the toggle is hidden, so the comparison below catches a toggle
    // that makes the bar grow and the page shrink.
    const int barHeight = window.statusBar()->height();
    const int pageHeight = window.page()->height();
    window.toggleSidebar();
    FENN_EXPECT_EVENTUALLY(toggle->isVisible());
    EXPECT_EQ(window.statusBar()->height(), barHeight) << "the status bar keeps its height";
    EXPECT_EQ(window.page()->height(), pageHeight);
    // Docks the sidebar again, so that in the loop below it is the narrow width that hides it and
    // not this call.
    window.toggleSidebar();

    window.setMinimumSize(0, 0);
    for (const int width : {760, 700}) {
        SCOPED_TRACE(width);
        window.resize(width, 600);
        // Holds at the start of both rounds: Escape closed the overlay at the end of the first, so
        // the second begins with the sidebar hidden and the toggle shown again.
        FENN_EXPECT_EVENTUALLY(!window.sidebar()->isVisible() && toggle->isVisible());
        QTest::mouseClick(toggle, Qt::LeftButton);
        // While the overlay is open the sidebar is in view, so the toggle goes away; Escape closes
        // the overlay and must bring the toggle back at once, as nothing waits here.
        EXPECT_TRUE(window.overlaySidebarOpen());
        EXPECT_FALSE(toggle->isVisible());
        QTest::keyClick(&window, Qt::Key_Escape);
        EXPECT_TRUE(toggle->isVisible());
    }
}

TEST_F(WindowPolishTest, BoldAndItalicFollowTheCaretOfTheChapterSwitchedTo)
{
    window.controller().addChapter();
    // Selected explicitly, so the typing goes to chapter 1 whichever chapter is open after the
    // add.
    window.controller().selectChapter("chapter-1");
    type("Loud ");
    QTest::keyClick(window.editor(), Qt::Key_B, Qt::ControlModifier);
    QTest::keyClicks(window.editor(), "words");
    // Bold must really be on before the switch; otherwise the unchecked button afterwards would
    // prove nothing.
    ASSERT_TRUE(window.statusBar()->boldButton()->isChecked());
    window.controller().selectChapter("chapter-2");
    EXPECT_FALSE(window.statusBar()->boldButton()->isChecked())
        << "chapter 2 is empty: nothing is bold at its caret";
    EXPECT_FALSE(window.statusBar()->italicButton()->isChecked());
}

TEST_F(WindowPolishTest, BodyTextStartsOnTheRuleAndACentredLineTakesNoIndent)
{
    editor::AppSettings settings = window.settings().settings();
    // With no indent the first character starts at the text's left edge, which is what gets
    // compared with the rule.
    settings.editorIndentSize = 0;
    window.settings().setSettings(settings);
    type("Body");
    QTest::keyClick(window.editor(), Qt::Key_Return);
    type("* * *");
    window.editor()->alignCenter();
    // Lets pending layout work finish before positions are read.
    QCoreApplication::processEvents();

    auto& editor = *window.editor();
    // A new cursor stands at position 0, the start of "Body". cursorRect answers in viewport
    // coordinates, hence the mapping from the viewport and not from the editor.
    QTextCursor start(editor.document());
    const int textLeft = editor.viewport()->mapTo(&window, editor.cursorRect(start).topLeft()).x();
    EXPECT_NEAR(textLeft, inWindow(window.page()->rule(), window).left(), 1);

    // The indent changes after the line was centred, so applying the setting has to reach the body
    // paragraph and pass over the centred one.
    settings.editorIndentSize = 2;
    window.settings().setSettings(settings);
    const QTextBlock centred = editor.document()->lastBlock();
    EXPECT_EQ(centred.blockFormat().textIndent(), 0);
    EXPECT_GT(editor.document()->firstBlock().blockFormat().textIndent(), 0);
    // The block's position is in document coordinates and the line's text rectangle is relative to
    // the block, so their sum is the middle of the text. In a viewport 600 pixels wide it must
    // fall between 299 and 301.
    const double lineMiddle = centred.layout()->position().x() +
                              centred.layout()->lineAt(0).naturalTextRect().center().x();
    EXPECT_NEAR(lineMiddle, editor.viewport()->width() / 2.0, 1)
        << "the scene break stands in the middle";
}

TEST_F(WindowPolishTest, TheActionBarKeepsItsTopWhileItsListShrinks)
{
    window.setActionBarOpen(true);
    QLineEdit* search = window.actionBar()->searchField();
    const int top = search->mapTo(&window, QPoint(0, 0)).y();
    QTest::keyClicks(search, "bold");
    // Shows that the list did shrink to one entry, without which an unmoved search field would
    // mean nothing.
    ASSERT_EQ(window.actionBar()->visibleEntries(), QStringList{"Bold"});
    QCoreApplication::processEvents();
    EXPECT_EQ(search->mapTo(&window, QPoint(0, 0)).y(), top);
}

TEST_F(WindowPolishTest, ShortcutsAreWrittenInThePlatformsOwnWords)
{
    window.setActionBarOpen(true);
    QStringList hints;
    for (const QString& entry : window.actionBar()->visibleEntries())
        hints << window.actionBar()->hintOf(entry);
    // The unique_ptr owns the menu and deletes it when the test ends.
    std::unique_ptr<QMenu> menu(editor::createFormattingMenu(*window.editor(), nullptr));
    for (const QAction* action : menu->actions())
        hints << action->text();
#ifdef Q_OS_MACOS
    EXPECT_EQ(window.actionBar()->hintOf("Bold"), QStringLiteral("\u2318B"));
#else
    EXPECT_EQ(window.actionBar()->hintOf("Bold"), "Ctrl+B");
    EXPECT_EQ(window.actionBar()->hintOf("Scene Break"), "Ctrl+Shift+Return");
    EXPECT_EQ(window.actionBar()->hintOf("Toggle Sidebar"), "Ctrl+\\");
    // Joining the hints lets one check cover the action bar and the menu together, and a failure
    // prints them all.
    EXPECT_FALSE(hints.join(u' ').contains(QChar(0x2318))) << hints.join(u' ').toStdString();
#endif
}

// The colour at the middle of a widget's left edge, a few pixels in.
QColor fillOf(QWidget& widget)
{
    // grab renders the widget itself, so nothing lying over it on the screen affects the colour
    // read.
    return widget.grab().toImage().pixelColor(4, widget.height() / 2);
}

TEST_F(WindowPolishTest, DestructiveButtonsAreInTheDangerColour)
{
    window.controller().requestDelete(
        {ItemType::Chapter, "chapter-1", "series-1", "book-1", "Chapter 1"});
    QPushButton* remove = window.deleteConfirmation()->confirmButton();
    EXPECT_EQ(remove->text(), "Move to Trash");
    FENN_EXPECT_EVENTUALLY(remove->isVisible());
    const QColor fill = fillOf(*remove);
    // Both bounds are needed: white has enough red but fails on green, and a mid grey of 120 fails
    // on red. They leave room for different shades of red.
    EXPECT_GT(fill.red(), 180);
    EXPECT_LT(fill.green(), 80) << fill.name().toStdString();
    window.controller().cancelDelete();
}

TEST_F(WindowPolishTest, SettingsSteppersLineUpAndNoticesSitClearOfThePageEdge)
{
    window.setSettingsOpen(true);
    SettingsDialog& settings = *window.settingsDialog();
    QList<int> minusLefts;
    for (QPushButton* button : settings.findChildren<QPushButton*>())
        if (button->accessibleName().startsWith("Decrease "))
            minusLefts << button->mapTo(&settings, QPoint(0, 0)).x();
    // Checked before indexing, and it also catches a change to the accessible names that the
    // search above depends on.
    ASSERT_EQ(minusLefts.size(), 2);
    EXPECT_EQ(minusLefts[0], minusLefts[1]);
    window.setSettingsOpen(false);

    window.controller().save();
    QWidget* notice = window.notices()->findChild<QWidget*>("notice");
    ASSERT_NE(notice, nullptr);
    FENN_EXPECT_EVENTUALLY(notice->isVisible());
    const QRect shown = inWindow(notice, window);
    // y grows downwards, so a bottom smaller than the bar's top means the notice ends above the
    // status bar.
    EXPECT_LT(shown.bottom(), inWindow(window.statusBar(), window).top())
        << "the notice stands on the page, not across its bottom edge";
}

// The left edge of the ink of each entry's text, drawn as the menu draws it.
TEST(ItemContextMenuLook, DeleteStartsWhereItsSiblingsStart)
{
    ItemMenuHandlers handlers;
    handlers.onRename = handlers.onDelete = handlers.onMoveUp = handlers.onMoveDown = [] {};
    qApp->setStyleSheet(theme::applicationStyleSheet()); // the window's look, also run alone
    ItemContextMenu menu(0, 2, handlers);
    menu.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    const QImage image = menu.grab().toImage();
    // Scans column by column from the left, so the first pixel that stands out gives the leftmost
    // ink. The background is sampled two pixels into the row. With a background lightness of 250,
    // a faint edge pixel at 200 is passed over and one at 150 counts. A row without ink gives -1.
    const auto inkLeft = [&](const QRect& row) {
        const QColor background = image.pixelColor(row.left() + 2, row.center().y());
        for (int x = row.left(); x < row.right(); ++x)
            for (int y = row.top(); y <= row.bottom(); ++y) {
                const QColor c = image.pixelColor(x, y);
                if (std::abs(c.lightness() - background.lightness()) > 60)
                    return x;
            }
        return -1;
    };
    int rename = -1;
    int remove = -1;
    for (QAction* action : menu.actions()) {
        // Trims two pixels from the top and bottom, which keeps the rows' edges out of the scan.
        const QRect row = menu.actionGeometry(action).adjusted(0, 2, 0, -2);
        if (action->text() == "Rename")
            rename = inkLeft(row);
        else if (action->text() == "Delete")
            remove = inkLeft(row);
    }
    // Rules out -1; if neither entry were found, the two equal values would pass the comparison
    // below.
    ASSERT_GT(rename, 0);
    EXPECT_NEAR(remove, rename, 1);
}

} // namespace
} // namespace fenn::shell
