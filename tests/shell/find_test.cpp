// The find bar on the page and the search panel beside it, driven as the writer drives them.

#include "document/chapter_document_json.h"
#include "editor/chapter_find.h"
#include "shell/find/find_bar.h"
#include "shell/find/search_panel.h"
#include "shell/find/search_results_view.h"
#include "shell/jobs/job_runner.h"
#include "shell/jobs/job_strip.h"
#include "shell/window/action_bar.h"
#include "shell/window/notices.h"
#include "shell/window/page_view.h"
#include "store/chapter_history.h"
#include "store/structure_ops.h"
#include "support/wait.h"
#include "window_fixture.h"
#include "workspace/workspace_search.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBlock>

// GCC 12 warns about members left out of designated initialisers even when they have defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace fenn::shell {
namespace {

using namespace fenn::document;

// Builds the stored form of a chapter with one paragraph per text, in order, so tests can write
// chapters the editor is not showing. The texts are taken by value because they are moved into the
// blocks.
std::string paragraphs(std::vector<std::string> texts)
{
    ChapterDocument chapter;
    for (std::string& text : texts)
        chapter.blocks.push_back(Block{.children = {TextLeaf{.text = std::move(text)}}});
    return serializeChapterDocument(chapter);
}

// Sets up the active window the focus checks need, and gives short ways to the find bar, the
// search panel and the store. Searches and replaces from the panel run in the background, so a
// test calls `waitForPanel` before it reads their outcome; the find bar's results can be read
// right after a key or click.
class FindTest : public test::WindowTest
{
protected:
    // The keyboard focus moves only within the active window.
    void SetUp() override
    {
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // A key as the keyboard sends it, function keys included.
    static void press(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        // The event carries no text, so it can trigger a shortcut or a handler but types nothing
        // into the field.
        QTest::sendKeyEvent(QTest::Click, widget, key, QString(), modifiers);
    }
    FindBar& bar() { return *window.findBar(); }
    SearchPanel& panel() { return *window.searchPanel(); }
    QString selected() const { return window.editor()->textCursor().selectedText(); }
    // Writes straight to the store, past the editor, so a page showing that chapter does not learn
    // of it. A failed ASSERT leaves this helper, not the calling test.
    void save(const std::string& chapter, const std::string& text)
    {
        ASSERT_TRUE(store::saveChapterContent(window.store(), "series-1", "book-1", chapter, text));
    }
    // Searches the panel for `text` as typed, without waiting for the pause after typing, and
    // waits for the search, which runs in the background.
    void searchPanelFor(const QString& text)
    {
        panel().searchField()->setText(text);
        panel().search();
        waitForPanel();
    }
    // Waits for the panel's search and replace in the background.
    void waitForPanel()
    {
        // Both have to be over at the same moment. A replace is followed by a new search, whose
        // summary the tests read next, so waiting for the job alone could return too early.
        FENN_EXPECT_EVENTUALLY(!panel().searching() &&
                               !window.jobs().isRunning(shell::JobKind::Replace));
    }
    // Finds a button by its accessible name, which must match exactly. A miss is recorded as a
    // failure and gives null, and the tests click the result directly, so a renamed button has to
    // be renamed here as well.
    QPushButton* button(QWidget& parent, const QString& name)
    {
        for (QPushButton* button : parent.findChildren<QPushButton*>())
            if (button->accessibleName() == name)
                return button;
        ADD_FAILURE() << "no button " << name.toStdString();
        return nullptr;
    }
};

TEST_F(FindTest, TheFindBarSearchesAsTheWriterTypesAndStepsThroughTheMatches)
{
    ASSERT_TRUE(createWorkspace("w.fenn"));
    type("Mara saw mara. Mara left.");
    QTest::keyClick(window.editor(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(bar().isOpen());
    EXPECT_FALSE(bar().replaceShown());
    EXPECT_EQ(QApplication::focusWidget(), bar().searchField());

    // Case is ignored by default, so "mara" finds all three names. The bar searches on typing
    // alone; no Return is sent.
    QTest::keyClicks(bar().searchField(), "mara");
    EXPECT_EQ(bar().status(), "1 of 3") << "from the caret at the end, round to the start";
    EXPECT_EQ(bar().find().matchCount(), 3u);
    EXPECT_EQ(window.editor()->extraSelections().size(), 3);
    // Each step starts from the match the one before reached. Return, F3 and Ctrl+G go forward,
    // and Shift turns each of them round. The last step goes back from match 1 and wraps to match
    // 3, which is where the checks after closing expect the caret.
    const std::vector<std::pair<std::pair<Qt::Key, Qt::KeyboardModifiers>, const char*>> steps{
        {{Qt::Key_Return, Qt::NoModifier}, "2 of 3"},
        {{Qt::Key_Return, Qt::ShiftModifier}, "1 of 3"},
        {{Qt::Key_F3, Qt::NoModifier}, "2 of 3"},
        {{Qt::Key_F3, Qt::ShiftModifier}, "1 of 3"},
        {{Qt::Key_G, Qt::ControlModifier}, "2 of 3"},
        {{Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier}, "1 of 3"},
        {{Qt::Key_F3, Qt::ShiftModifier}, "3 of 3"},
    };
    for (const auto& [keys, status] : steps) {
        press(bar().searchField(), keys.first, keys.second);
        EXPECT_EQ(bar().status(), status);
    }

    QTest::keyClick(bar().searchField(), Qt::Key_Escape);
    EXPECT_FALSE(bar().isOpen());
    EXPECT_TRUE(window.editor()->extraSelections().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), window.editor());
    // The third "Mara" begins at character 15 of "Mara saw mara. Mara left.", so closing the bar
    // leaves the last match reached selected.
    EXPECT_EQ(window.editor()->textCursor().selectionStart(), 15) << "the caret stays there";

    // F3 with the bar closed opens it on the last search, at the next match.
    window.editor()->moveCursor(QTextCursor::Start);
    // The caret was moved to the start, so the next match is the one at character 0. No text is
    // typed again: the bar has kept "mara".
    press(window.editor(), Qt::Key_F3);
    EXPECT_TRUE(bar().isOpen());
    EXPECT_EQ(bar().status(), "1 of 3");
}

TEST_F(FindTest, OptionsNarrowTheSearchAndAnInvalidExpressionSaysWhy)
{
    ASSERT_TRUE(createWorkspace("w.fenn"));
    type("Ann, ann and Anne.");
    window.openFindBar(false);
    // Three matches: "Ann", "ann" and the start of "Anne".
    QTest::keyClicks(bar().searchField(), "Ann");
    EXPECT_EQ(bar().status(), "1 of 3");
    // The options add up, and each click searches again by itself. Matching case drops "ann" and
    // leaves 2; whole words then drops "Anne" and leaves 1.
    button(bar(), "Match case")->click();
    EXPECT_EQ(bar().find().matchCount(), 2u);
    button(bar(), "Whole words")->click();
    EXPECT_EQ(bar().find().matchCount(), 1u);
    button(bar(), "Regular expression")->click();
    bar().searchField()->setText("(Ann");
    // The expression is four characters long, so position 4 is its end, where the parenthesis is
    // still open. The highlights of the last valid search must go as well.
    EXPECT_EQ(bar().status(), "missing closing parenthesis at position 4");
    EXPECT_EQ(bar().find().matchCount(), 0u);
    EXPECT_TRUE(window.editor()->extraSelections().isEmpty());
}

// An expression that backtracks without end makes the engine give up: the bar and the panel say
// the pattern is too complex, never that there are no matches.
TEST_F(FindTest, APatternTooComplexToSearchSaysSoInTheBarAndThePanel)
{
    ASSERT_TRUE(createWorkspace("w.fenn"));
    type(QString(40, u'a'));
    window.controller().save();
    window.openFindBar(false);
    button(bar(), "Regular expression")->click();
    // Each of the 25 repeats can take any share of the 40 letters, which leaves the engine a vast
    // number of ways to divide them.
    QTest::keyClicks(bar().searchField(), "(.*a){25}");
    EXPECT_TRUE(bar().status().startsWith("This pattern is too complex to search"))
        << bar().status().toStdString();
    EXPECT_EQ(bar().find().matchCount(), 0u);
    bar().close();

    window.setSearchPanelOpen(true);
    button(panel(), "Regular expression")->click();
    searchPanelFor("(.*a){25}");
    EXPECT_TRUE(panel().summary().startsWith("This pattern is too complex to search"))
        << panel().summary().toStdString();
    // A search that failed leaves no results at all, which is a different state from results with
    // no matches in them.
    EXPECT_FALSE(panel().results().has_value());
}

TEST_F(FindTest, ReplaceAllInTheChapterIsOneUndoStep)
{
    ASSERT_TRUE(createWorkspace("w.fenn"));
    type("Mara saw mara. Mara left.");
    QTest::keyClick(window.editor(), Qt::Key_H, Qt::ControlModifier);
    ASSERT_TRUE(bar().replaceShown());
    QTest::keyClicks(bar().searchField(), "mara");
    QTest::keyClicks(bar().replaceField(), "Nell");
    // Return in the replace field replaces the current match and moves on. The search had wrapped
    // to the first "Mara", so that one changes, and the lower-case "mara" becomes 1 of the 2 left.
    QTest::keyClick(bar().replaceField(), Qt::Key_Return);
    EXPECT_EQ(window.editor()->toPlainText(), "Nell saw mara. Mara left.");
    EXPECT_EQ(bar().status(), "1 of 2");
    button(bar(), "Replace all")->click();
    EXPECT_EQ(window.editor()->toPlainText(), "Nell saw Nell. Nell left.");
    EXPECT_EQ(bar().status(), "2 replaced");
    // One undo brings back both names changed by Replace all. The single replacement made before
    // it is a step of its own and stays.
    window.editor()->undo();
    EXPECT_EQ(window.editor()->toPlainText(), "Nell saw mara. Mara left.");
    // The text after the undo has to reach the store too; it is saved with a delay, hence the
    // wait.
    FENN_EXPECT_EVENTUALLY(stored().find("Nell saw mara. Mara left.") != std::string::npos);
}

TEST_F(FindTest, TheActionBarOpensEachSearch)
{
    ASSERT_TRUE(createWorkspace("w.fenn"));
    // The order counts: the first entry must open the bar without the replace row, and the second
    // must then show that row in a bar that is already open.
    const std::vector<std::pair<QString, std::function<bool()>>> entries{
        {"Find\u2026", [&] { return bar().isOpen() && !bar().replaceShown(); }},
        {"Find and Replace\u2026", [&] { return bar().replaceShown(); }},
        {"Find in Workspace\u2026", [&] { return window.searchPanelOpen(); }},
    };
    for (const auto& [label, opened] : entries) {
        SCOPED_TRACE(label.toStdString());
        window.setActionBarOpen(true);
        ASSERT_TRUE(window.actionBar()->choose(label));
        EXPECT_TRUE(opened());
    }
    // The loop's last entry left the panel open. Escape closes it, and the shortcut then has to
    // open it again and put the focus in its field.
    QTest::keyClick(panel().searchField(), Qt::Key_Escape);
    EXPECT_FALSE(window.searchPanelOpen());
    QTest::keyClick(window.editor(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(window.searchPanelOpen());
    EXPECT_EQ(QApplication::focusWidget(), panel().searchField());
}

// The panel searches the stored chapters and the text on the page, lists what it found by
// series, book and chapter, and opens a chosen match in its chapter.
TEST_F(FindTest, ThePanelListsMatchesAcrossChaptersAndOpensTheChosenOne)
{
    ASSERT_TRUE(createWorkspace("w.fenn"));
    window.controller().addChapter();
    window.controller().addSeries();
    // Adding a series moves the window to it. Going back to "series-1" makes its first chapter the
    // open one, so the text typed below lands in Chapter 1.
    window.controller().selectSeries("series-1");
    save("chapter-2", paragraphs({"The river rose.", "Mara stayed, and so did mara's dog."}));
    // With auto-save slowed, the typed sentence stays on the page, and the panel has to find it
    // there.
    slowAutoSave();
    type("Mara came home.");
    ASSERT_TRUE(store::saveChapterContent(window.store(), "series-2", "book-1", "chapter-1",
                                          paragraphs({"MARA"})));

    window.setSearchPanelOpen(true);
    searchPanelFor("mara");
    // One match on the page, two in Chapter 2 and one in the second series: 4 in 3 chapters.
    EXPECT_EQ(panel().summary(), "4 matches in 3 chapters");
    // Each level is indented by two more spaces, and the number in brackets is the sum of the
    // matches beneath: 1 + 2 gives 3 for the book. A paragraph with two matches is listed twice,
    // once for each.
    EXPECT_EQ(
        panel().resultsView()->shownLines(),
        (QStringList{"Series 1 (3)", "  Book 1 (3)", "    Chapter 1 (1)", "      Mara came home.",
                     "    Chapter 2 (2)", "      Mara stayed, and so did mara's dog.",
                     "      Mara stayed, and so did mara's dog.", "Series 2 (1)", "  Book 1 (1)",
                     "    Chapter 1 (1)", "      MARA"}));
    EXPECT_LT(window.page()->mapTo(&window, QPoint(window.page()->width(), 0)).x(),
              panel().geometry().left())
        << "the page makes room for the panel";

    // Matches are numbered from 0 across all chapters, so 2 is the second one in Chapter 2. It
    // lies in the second paragraph, block 1, and its lower-case "mara" tells it apart from the
    // "Mara" earlier in the same paragraph.
    ASSERT_TRUE(panel().resultsView()->chooseMatch(2));
    EXPECT_EQ(selection().chapterSlug, "chapter-2");
    EXPECT_EQ(window.editor()->textCursor().block().blockNumber(), 1);
    EXPECT_EQ(selected(), "mara");
    EXPECT_EQ(QApplication::focusWidget(), window.editor());

    // Choosing a scope starts a new search by itself. The chosen match made Chapter 2 of the first
    // series the open chapter, so both scopes leave out "MARA" in the second series; they agree
    // because that series has one book.
    button(panel(), "Search the book")->click();
    waitForPanel();
    EXPECT_EQ(panel().summary(), "3 matches in 2 chapters");
    button(panel(), "Search the series")->click();
    waitForPanel();
    EXPECT_EQ(panel().summary(), "3 matches in 2 chapters");
}

// Replacing across the workspace asks first with the counts, then keeps each chapter's text as
// a snapshot, writes every replacement in one transaction and shows the open chapter anew.
TEST_F(FindTest, ReplaceAcrossChaptersAsksFirstThenKeepsTheEarlierText)
{
    ASSERT_TRUE(createWorkspace("w.fenn"));
    window.controller().addChapter();
    // Adding a chapter opened Chapter 2, so Chapter 1 can be written in the store without the page
    // being involved. The typed text goes to Chapter 2 and is not saved yet.
    save("chapter-1", paragraphs({"Mara wept."}));
    slowAutoSave();
    type("Mara came.");
    window.setSearchPanelOpen(true);
    searchPanelFor("mara");
    panel().replaceField()->setText("Nell");
    panel().askReplace();
    // Asking only raises the question, with the counts of the search just made; `confirmReplace`
    // does the work.
    ASSERT_TRUE(panel().replacePending());
    EXPECT_EQ(panel().question(), "Replace 2 matches in 2 chapters with \u201CNell\u201D? Each "
                                  "chapter's text is kept in its history first.");
    EXPECT_NE(stored("series-1", "book-1", "chapter-1").find("Mara wept."), std::string::npos)
        << "nothing changes before the writer's word";

    panel().confirmReplace();
    waitForPanel();
    EXPECT_NE(stored("series-1", "book-1", "chapter-1").find("Nell wept."), std::string::npos);
    EXPECT_NE(stored("series-1", "book-1", "chapter-2").find("Nell came."), std::string::npos);
    EXPECT_EQ(window.editor()->toPlainText(), "Nell came.") << "the open chapter shows it";
    // The new text was loaded from the store and not typed into the page, so there is nothing left
    // to save.
    EXPECT_FALSE(window.editor()->session().hasUnsavedText());
    EXPECT_EQ(window.notices()->shownTexts().back(),
              "Replaced 2 matches in 2 chapters. The earlier text of each is in its history, as "
              "\u201CBefore replace\u201D.");
    // Chapter 2 is the telling case: its text was still unsaved when the replace began, and the
    // snapshot must hold it all the same.
    const auto kept =
        store::listChapterSnapshots(window.store(), "series-1", "book-1", "chapter-2").value();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept.front().label, workspace::kReplaceSnapshotLabel);
    EXPECT_NE(store::loadSnapshot(window.store(), kept.front().id)->find("Mara came."),
              std::string::npos)
        << "the snapshot holds the text that was on the page";
    // The panel has searched again after the replace, and no "mara" is left to find.
    EXPECT_EQ(panel().summary(), "No matches");
}

// A search runs off the window's thread: its summary says so, and a search asked for while one
// runs stops that one, whose results are never shown.
TEST_F(FindTest, SearchingAgainStopsTheSearchUnderWay)
{
    ASSERT_TRUE(createWorkspace("w.fenn"));
    save("chapter-1", paragraphs({"Mara wept.", "Nell came."}));
    window.setSearchPanelOpen(true);
    // The searches' own connections wait while the test holds the file.
    host::Database holder;
    // A second connection to the file the window has open. Its lock keeps the first search from
    // finishing before the second is asked for, which would otherwise depend on timing.
    ASSERT_TRUE(holder.open(dir.path("w.fenn"), host::DbAccess::Joined));
    ASSERT_TRUE(holder.run("BEGIN EXCLUSIVE", {}));
    panel().searchField()->setText("mara");
    panel().search();
    EXPECT_TRUE(panel().searching());
    EXPECT_EQ(panel().summary(), "Searching\u2026");
    panel().searchField()->setText("nell");
    panel().search();
    // The lock is released after both searches were asked for. Had the first one's results been
    // shown, the summary would be the same "1 match in 1 chapter", so the lines below check that
    // the match is Nell's.
    ASSERT_TRUE(holder.run("COMMIT", {}));
    waitForPanel();
    EXPECT_EQ(panel().summary(), "1 match in 1 chapter");
    EXPECT_EQ(
        panel().resultsView()->shownLines(),
        (QStringList{"Series 1 (1)", "  Book 1 (1)", "    Chapter 1 (1)", "      Nell came."}));
}

// Replace All changes the workspace in the background: meanwhile the page takes no typing and
// the strip says why; stopped, it changes nothing.
TEST_F(FindTest, AReplaceRunsInTheBackgroundAndStoppedChangesNothing)
{
    ASSERT_TRUE(createWorkspace("w.fenn"));
    window.controller().addChapter();
    save("chapter-1", paragraphs({"Mara wept."}));
    type("Mara came.");
    // The page's text is stored before the test takes the write lock, so the window has no text of
    // its own waiting to be written while the file is held.
    ASSERT_TRUE(window.editor()->saveAllNow());
    window.setSearchPanelOpen(true);
    searchPanelFor("mara");
    panel().replaceField()->setText("Nell");
    panel().askReplace();
    // The replace's own connection waits for the file while the test holds it for writing.
    host::Database holder;
    ASSERT_TRUE(holder.open(dir.path("w.fenn"), host::DbAccess::Joined));
    // An immediate transaction takes the write lock at once and holds back other writers, which is
    // enough to keep the replace from starting to write.
    ASSERT_TRUE(holder.run("BEGIN IMMEDIATE", {}));
    panel().confirmReplace();
    // These checks run before the event loop gets a turn, so confirming must register the job and
    // disable the editor and sidebar at once.
    ASSERT_TRUE(window.jobs().changingJob());
    EXPECT_FALSE(window.editor()->isEnabled()) << "editing waits";
    EXPECT_FALSE(window.sidebar()->isEnabled());
    ASSERT_EQ(window.jobStrip()->shownLines().size(), 1);
    EXPECT_TRUE(window.jobStrip()->shownLines().front().startsWith(
        "Replacing \u201Cmara\u201D with \u201CNell\u201D\u2026"));

    // The stop is asked for before the file is released. The other way round, the replace could
    // finish before the stop reached it.
    ASSERT_TRUE(window.jobStrip()->cancel(0));
    ASSERT_TRUE(holder.run("COMMIT", {}));
    waitForPanel();
    EXPECT_TRUE(window.editor()->isEnabled());
    EXPECT_EQ(window.notices()->shownTexts().back(), "Replace stopped: nothing was replaced.");
    EXPECT_NE(stored("series-1", "book-1", "chapter-1").find("Mara wept."), std::string::npos);
    EXPECT_NE(stored("series-1", "book-1", "chapter-2").find("Mara came."), std::string::npos);
    // Snapshots are taken before the text is changed, so a stopped replace must leave none of them
    // behind in either chapter.
    for (const char* chapter : {"chapter-1", "chapter-2"})
        EXPECT_TRUE(
            store::listChapterSnapshots(window.store(), "series-1", "book-1", chapter)->empty());
    // The matches are still there, so the panel counts them as before and the writer can ask
    // again.
    EXPECT_EQ(panel().summary(), "2 matches in 2 chapters");
}

TEST_F(FindTest, AReplaceThatCannotBeWrittenChangesNothingAndSaysSo)
{
    ASSERT_TRUE(createWorkspace("w.fenn"));
    window.controller().addChapter();
    save("chapter-1", paragraphs({"Mara wept."}));
    // This text does not contain "Nell", so the trigger made below lets ordinary saves of Chapter
    // 2 through and refuses just the replacement.
    type("Mara came.");
    // The second chapter's replacement cannot be written; the first one's is already made.
    ASSERT_TRUE(store::storeRun(window.store(),
                                "CREATE TRIGGER refuse BEFORE UPDATE OF content ON chapters "
                                "WHEN NEW.slug = 'chapter-2' AND NEW.content LIKE '%Nell%' "
                                "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"));
    window.setSearchPanelOpen(true);
    searchPanelFor("mara");
    panel().replaceField()->setText("Nell");
    panel().askReplace();
    panel().confirmReplace();
    waitForPanel();
    // The trigger's own message stands in for a full disk. It reaches the notice word for word,
    // behind the statement that nothing was replaced.
    EXPECT_EQ(window.notices()->shownFailures(),
              QStringList{"Nothing was replaced: database or disk is full."});
    // Chapter 1 was already changed inside the transaction when Chapter 2 was refused, so its old
    // text shows that the whole transaction was undone.
    EXPECT_NE(stored("series-1", "book-1", "chapter-1").find("Mara wept."), std::string::npos);
    EXPECT_NE(stored("series-1", "book-1", "chapter-2").find("Mara came."), std::string::npos);
    // The snapshots go with the transaction: the history must not offer a "before" for a replace
    // that did not happen.
    for (const char* chapter : {"chapter-1", "chapter-2"})
        EXPECT_TRUE(
            store::listChapterSnapshots(window.store(), "series-1", "book-1", chapter)->empty());
    EXPECT_EQ(window.editor()->toPlainText(), "Mara came.");
}

} // namespace
} // namespace fenn::shell
