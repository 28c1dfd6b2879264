/*
 * Drives the input dialog, the delete confirmation and the item context menu with synthetic clicks
 * and key presses, and reads back what they report. The input dialog answers through two callbacks
 * that a fixture records, the confirmation through signals that spies count, and the menu through
 * handlers given at construction. The texts and the menu entries are checked against tables of
 * cases, so a new item type or entry is covered by adding a row. The confirmation's key test needs
 * an active window, because it sends its keys to whichever widget holds the focus.
 */
#include "shell/dialogs/delete_confirmation.h"
#include "shell/dialogs/input_dialog.h"
#include "shell/navigation/item_context_menu.h"
#include "shell/navigation/item_requests.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWidgetAction>
#include <gtest/gtest.h>

namespace fenn::shell {
namespace {

// Both callbacks capture `this` and write into the members below, so the fixture has to stay where
// it was built for as long as the dialog can call back. `confirmed` keeps the texts in order,
// which lets a test tell one confirmation from two.
struct InputDialogFixture
{
    InputDialogFixture(const QString& value)
    {
        window.resize(800, 600);
        window.show();
        dialog = new InputDialog(
            &window, "Rename Chapter", value, "Name",
            [this](const QString& text) { confirmed << text; }, [this] { ++cancels; });
    }
    QWidget window;
    InputDialog* dialog;
    QStringList confirmed;
    int cancels = 0;
};

TEST(InputDialogTest, OpensWithTheWholeNameSelectedAndConfirmsTheTrimmedText)
{
    InputDialogFixture f("Prologue");
    EXPECT_EQ(f.dialog->field()->selectedText(), "Prologue");
    // On a platform that activates no window, no widget has the focus at all; the second half
    // accepts that case, while focus on another widget still fails.
    EXPECT_TRUE(f.dialog->field()->hasFocus() || !QApplication::focusWidget());

    // The whole name is selected, so the first key replaces "Prologue" and the field ends up
    // holding "  Epilogue  ". The callback receives it without the outer spaces.
    QTest::keyClicks(f.dialog->field(), "  Epilogue  ");
    QTest::keyClick(f.dialog->field(), Qt::Key_Return);
    EXPECT_EQ(f.confirmed, QStringList{"Epilogue"});
}

TEST(InputDialogTest, BlankTextCannotBeConfirmed)
{
    InputDialogFixture f("Prologue");
    f.dialog->field()->setText("   ");
    EXPECT_FALSE(f.dialog->confirmButton()->isEnabled());
    // Return on blank text must do neither thing: it does not confirm, and it does not fall
    // through to a cancel.
    QTest::keyClick(f.dialog->field(), Qt::Key_Return);
    EXPECT_TRUE(f.confirmed.isEmpty());
    EXPECT_EQ(f.cancels, 0);
}

TEST(InputDialogTest, EscapeAndTheBackdropCancel)
{
    InputDialogFixture f("Prologue");
    QTest::keyClick(f.dialog->field(), Qt::Key_Escape);
    EXPECT_EQ(f.cancels, 1);
    // The point (5, 5) is in the coordinates of the widget clicked. On the dialog it falls on the
    // backdrop in the corner and cancels; on the panel the same numbers fall inside the panel, so
    // the count stays at 2.
    QTest::mouseClick(f.dialog, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(f.cancels, 2);
    QTest::mouseClick(f.dialog->panel(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(f.cancels, 2);
    EXPECT_TRUE(f.confirmed.isEmpty());
}

// The delete confirmation says where the item goes and what goes with it.
TEST(ItemTextsTest, TitlesAndMessages)
{
    struct Case
    {
        ItemType type;
        const char* rename;
        workspace::ItemSummary holds;
        const char* message;
    };
    // `holds` reads as {{chapters, words}, saved versions}. A series or book message uses the
    // first two and drops the third, so the 40 never appears; a chapter message uses words and
    // versions and drops the chapter count. The ones check the singular forms, and 0 takes the
    // plural.
    const Case cases[] = {
        {ItemType::Series,
         "Rename Series",
         {{12, 34210}, 40},
         "It holds 12 chapters and 34,210 words."},
        {ItemType::Book, "Rename Book", {{1, 1}, 0}, "It holds 1 chapter and 1 word."},
        {ItemType::Chapter,
         "Rename Chapter",
         {{1, 149}, 6},
         "It holds 149 words and 6 saved versions."},
        {ItemType::Chapter, "Rename Chapter", {{1, 0}, 1}, "It holds 0 words and 1 saved version."},
    };
    // A fixed locale keeps the comma in "34,210" independent of the machine running the test.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    QWidget window;
    DeleteConfirmation confirmation(&window);
    // One confirmation serves all the cases, so each `showFor` must replace the texts left by the
    // case before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(renameTitle(c.type), c.rename);
        confirmation.showFor(deleteTitle("Saga"), deleteMessage(c.type, c.holds, english),
                             "Move to Trash");
        EXPECT_EQ(confirmation.titleText(), "Move \"Saga\" to the Trash?");
        EXPECT_EQ(confirmation.messageText(), c.message);
        EXPECT_EQ(confirmation.confirmButton()->text(), "Move to Trash");
    }
    EXPECT_EQ(renameTitle(ItemType::Workspace), "Rename Workspace");
}

// Escape cancels, and so does Return: Cancel is the default, so a Return pressed without looking
// deletes nothing.
TEST(DeleteConfirmationTest, EscapeAndReturnCancelWithoutConfirming)
{
    QWidget window;
    window.resize(800, 600);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    DeleteConfirmation confirmation(&window);
    QSignalSpy confirmed(&confirmation, &DeleteConfirmation::confirmed);
    QSignalSpy cancelled(&confirmation, &DeleteConfirmation::cancelled);
    // The same dialog is shown twice, so `showFor` has to set the focus again after the first
    // cancel hid it. One cancel per key gives the total of 2 below.
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        confirmation.showFor("Move \"B\" to the Trash?", "It holds 1 chapter and 0 words.",
                             "Move to Trash");
        // `keyClick` needs a real widget, so the test stops here if nothing has the focus.
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), key);
        EXPECT_FALSE(confirmation.isVisible());
    }
    EXPECT_EQ(cancelled.count(), 2);
    EXPECT_EQ(confirmed.count(), 0);
}

// "Rename|Metadata...|-|Move Up|Move Down|..." with a "!" after a disabled entry.
QString describe(const QMenu& menu)
{
    QStringList parts;
    for (QAction* action : menu.actions())
        parts << (action->isSeparator() ? "-" : action->text() + (action->isEnabled() ? "" : "!"));
    return parts.join('|');
}

TEST(ItemContextMenuTest, EntriesFollowTheGivenHandlersAndPosition)
{
    const auto none = [] {};
    // Handlers are given by position, and an empty one removes its entry. Slot 2 is Delete
    // although the menu lists it last, slot 5 is Metadata, slots 6 to 8 are the exports, slot 9 is
    // Restore Chapter and slot 10 is Set Target.
    const ItemMenuHandlers series{none, none, none, none, none, {}, {}, {}, {}, {}};
    const ItemMenuHandlers book{none, none, none, none, none, none, none, none, {}, none};
    const ItemMenuHandlers chapter{none, none, none, none, {}, {}, {}, {}, none, none};
    struct Case
    {
        const char* name;
        int index;
        int count;
        ItemMenuHandlers handlers;
        const char* entries;
    };
    // Index 0 disables Move Up and index count - 1 disables Move Down, so item 0 of 1 has both
    // disabled. They stay in the menu when disabled, and a group with no handlers leaves no
    // doubled separator.
    const Case cases[] = {
        {"first series", 0, 3, series, "Rename|Metadata...|-|Move Up!|Move Down|-|Delete"},
        {"middle book", 1, 3, book,
         "Rename|Metadata...|Set Target\u2026|-|Move Up|Move Down|-|"
         "Export as EPUB|Export as DOCX|Export as PDF|-|Delete"},
        {"last chapter", 2, 3, chapter,
         "Rename|Set Target\u2026|-|Move Up|Move Down!|-|Restore Chapter...|-|Delete"},
        {"only chapter", 0, 1, chapter,
         "Rename|Set Target\u2026|-|Move Up!|Move Down!|-|Restore Chapter...|-|Delete"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ItemContextMenu menu(c.index, c.count, c.handlers);
        EXPECT_EQ(describe(menu), c.entries);
    }
}

TEST(ItemContextMenuTest, DeleteRunsItsHandler)
{
    int deletes = 0;
    const auto none = [] {};
    ItemContextMenu menu(
        0, 1, ItemMenuHandlers{none, [&] { ++deletes; }, none, none, {}, {}, {}, {}, {}, {}});
    // Delete is the last entry even with most handlers empty. `trigger` runs the handler before it
    // returns, so the count can be read at once.
    menu.actions().last()->trigger();
    EXPECT_EQ(deletes, 1);
}

} // namespace
} // namespace fenn::shell
