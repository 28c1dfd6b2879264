// Settings: the stored record, its debounced save into the right workspace, and the dialog.

#include "host/logging.h"
#include "shell/settings/settings_dialog.h"
#include "shell/settings/settings_store.h"
#include "store/metadata.h"
#include "store/workspace_file.h"
#include "support/wait.h"
#include "window_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

namespace fenn::shell {
namespace {

// Checks the settings at three levels: the functions that read and write the JSON record, the save
// that follows a change after a pause, and the dialog's buttons and panes. The window tests create
// a workspace first, then open the dialog and press its buttons. They read the result twice: the
// value in force changes at once, while the record in the workspace's metadata follows later. The
// store asked is that of the workspace open at that moment, so a switch of workspace also changes
// which record the tests see.
class SettingsTest : public test::WindowTest
{
protected:
    std::optional<std::string> storedSettings()
    {
        auto value = store::getMetadata(window.store(), kSettingsKey);
        // An empty result means that no record is stored. A failed read comes back as a text
        // instead, so a check that nothing is stored cannot pass on an error.
        return value ? *value : std::optional<std::string>("error: " + value.error().message);
    }
    QPushButton* button(const QString& textOrName)
    {
        // The search goes through all buttons below the dialog, whatever pane they are on, and the
        // first match wins. Icon buttons can be found by their accessible name, so a name must be
        // unique in the dialog.
        for (auto* candidate : window.settingsDialog()->findChildren<QPushButton*>())
            if (candidate->text() == textOrName || candidate->accessibleName() == textOrName)
                return candidate;
        ADD_FAILURE() << "no button " << textOrName.toStdString();
        return nullptr;
    }
    void openSettings()
    {
        emit window.settingsRequested();
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(window.settingsOpen());
    }
    // The values in force in memory, which can be ahead of storedSettings() while a save is
    // pending.
    const editor::AppSettings& settings() { return window.settings().settings(); }
};

TEST(SettingsRecord, ReadsDefaultsOverlaidByStoredPropertiesAndWritesThemInOrder)
{
    struct Case
    {
        const char* name;
        const char* stored;
        double fontSize;
        int interval;
        const char* written; // after the read, unchanged
    };
    // Each property is judged alone: a bad one falls back to its default and the others are still
    // read. An unknown one is carried and written after the known ones, so "theme" comes first in
    // the stored text but last in the written one. A refused spellLanguage is not carried that
    // way: it is missing from the written text.
    const Case cases[] = {
        {"only the font size", R"({"editorFontSize":14})", 14, 500,
         R"({"editorFontSize":14,"editorIndentSize":2,"animatedCaret":true,"typewriterMode":false,"autoSaveInterval":500,"spellCheck":false})"},
        {"out of range, unknown property carried",
         R"({"theme":"dark","editorFontSize":40,"autoSaveInterval":777})", 40, 777,
         R"({"editorFontSize":40,"editorIndentSize":2,"animatedCaret":true,"typewriterMode":false,"autoSaveInterval":777,"spellCheck":false,"theme":"dark"})"},
        {"a text where a number belongs", R"({"editorFontSize":"big"})", 18, 500,
         R"({"editorFontSize":18,"editorIndentSize":2,"animatedCaret":true,"typewriterMode":false,"autoSaveInterval":500,"spellCheck":false})"},
        // Numbers the editor cannot use keep the defaults: 1e12 ms read as an int would turn
        // auto-save off without a word.
        {"an interval beyond an hour", R"({"autoSaveInterval":1e12})", 18, 500,
         R"({"editorFontSize":18,"editorIndentSize":2,"animatedCaret":true,"typewriterMode":false,"autoSaveInterval":500,"spellCheck":false})"},
        {"a negative interval and a zero font size",
         R"({"autoSaveInterval":-5,"editorFontSize":0})", 18, 500,
         R"({"editorFontSize":18,"editorIndentSize":2,"animatedCaret":true,"typewriterMode":false,"autoSaveInterval":500,"spellCheck":false})"},
        {"a whole number written with a fraction", R"({"autoSaveInterval":1000.0})", 18, 1000,
         R"({"editorFontSize":18,"editorIndentSize":2,"animatedCaret":true,"typewriterMode":false,"autoSaveInterval":1000,"spellCheck":false})"},
        {"a chosen dictionary, after the six", R"({"spellLanguage":"en_GB","spellCheck":true})", 18,
         500,
         R"({"editorFontSize":18,"editorIndentSize":2,"animatedCaret":true,"typewriterMode":false,"autoSaveInterval":500,"spellCheck":true,"spellLanguage":"en_GB"})"},
        // A dictionary name reaches the spell checker's file lookup: only a language tag passes.
        {"a path where a language belongs", R"({"spellLanguage":"../../etc/passwd"})", 18, 500,
         R"({"editorFontSize":18,"editorIndentSize":2,"animatedCaret":true,"typewriterMode":false,"autoSaveInterval":500,"spellCheck":false})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh for each case, so a property carried by one case cannot turn up in the text
        // written by the next.
        nlohmann::ordered_json others;
        const auto read = parseSettings(c.stored, others);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->editorFontSize, c.fontSize);
        EXPECT_EQ(read->autoSaveInterval, c.interval);
        // The whole text is compared, which pins the order of the properties and the form of the
        // numbers: a font size held as a double is written as 14, not 14.0.
        EXPECT_EQ(serializeSettings(*read, others), c.written);
    }
    nlohmann::ordered_json others;
    // Text that is not JSON, or JSON that is not an object, fails the read as a whole; defaults
    // stand in only for single properties.
    EXPECT_FALSE(parseSettings("{not json", others).has_value());
    EXPECT_FALSE(parseSettings("[1]", others).has_value());
    // A carried property nested deeper than the reader allows is refused whole, not copied.
    const std::string deep =
        R"({"theme":)" + std::string(30000, '[') + std::string(30000, ']') + "}";
    // The brackets are balanced, so the depth of 30000 is the only thing wrong with this text.
    EXPECT_EQ(parseSettings(deep, others).error().message,
              "settings are not valid JSON: JSON nested deeper than 256 levels");
    editor::AppSettings half;
    half.editorIndentSize = 1.5;
    // A half step keeps its fraction in the record, while a whole indent is written as 2.
    EXPECT_NE(serializeSettings(half, {}).find(R"("editorIndentSize":1.5)"), std::string::npos);
}

TEST_F(SettingsTest, SixQuickFontSizePressesGiveOneWriteHolding24)
{
    ASSERT_TRUE(createWorkspace("w.fenn"));
    EXPECT_FALSE(storedSettings().has_value());
    openSettings();
    EXPECT_EQ(window.settingsDialog()->activePane(), SettingsDialog::Pane::Editor);
    for (int press = 0; press < 6; ++press) {
        // Each press adds 1, so six presses take the default 18 to 24. They must all fall within
        // the pause, or the check below would find a record already written.
        button("Increase Font Size")->click();
        EXPECT_FALSE(storedSettings().has_value()) << "written before the pause, press " << press;
    }
    EXPECT_EQ(settings().editorFontSize, 24); // the editor follows at once
    FENN_EXPECT_EVENTUALLY(storedSettings().has_value());
    // The whole record is written, not only what changed. The interval is 20 because the fixture
    // put that in force before the workspace was created.
    EXPECT_EQ(storedSettings(),
              R"({"editorFontSize":24,"editorIndentSize":2,"animatedCaret":true,)"
              R"("typewriterMode":false,"autoSaveInterval":20,"spellCheck":false})");

    QTest::keyClick(window.settingsDialog(), Qt::Key_Escape);
    EXPECT_FALSE(window.settingsOpen());
}

TEST_F(SettingsTest, TheGeneralPaneOffersTheInstalledDictionariesAndStoresTheChoice)
{
    ASSERT_TRUE(createWorkspace("w.fenn"));
    openSettings();
    window.settingsDialog()->setActivePane(SettingsDialog::Pane::General);
    auto* languages = window.settingsDialog()->findChild<QComboBox*>("spellLanguage");
    ASSERT_NE(languages, nullptr);
    // findData gives -1 for a dictionary that is not in the list; the test is then skipped, as it
    // depends on what the machine has installed.
    const int british = languages->findData("en_GB");
    if (british < 0 || languages->findData("en_US") < 0)
        GTEST_SKIP() << "scripts/install-deps.sh installs the en_GB and en_US dictionaries";
    EXPECT_EQ(languages->itemText(british), "English (United Kingdom)");
    // Qt emits activated only for a choice made by the user, not when code sets the current index,
    // so the test emits it itself.
    emit languages->activated(british);
    EXPECT_EQ(settings().spellLanguage, "en_GB");
    // Writes the waiting change now, so the test need not sit out the pause.
    window.settingsStore().flushPendingSave();
    // Choosing a language does not turn the spell check on: spellCheck stays false beside it.
    EXPECT_NE(storedSettings().value_or("").find(R"("spellCheck":false,"spellLanguage":"en_GB")"),
              std::string::npos)
        << storedSettings().value_or("");
}

TEST_F(SettingsTest, SettingsFollowTheWorkspaceTheyWereChangedIn)
{
    ASSERT_TRUE(createWorkspace("a.fenn"));
    openSettings();
    button("Decrease Font Size")->click();
    // The switch comes before the pause is over: the change still lands in a.fenn.
    ASSERT_TRUE(createWorkspace("b.fenn"));
    // The store is now that of b.fenn, so a late write of the change into the wrong workspace
    // would show here.
    EXPECT_FALSE(storedSettings().has_value());
    EXPECT_EQ(settings().editorFontSize, 17); // b holds none: a's values stay in force

    button("Increase First Line Indent")->click(); // the first change writes all six into b
    FENN_EXPECT_EVENTUALLY(storedSettings().has_value());
    EXPECT_NE(storedSettings()->find(R"("editorFontSize":17,"editorIndentSize":2.5)"),
              std::string::npos);

    // Written straight into b's store, past the settings in memory: those stay at 17 and 2.5 until
    // b is opened again.
    ASSERT_TRUE(store::setMetadata(window.store(), kSettingsKey, R"({"editorFontSize":14,"x":[1]})")
                    .has_value());
    dialogs.answer(dir.path("a.fenn"));
    ASSERT_TRUE(window.controller().openWorkspace());
    // Back in a.fenn, the record holds 18 - 1 = 17, the change made just before the switch.
    EXPECT_NE(storedSettings()->find(R"("editorFontSize":17)"), std::string::npos);
    dialogs.answer(dir.path("b.fenn"));
    ASSERT_TRUE(window.controller().openWorkspace());
    EXPECT_EQ(settings().editorFontSize, 14);
    // b's record has no indent, so the default 2 applies, not the 2.5 in force before. Values in
    // force stay only when a workspace has no record at all.
    EXPECT_EQ(settings().editorIndentSize, 2);
    button("Animated Caret")->click(); // goes off
    window.close();                    // closing writes the pending save
    // The unknown "x" outlives a change made in the dialog. The interval is the default 500, since
    // reading b's record replaced the fixture's 20.
    EXPECT_EQ(storedSettings(),
              R"({"editorFontSize":14,"editorIndentSize":2,"animatedCaret":false,)"
              R"("typewriterMode":false,"autoSaveInterval":500,"spellCheck":false,"x":[1]})");
}

TEST_F(SettingsTest, IndentStepsShowOffAndStopAtTheirLimits)
{
    EXPECT_EQ(indentDisplay(0), "Off");
    EXPECT_TRUE(indentDisplay(0.5).startsWith("0.5x "));
    EXPECT_TRUE(indentDisplay(0.5).contains("(0.5em)"));
    EXPECT_TRUE(indentDisplay(2).startsWith("2x "));
    double indent = 0;
    // Twelve steps of 0.5 would reach 6; the indent stops at 5.
    for (int step = 0; step < 12; ++step)
        indent = steppedIndent(indent, +1);
    EXPECT_EQ(indent, 5);
    // A value between steps lands on a half step, not half a unit further on: 0.3 goes down to 0
    // and not to -0.2, 1.04 goes up to 1.5 and not to 1.54.
    EXPECT_EQ(steppedIndent(0.3, -1), 0);
    EXPECT_EQ(steppedIndent(1.04, +1), 1.5);

    ASSERT_TRUE(createWorkspace("w.fenn"));
    openSettings();
    // From the default 2, six steps of 0.5 arrive exactly at 5, so every click still finds the
    // button enabled.
    for (int step = 0; step < 6; ++step)
        button("Increase First Line Indent")->click();
    EXPECT_EQ(settings().editorIndentSize, 5);
    EXPECT_FALSE(button("Increase First Line Indent")->isEnabled());
    EXPECT_TRUE(button("Decrease First Line Indent")->isEnabled());
}

TEST_F(SettingsTest, IntervalOffStopsTimedSavesButSaveStillWrites)
{
    ASSERT_TRUE(createWorkspace("w.fenn"));
    openSettings();
    window.settingsDialog()->setActivePane(SettingsDialog::Pane::General);
    button("Auto-save Interval Off")->click();
    EXPECT_EQ(settings().autoSaveInterval, 0);
    // The button in force is marked by a "selected" property on the widget, and the mark has to
    // leave the others.
    EXPECT_EQ(button("Auto-save Interval Off")->property("selected").toBool(), true);
    EXPECT_EQ(button("Auto-save Interval 0.5s")->property("selected").toBool(), false);
    QTest::keyClick(window.settingsDialog(), Qt::Key_Escape);
    type("Unsaved");
    // The settings write comes 500 ms later; by then a timed save (20 ms before) would have run.
    FENN_EXPECT_EVENTUALLY(storedSettings().has_value());
    // "null" means the chapter was never saved, so the typed text is still only in the editor.
    EXPECT_EQ(stored(), "null");
    window.controller().save();
    EXPECT_NE(stored().find("Unsaved"), std::string::npos);
}

TEST_F(SettingsTest, PanesAndAboutFollowTheWindowAndTheWorkspace)
{
    // Logging goes to the test's own folder, which makes the path shown in the About pane known
    // beforehand.
    ASSERT_TRUE(host::setupLogging(dir.path("logs")).has_value());
    ASSERT_TRUE(createWorkspace("w.fenn"));
    openSettings();
    auto* dialog = window.settingsDialog();
    dialog->setActivePane(SettingsDialog::Pane::About);
    QTest::keyClick(dialog, Qt::Key_Escape);
    openSettings();
    // The dialog is kept between openings and comes back on the pane it was left on.
    EXPECT_EQ(dialog->activePane(), SettingsDialog::Pane::About);
    const auto labels = dialog->findChildren<QLabel*>();
    // Compares texts only, so a label counts even on a pane that is not showing.
    const auto shows = [&](const QString& text) {
        return std::any_of(labels.begin(), labels.end(),
                           [&](QLabel* l) { return l->text() == text; });
    };
    EXPECT_TRUE(shows("About"));
    EXPECT_TRUE(shows("Fenn Orra"));
    EXPECT_TRUE(shows("0.1.0"));
    EXPECT_TRUE(shows("All rights reserved"));
    const auto pathShown = [&](const QString& name) {
        // isVisibleTo asks whether the view would show once the dialog does, which rules out views
        // on hidden panes. The fallback text makes a failed comparison readable.
        for (auto* view : dialog->findChildren<QTextEdit*>())
            if (view->accessibleName() == name && view->isVisibleTo(dialog))
                return view->toPlainText().toStdString();
        return std::string("(not shown)");
    };
    EXPECT_EQ(pathShown("Workspace File"), dir.path("w.fenn"));
    EXPECT_EQ(pathShown("Log File"), dir.path("logs/fenn-orra.log"));
    EXPECT_EQ(dialog->accessibleName(), "Settings");

    struct Width
    {
        int window, panel;
    };
    // The panel does not simply grow with the window: 600 gives 568, but 700 gives only 512, so
    // the pairs cover both sides of a change of rule.
    for (const Width w : {Width{600, 568}, Width{700, 512}, Width{800, 700}, Width{1200, 800}}) {
        SCOPED_TRACE(w.window);
        EXPECT_EQ(SettingsDialog::panelWidth(w.window), w.panel);
    }
}

} // namespace
} // namespace fenn::shell
