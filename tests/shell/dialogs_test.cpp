#include "shell/dialogs/delete_confirmation.h"
#include "shell/dialogs/input_dialog.h"
#include "shell/navigation/item_context_menu.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWidgetAction>
#include <gtest/gtest.h>

namespace fenn::shell {
namespace {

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
    EXPECT_TRUE(f.dialog->field()->hasFocus() || !QApplication::focusWidget());

    QTest::keyClicks(f.dialog->field(), "  Epilogue  ");
    QTest::keyClick(f.dialog->field(), Qt::Key_Return);
    EXPECT_EQ(f.confirmed, QStringList{"Epilogue"});
}

TEST(InputDialogTest, BlankTextCannotBeConfirmed)
{
    InputDialogFixture f("Prologue");
    f.dialog->field()->setText("   ");
    EXPECT_FALSE(f.dialog->confirmButton()->isEnabled());
    QTest::keyClick(f.dialog->field(), Qt::Key_Return);
    EXPECT_TRUE(f.confirmed.isEmpty());
    EXPECT_EQ(f.cancels, 0);
}

TEST(InputDialogTest, EscapeAndTheBackdropCancel)
{
    InputDialogFixture f("Prologue");
    QTest::keyClick(f.dialog->field(), Qt::Key_Escape);
    EXPECT_EQ(f.cancels, 1);
    QTest::mouseClick(f.dialog, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(f.cancels, 2);
    QTest::mouseClick(f.dialog->panel(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(f.cancels, 2);
    EXPECT_TRUE(f.confirmed.isEmpty());
}

TEST(ItemTextsTest, TitlesAndMessages)
{
    struct Case
    {
        ItemType type;
        const char* rename;
        const char* title;
        const char* message;
    };
    const Case cases[] = {
        {ItemType::Series, "Rename Series", "Delete series?",
         "This will permanently delete \"Saga\" and all its books and chapters. This action cannot be undone."},
        {ItemType::Book, "Rename Book", "Delete book?",
         "This will permanently delete \"Saga\" and all its chapters. This action cannot be undone."},
        {ItemType::Chapter, "Rename Chapter", "Delete chapter?",
         "This will permanently delete \"Saga\". This action cannot be undone."},
    };
    QWidget window;
    DeleteConfirmation confirmation(&window);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(renameTitle(c.type), c.rename);
        confirmation.showFor(c.type, "Saga");
        EXPECT_EQ(confirmation.titleText(), c.title);
        EXPECT_EQ(confirmation.messageText(), c.message);
    }
    EXPECT_EQ(renameTitle(ItemType::Workspace), "Rename Workspace");
}

TEST(DeleteConfirmationTest, EscapeCancelsWithoutConfirming)
{
    QWidget window;
    DeleteConfirmation confirmation(&window);
    QSignalSpy confirmed(&confirmation, &DeleteConfirmation::confirmed);
    QSignalSpy cancelled(&confirmation, &DeleteConfirmation::cancelled);
    confirmation.showFor(ItemType::Book, "B");
    QTest::keyClick(&confirmation, Qt::Key_Escape);
    EXPECT_EQ(cancelled.count(), 1);
    EXPECT_EQ(confirmed.count(), 0);
    EXPECT_FALSE(confirmation.isVisible());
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
    menu.actions().last()->trigger();
    EXPECT_EQ(deletes, 1);
}

} // namespace
} // namespace fenn::shell
