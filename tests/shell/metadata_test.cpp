// The export metadata dialog of series and books.

#include "publishing/formats/export_metadata.h"
#include "publishing/formats/export_metadata_store.h"
#include "shell/dialogs/export_metadata_dialog.h"
#include "shell/settings/settings_dialog.h"
#include "store/metadata.h"
#include "support/wait.h"
#include "window_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace fenn::shell {
namespace {

// Looks at the dialog's fields and at the raw stored JSON side by side, since a value can be shown
// in a field without being stored for that item.
class MetadataTest : public test::WindowTest
{
protected:
    std::optional<std::string> storedAt(const std::string& key)
    {
        auto value = store::getMetadata(window.store(), key);
        // There are three outcomes: the stored text, nothing when the key is absent, and text
        // beginning with "error: " when the read failed. A failed read is therefore not mistaken
        // for a missing key.
        return value ? *value : std::optional<std::string>("error: " + value.error().message);
    }
    // Dereferences without a check, so metadataRequested has to be emitted before the first use.
    ExportMetadataDialog& dialog() { return *window.metadataDialog(); }
};

TEST_F(MetadataTest, EditsAreStoredUnderTheirOwnScopeEvenAfterClosingOrSwitchingItems)
{
    ASSERT_TRUE(createWorkspace("w.fenn"));
    // The workspace author, typed in the settings' Metadata pane, is one write after the pause.
    emit window.settingsRequested();
    auto* author = window.settingsDialog()->findChild<QLineEdit*>("ws-author");
    ASSERT_NE(author, nullptr);
    QTest::keyClicks(author, "Jane Doe");
    // Read right after the last key, while the pause is still running: the keystrokes alone write
    // nothing.
    EXPECT_FALSE(storedAt(publishing::kWorkspaceExportMetadataKey).has_value());
    FENN_EXPECT_EVENTUALLY(storedAt(publishing::kWorkspaceExportMetadataKey).has_value());
    EXPECT_EQ(storedAt(publishing::kWorkspaceExportMetadataKey),
              R"({"author":"Jane Doe","language":"en"})");
    QTest::keyClick(author, Qt::Key_Escape);
    ASSERT_FALSE(window.settingsOpen());
    window.controller().addBook();
    // Books have keys of their own, made from the series and book slugs, which lets the test look
    // at each book separately.
    const std::string book1 = publishing::bookExportMetadataKey("series-1", "book-1");
    const std::string book2 = publishing::bookExportMetadataKey("series-1", "book-2");

    emit window.metadataRequested(ItemType::Book, "series-1", "book-1");
    ASSERT_TRUE(dialog().isVisible());
    EXPECT_EQ(dialog().accessibleDescription(), "Export metadata for Book: Book 1");
    // A value inherited from the workspace appears only as a placeholder with its origin. The
    // field itself stays empty, which is why its reset button is hidden.
    EXPECT_EQ(dialog().field(0)->placeholderText(), "Jane Doe (workspace)");
    EXPECT_EQ(dialog().field(2)->placeholderText(), "en (workspace)");
    EXPECT_EQ(dialog().field(1)->placeholderText(), ""); // no workspace publisher
    EXPECT_TRUE(dialog().resetButton(0)->isHidden());

    QTest::keyClicks(dialog().field(1), "Mill Press");
    // Escape comes before the pause has passed, and another book is opened straight after. The
    // pending edit must still be written under book-1, the item it was typed for.
    QTest::keyClick(&dialog(), Qt::Key_Escape); // closed at once
    EXPECT_FALSE(dialog().isVisible());
    emit window.metadataRequested(ItemType::Book, "series-1",
                                  "book-2"); // another item within 500 ms
    EXPECT_TRUE(dialog().field(1)->text().isEmpty());
    FENN_EXPECT_EVENTUALLY(storedAt(book1).has_value());
    // Only the field that was typed is stored; the inherited author and language are not copied
    // into the book.
    EXPECT_EQ(storedAt(book1), R"({"publisher":"Mill Press"})");
    EXPECT_FALSE(storedAt(book2).has_value());

    emit window.metadataRequested(ItemType::Book, "series-1", "book-1");
    EXPECT_EQ(dialog().field(1)->text(), "Mill Press");
    EXPECT_FALSE(dialog().resetButton(1)->isHidden());
    dialog().resetButton(1)->click();
    EXPECT_TRUE(dialog().field(1)->text().isEmpty());
    EXPECT_TRUE(dialog().resetButton(1)->isHidden());
    // After the reset the key remains, holding an empty object, so the expected value is "{}" and
    // not an absent entry.
    FENN_EXPECT_EVENTUALLY(storedAt(book1) == std::optional<std::string>("{}"));
}

TEST_F(MetadataTest, SubmissionSettingsAreChosenTypedAndResetLikeTheOtherFields)
{
    ASSERT_TRUE(createWorkspace("w.fenn"));
    const std::string book = publishing::bookExportMetadataKey("series-1", "book-1");
    emit window.metadataRequested(ItemType::Book, "series-1", "book-1");
    ASSERT_TRUE(dialog().isVisible());
    auto* paper = qobject_cast<QComboBox*>(dialog().input(6));
    auto* contact = qobject_cast<QPlainTextEdit*>(dialog().input(9));
    auto* sceneBreak = qobject_cast<QComboBox*>(dialog().input(11));
    // qobject_cast gives null for a widget of another class, so this also checks that each
    // position holds the expected kind of input.
    ASSERT_TRUE(paper && contact && sceneBreak);
    EXPECT_EQ(paper->objectName(), "meta-paper");
    // An index of -1 means that nothing is chosen, and only then does the combo box show its
    // placeholder with the default.
    EXPECT_EQ(paper->currentIndex(), -1);
    EXPECT_EQ(paper->placeholderText(), "A4 (default)");
    EXPECT_EQ(sceneBreak->placeholderText(), "As written (default)");
    EXPECT_TRUE(dialog().resetButton(6)->isHidden());

    QTest::keyClick(paper, Qt::Key_End); // the last choice, as the keyboard picks it
    EXPECT_EQ(paper->currentText(), "US Letter");
    EXPECT_FALSE(dialog().resetButton(6)->isHidden());
    contact->setFocus();
    QTest::keyClicks(contact, "Ann Lee");
    QTest::keyClick(contact, Qt::Key_Return);
    QTest::keyClicks(contact, "1 Quay Street");
    // Home picks the first choice, which is stored as "#".
    QTest::keyClick(sceneBreak, Qt::Key_Home);
    FENN_EXPECT_EVENTUALLY(storedAt(book).has_value());
    // Choices are stored as short values and not as their labels: "US Letter" becomes "letter".
    // The Return key in the contact field is kept as a line break inside the JSON string.
    EXPECT_EQ(storedAt(book),
              R"({"paper":"letter","contact":"Ann Lee\n1 Quay Street","sceneBreak":"#"})");

    dialog().resetButton(6)->click();
    EXPECT_EQ(paper->currentIndex(), -1);
    EXPECT_TRUE(dialog().resetButton(6)->isHidden());
    // Resetting one field removes its entry and leaves the other two as they were.
    FENN_EXPECT_EVENTUALLY(
        storedAt(book) ==
        std::optional<std::string>(R"({"contact":"Ann Lee\n1 Quay Street","sceneBreak":"#"})"));

    // A workspace-level choice shows through as the placeholder.
    window.exportMetadata().workspaceExportMetadata().paper = "letter";
    // Emitted again so that the dialog picks up the workspace value just set in memory. The widget
    // pointers from above are used further, which relies on the dialog keeping its inputs when it
    // is requested again.
    emit window.metadataRequested(ItemType::Book, "series-1", "book-1");
    EXPECT_EQ(paper->placeholderText(), "US Letter (workspace)");
    EXPECT_EQ(contact->toPlainText(), "Ann Lee\n1 Quay Street");
}

} // namespace
} // namespace fenn::shell
