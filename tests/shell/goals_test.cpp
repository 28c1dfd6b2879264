// Writing goals and progress on the real window: the daily and session goals from the settings,
// book targets from the sidebar menu and the metadata dialog, the status bar's and the sidebar's
// bars as the writer types, the notice of a goal reached, and the Statistics view.

#include "host/database.h"
#include "shell/dialogs/export_metadata_dialog.h"
#include "shell/dialogs/input_dialog.h"
#include "shell/goals/day_chart.h"
#include "shell/goals/goal_meter.h"
#include "shell/goals/statistics_view.h"
#include "shell/goals/writing_progress.h"
#include "shell/settings/settings_dialog.h"
#include "shell/window/action_bar.h"
#include "shell/window/notices.h"
#include "shell/window/status_bar.h"
#include "store/chapter_content.h"
#include "store/metadata.h"
#include "store/structure_ops.h"
#include "store/word_targets.h"
#include "store/workspace_file.h"
#include "store/writing_record.h"
#include "support/wait.h"
#include "window_fixture.h"

#include <QLineEdit>
#include <QTreeWidget>

namespace fenn::shell {
namespace {

// Types into the editor and compares two readings of the same words: the live one in the status
// bar meter and the sidebar entries, and the one written to the workspace. The live reading is
// checked right after the keys, while the day's stored count arrives later, so it is waited for.
// Goals are given as a pair, the daily one first and the session one second, with 0 for a goal not
// set. The tests begin by creating or opening a workspace, since the typed words and the record
// both belong to one.
class GoalsTest : public test::WindowTest
{
protected:
    // Gives 0 when the record has no entry for today and -1 when it cannot be read, so a failed
    // read does not pass for a day without writing.
    std::int64_t storedToday()
    {
        const auto days = store::loadWritingDays(window.store());
        return days ? days->contains(QDate::currentDate()) ? days->at(QDate::currentDate()) : 0
                    : -1;
    }
    GoalMeter& meter() { return *window.statusBar()->todayMeter(); }
    SidebarEntry& bookEntry(int index) { return *window.sidebar()->booksGroup()->entries()[index]; }
    // Counts exact matches of the whole text, so a notice shown twice gives 2 and one with another
    // number in it gives 0.
    int noticesSaying(const QString& text)
    {
        return int(window.notices()->shownTexts().count(text));
    }
    void backspaces(int count)
    {
        for (int i = 0; i < count; ++i)
            QTest::keyClick(window.editor(), Qt::Key_Backspace);
    }
};

TEST_F(GoalsTest, TodaysWordsFollowTheWritingAgainstTheDailyGoal)
{
    ASSERT_TRUE(createWorkspace("w.fenn"));
    EXPECT_EQ(meter().text(), "0 today");
    EXPECT_FALSE(meter().hasGoal());

    window.setSettingsOpen(true);
    window.settingsDialog()->setActivePane(SettingsDialog::Pane::Goals);
    // The digit goes in while the dialog is still open; the next check shows that the goal does
    // not wait for the dialog to close.
    QTest::keyClicks(window.settingsDialog()->dailyGoalField(), "5");
    EXPECT_EQ(meter().text(), "0 / 5 today") << "the goal applies at once";
    window.setSettingsOpen(false);

    type("One two three");
    EXPECT_EQ(meter().text(), "3 / 5 today") << "typed words count before they are saved";
    // 3 of 5 words is 0.6, which has no exact binary form, hence the comparison with a tolerance.
    EXPECT_DOUBLE_EQ(meter().fraction(), 0.6);
    FENN_EXPECT_EVENTUALLY(storedToday() == 3);
    const store::WritingGoals stored{5, 0};
    FENN_EXPECT_EVENTUALLY(store::loadWritingGoals(window.store()) == stored);
    // Five backspaces take away "three" and leave "One two ", so both today's count and its stored
    // value must go down from 3 to 2.
    backspaces(5);
    EXPECT_EQ(meter().text(), "2 / 5 today");
    FENN_EXPECT_EVENTUALLY(storedToday() == 2);
}

// Lines in Hebrew, Arabic and English are six words on the page and six written today.
TEST_F(GoalsTest, WordsOfEveryScriptCountOnThePageAndForTheDay)
{
    ASSERT_TRUE(createWorkspace("w.fenn"));
    window.editor()->setFocus();
    for (const char16_t* line : {u"שלום עולם", u"مرحبا بالعالم", u"Hello world"}) {
        // Key by key, as a keyboard of the script types them.
        for (const QChar c : QString::fromUtf16(line))
            QTest::sendKeyEvent(QTest::Click, window.editor(), Qt::Key_unknown, c, Qt::NoModifier);
        // The line break keeps the last word of one line from running into the first word of the
        // next.
        QTest::keyClick(window.editor(), Qt::Key_Return);
    }
    EXPECT_EQ(window.statusBar()->wordCountLabel(), "6 words");
    EXPECT_EQ(meter().text(), "6 today");
    FENN_EXPECT_EVENTUALLY(storedToday() == 6);
}

TEST_F(GoalsTest, EachGoalReachedIsAnnouncedOnce)
{
    ASSERT_TRUE(createWorkspace("w.fenn"));
    // Daily goal 3, session goal 2: the second word reaches one and the third word the other, so
    // each notice can be tied to a single step.
    window.progress().setGoals({3, 2});
    type("one");
    EXPECT_TRUE(window.notices()->shownTexts().isEmpty());
    type(" two");
    EXPECT_EQ(noticesSaying("Session goal reached: 2 words this session"), 1);
    type(" three");
    EXPECT_EQ(noticesSaying("Daily goal reached: 3 words today"), 1);
    // Removes " three", space included: the count falls to 2, under the daily goal, and typing the
    // word again crosses 3 a second time.
    backspaces(6);
    type(" three");
    EXPECT_EQ(noticesSaying("Daily goal reached: 3 words today"), 1) << "not again";
    // Two notices in all: one for each goal and nothing else along the way.
    EXPECT_EQ(window.notices()->shownTexts().size(), 2);
}

TEST_F(GoalsTest, ABooksTargetIsABarUnderItsName)
{
    ASSERT_TRUE(createWorkspace("w.fenn"));
    type("one two three four");
    EXPECT_FALSE(bookEntry(0).progress().has_value()) << "no target, no bar";

    chooseInBookMenu(0, QStringLiteral("Set Target\u2026"));
    InputDialog* prompt = nullptr;
    // The window may hold input dialogs that are not on show, so the visible one is picked.
    for (InputDialog* dialog : window.findChildren<InputDialog*>())
        if (dialog->isVisible())
            prompt = dialog;
    ASSERT_NE(prompt, nullptr);
    QTest::keyClicks(prompt->field(), "8");
    QTest::keyClick(prompt->field(), Qt::Key_Return);
    EXPECT_EQ(window.progress().target("series-1/book-1"), 8);
    // 4 words of 8. This fraction and the 4 of 16 below are exact in binary, so plain equality
    // will do.
    EXPECT_EQ(bookEntry(0).progress(), 0.5);
    EXPECT_EQ(bookEntry(0).toolTip(), "4 / 8 words");

    // The book's metadata dialog holds the same target.
    emit window.metadataRequested(ItemType::Book, "series-1", "book-1");
    QLineEdit* target = window.metadataDialog()->targetField();
    ASSERT_TRUE(target->isVisible());
    EXPECT_EQ(target->text(), "8");
    // Without the selection the new digits would join the old "8" instead of replacing it.
    target->selectAll();
    QTest::keyClicks(target, "16");
    EXPECT_EQ(bookEntry(0).progress(), 0.25);
    // Read without waiting and before the dialog is dismissed: the new target must already be in
    // the store once the keys are handled.
    EXPECT_EQ(store::loadWordTargets(window.store()),
              (store::WordTargets{{"series-1/book-1", 16}}));
    QTest::keyClick(target, Qt::Key_Escape);

    // Four more words make 8 of 16, which brings the bar from 0.25 back to 0.5.
    type(" five six seven eight");
    EXPECT_EQ(bookEntry(0).progress(), 0.5) << "the bar follows the typing";
    emit window.metadataRequested(ItemType::Series, "series-1", "");
    EXPECT_FALSE(window.metadataDialog()->targetField()->isVisible()) << "series have none";
}

TEST_F(GoalsTest, StatisticsShowTheRecordedWritingAndEveryChaptersWords)
{
    // A workspace made elsewhere (an import, an older version): its chapters were never counted
    // by the rule of this one.
    const std::string older = dir.path("older.fenn");
    {
        // A database of its own, separate from the window's, so that the file is prepared without
        // the window counting anything in it.
        host::Database elsewhere;
        store::Store made(elsewhere);
        ASSERT_TRUE(store::createWorkspace(made, older, "Older"));
        ASSERT_TRUE(store::addChapter(made, "series-1", "book-1", "Chapter 2"));
        ASSERT_TRUE(store::saveChapterContent(
            made, "series-1", "book-1", "chapter-2",
            R"({"root":{"type":"root","children":[{"type":"paragraph","children":[)"
            R"({"type":"text","text":"four five"}]}]}})"));
        // What an earlier version kept for it, by its earlier word rule, is counted again.
        ASSERT_TRUE(store::setMetadata(made, "chapter-words:series-1/book-1/chapter-2", "1"));
        // Closed before the window opens the same file.
        ASSERT_TRUE(elsewhere.close());
    }
    // The answer is queued first because opening the workspace asks for the path.
    dialogs.answer(older);
    ASSERT_TRUE(window.controller().openWorkspace());
    window.progress().setGoals({2, 0});
    type("one two three");
    FENN_EXPECT_EVENTUALLY(storedToday() == 3);
    // "one two three" has 11 letters and 2 spaces.
    EXPECT_EQ(window.statusBar()->wordCountToolTip(), "13 characters, 11 without spaces");

    window.setActionBarOpen(true);
    ASSERT_TRUE(window.actionBar()->choose("Statistics"));
    ASSERT_TRUE(window.statisticsOpen());
    StatisticsView& view = *window.statisticsView();
    // The last tile covers the whole workspace: 3 words typed now and the 2 of "four five". The
    // first sets today's 3 words against the goal of 2.
    EXPECT_EQ(view.tileTexts(), (QStringList{"3 / 2", "3", "1 day", "5 words"}));
    const std::vector<std::int64_t> recent = view.recentChart()->shownWords();
    ASSERT_EQ(recent.size(), 30u);
    // The days run from oldest to newest, so today is the last of the 30.
    EXPECT_EQ(recent.back(), 3);
    // For a day that met its goal the chart holds the words written, here 3, not a mere yes or no.
    EXPECT_EQ(view.recentChart()->shownGoalMet().back(), 3);
    EXPECT_EQ(view.yearChart()->shownWords().size(), 365u);
    QTreeWidgetItem* series = view.totalsTree()->topLevelItem(0);
    ASSERT_NE(series, nullptr);
    EXPECT_EQ(series->text(1), "5");
    // Sums over both chapters: 13 + 9 characters here and 11 + 8 without spaces in the next
    // column.
    EXPECT_EQ(series->text(2), "22");
    EXPECT_EQ(series->text(3), "19");
    EXPECT_EQ(view.totalCharactersText(), "22 characters, 19 without spaces");
    QTreeWidgetItem* book = series->child(0);
    book->setExpanded(true);
    ASSERT_EQ(book->childCount(), 2);
    EXPECT_EQ(book->child(1)->text(0), "Chapter 2");
    EXPECT_EQ(book->child(1)->text(1), "2");
    // Words, characters and characters without spaces of "four five". The 2 has taken the place of
    // the "1" planted above.
    EXPECT_EQ(store::loadChapterWordCounts(window.store())->at("series-1/book-1/chapter-2"),
              (store::ChapterCount{2, 9, 8}));
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_FALSE(window.statisticsOpen());

    // The second way in, from the workspace menu, after the action bar above.
    chooseInWorkspaceMenu("Statistics");
    FENN_EXPECT_EVENTUALLY(window.statisticsOpen());
}

} // namespace
} // namespace fenn::shell
