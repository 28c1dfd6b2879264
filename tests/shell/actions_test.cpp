// Window-wide shortcuts and the action bar.

#include "shell/settings/settings_dialog.h"
#include "shell/settings/settings_store.h"
#include "shell/window/action_bar.h"
#include "shell/window/notices.h"
#include "store/metadata.h"
#include "support/wait.h"
#include "window_fixture.h"

#include <QApplication>
#include <QLineEdit>

namespace fenn::shell {
namespace {

using ActionsTest = test::WindowTest;

// Ctrl+S and Ctrl+Shift+S differ only by Shift, so each press must run its own action and not the
// other. File requests are counted from after the workspace is made, which keeps earlier ones out
// of the sums.
TEST_F(ActionsTest, SaveShortcutsAreToldApartByShiftAndWorkFromTheEditor)
{
    ASSERT_TRUE(createWorkspace("w.fenn"));
    const std::size_t asked = dialogs.requests().size();
    // An empty answer ends Save As without a file, so a "Saved" notice after the first press could
    // only come from the plain save.
    dialogs.answer(std::nullopt);
    QTest::keyClick(window.editor(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(dialogs.requests().size(), asked + 1); // Save As asked for a file
    EXPECT_TRUE(window.notices()->shownTexts().isEmpty()) << "Save ran too";

    QTest::keyClick(window.editor(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(window.notices()->shownTexts(), QStringList{"Saved"});
    EXPECT_EQ(dialogs.requests().size(), asked + 1);

    QTest::keyClick(window.editor(), Qt::Key_Comma, Qt::ControlModifier);
    EXPECT_TRUE(window.settingsOpen());
    // The second press goes to the dialog, not the editor: the shortcut must also close the
    // settings while they have the keyboard.
    QTest::keyClick(window.settingsDialog(), Qt::Key_Comma,
                    Qt::ControlModifier); // from inside the dialog
    EXPECT_FALSE(window.settingsOpen());
}

TEST_F(ActionsTest, CommandKTwiceClosesAndChoosingSettingsLeavesOnlyTheSettingsOpen)
{
    ASSERT_TRUE(createWorkspace("w.fenn"));
    QTest::keyClick(window.editor(), Qt::Key_K, Qt::ControlModifier);
    ASSERT_TRUE(window.actionBarOpen());
    QTest::keyClick(window.actionBar()->searchField(), Qt::Key_K, Qt::ControlModifier);
    EXPECT_FALSE(window.actionBarOpen());

    window.setActionBarOpen(true);
    // With nothing typed the bar shows its 20 entries; adding or removing an action can change
    // this number.
    EXPECT_EQ(window.actionBar()->visibleEntries().size(), 20);
    QTest::keyClicks(window.actionBar()->searchField(), "zqx");
    EXPECT_TRUE(window.actionBar()->visibleEntries().isEmpty()); // "No results found."
    // Typed keys are added to what the field holds, so without this the search would be "zqxSETT".
    window.actionBar()->searchField()->clear();
    QTest::keyClicks(window.actionBar()->searchField(), "SETT");
    EXPECT_EQ(window.actionBar()->visibleEntries().front(), "Settings");
    QTest::keyClick(window.actionBar()->searchField(), Qt::Key_Return);
    EXPECT_FALSE(window.actionBarOpen());
    EXPECT_TRUE(window.settingsOpen());
    EXPECT_FALSE(window.historyOpen());
}

// Settings change in memory at once and reach the workspace later, so the check for nothing stored
// must come before the wait.
TEST_F(ActionsTest, TypewriterFromTheActionBarAppliesAtOnceAndIsWrittenLater)
{
    ASSERT_TRUE(createWorkspace("w.fenn"));
    window.setActionBarOpen(true);
    ASSERT_TRUE(window.actionBar()->choose("Toggle Typewriter Mode"));
    EXPECT_FALSE(window.actionBarOpen());
    EXPECT_TRUE(window.settings().settings().typewriterMode);
    const auto stored = [&] {
        // A failed read counts as nothing stored, the same as a missing key.
        return store::getMetadata(window.store(), kSettingsKey).value_or(std::nullopt);
    };
    EXPECT_FALSE(stored().has_value());
    FENN_EXPECT_EVENTUALLY(stored().has_value());
    EXPECT_NE(stored()->find(R"("typewriterMode":true)"), std::string::npos);
}

TEST(ActionMatch, LettersInOrderCaseInsensitiveBestFirst)
{
    EXPECT_TRUE(actionMatchScore("", "Bold").has_value());
    EXPECT_TRUE(actionMatchScore("tgs", "Toggle Sidebar").has_value());
    // No "t" follows the "b" of "Sidebar", so the letters are there but out of order.
    EXPECT_FALSE(actionMatchScore("sbt", "Toggle Sidebar").has_value());
    // Both names contain "al"; the one that starts with it must score higher.
    EXPECT_GT(*actionMatchScore("al", "Align Left"), *actionMatchScore("al", "Italic"));
}

} // namespace
} // namespace fenn::shell
