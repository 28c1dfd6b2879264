// The chapter history panel: relative times, the listing and the two-step restore.

#include "shell/history/chapter_history_panel.h"
#include "shell/history/history_time.h"
#include "support/wait.h"
#include "window_fixture.h"

namespace fenn::shell {
namespace {

// Checks the history first through its formatting functions, which need no window, and then
// through the panel in a real one. There, saving adds a snapshot, opening the panel lists them
// newest first, and a restore is asked for by id and takes effect only once confirmed. This helper
// turns the narrow no-break space that locale data may put before "PM" into a plain one, so the
// expected times can be written with ordinary spaces.
QString plainSpaces(QString text)
{
    return text.replace(QChar(0x202F), ' ');
}

TEST(HistoryTime, CountsWholeMinutesAndHoursThenNamesTheDay)
{
    // A fixed locale, so the month name, the 12-hour clock and the digit grouping do not depend on
    // the machine.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QDateTime savedAt(QDate(2025, 3, 5), QTime(15, 7, 9), Qt::LocalTime);
    struct Case
    {
        const char* name;
        qint64 elapsedMs;
        const char* expected;
    };
    constexpr qint64 minute = 60'000, hour = 60 * minute;
    // The cases sit on both sides of each limit, and parts of a unit are dropped: 59 minutes 59
    // seconds is still "59m ago". "Yesterday" goes by elapsed hours, from 24 to under 48: 47h 59m
    // after March 5, 3:07 PM is already March 7, yet it reads "Yesterday".
    const Case cases[] = {
        {"under a minute", minute - 1, "Just now"},
        {"59 minutes", 59 * minute + 59'000, "59m ago"},
        {"60 minutes", hour, "1h ago"},
        {"23h 59m", 23 * hour + 59 * minute, "23h ago"},
        {"24 hours", 24 * hour, "Yesterday 3:07 PM"},
        {"47h 59m", 47 * hour + 59 * minute, "Yesterday 3:07 PM"},
        {"50 hours", 50 * hour, "Mar 5 3:07 PM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(
            plainSpaces(relativeSnapshotTime(savedAt, savedAt.addMSecs(c.elapsedMs), english)),
            c.expected);
    }
    EXPECT_EQ(snapshotWordCount(1234, english), "1,234 words");
    EXPECT_EQ(snapshotWordCount(1, english), "1 words");
    // The milliseconds must survive the parsing, and the "Z" must be read as UTC rather than local
    // time.
    EXPECT_EQ(parseSavedAt("2025-03-05T14:07:09.123Z"),
              QDateTime(QDate(2025, 3, 5), QTime(14, 7, 9, 123), Qt::UTC));
}

class HistoryTest : public test::WindowTest
{
protected:
    ChapterHistoryPanel& panel() { return *window.historyPanel(); }
};

TEST_F(HistoryTest, SixteenSavesListTheNewestFifteen)
{
    ASSERT_TRUE(createWorkspace("w.fenn"));
    window.setHistoryOpen(true);
    EXPECT_TRUE(panel().isOpen());
    EXPECT_TRUE(panel().entries().empty()); // shown as "No saved versions yet."
    QTest::keyClick(&panel(), Qt::Key_Escape);
    EXPECT_FALSE(window.historyOpen());

    // Each save adds one word, so a snapshot's word count tells which save it came from.
    for (int save = 1; save <= 16; ++save) {
        type(" w");
        window.controller().save();
    }
    window.setHistoryOpen(true);
    ASSERT_EQ(panel().entries().size(), 15u);
    // Newest first: the counts run from 16 down to 2.
    EXPECT_EQ(panel().entries().front().wordCount, 16);
    EXPECT_EQ(panel().entries().back().wordCount, 2); // the first save is gone
}

// A restore replaces the text on the page, but what was there (unsaved typing included) is kept
// as a snapshot of its own first, so the restore can be taken back from the history.
TEST_F(HistoryTest, RestoringKeepsWhatWasOnThePageAsASnapshot)
{
    ASSERT_TRUE(createWorkspace("w.fenn"));
    // Holds the timed save back, so that " unsaved edits" is only on the page when the restore
    // begins.
    slowAutoSave();
    type("Kept version");
    window.controller().save();
    type(" unsaved edits");
    ASSERT_EQ(stored().find("unsaved"), std::string::npos); // still waiting on the timer

    window.setHistoryOpen(true);
    ASSERT_EQ(panel().entries().size(), 1u);
    // Asking only marks the snapshot as pending. Cancelling clears the mark, so it has to be asked
    // for again before it can be confirmed.
    panel().askRestore(panel().entries().front().id);
    ASSERT_TRUE(panel().pendingRestore().has_value());
    panel().cancelRestore();
    EXPECT_FALSE(panel().pendingRestore().has_value());
    panel().askRestore(panel().entries().front().id);
    panel().confirmRestore();

    EXPECT_FALSE(window.historyOpen());
    EXPECT_EQ(window.editor()->toPlainText(), "Kept version");
    window.close(); // nothing typed since the restore: nothing more is written
    EXPECT_EQ(stored().find("unsaved"), std::string::npos);
    EXPECT_NE(stored().find("Kept version"), std::string::npos);

    window.setHistoryOpen(true);
    // The first save and the text the restore replaced. The latter is newer, so it is at the
    // front, and restoring it brings the unsaved words back.
    ASSERT_EQ(panel().entries().size(), 2u);
    panel().askRestore(panel().entries().front().id);
    panel().confirmRestore();
    EXPECT_EQ(window.editor()->toPlainText(), "Kept version unsaved edits");
}

TEST_F(HistoryTest, AFailedRestoreKeepsThePanelAndTheChapter)
{
    ASSERT_TRUE(createWorkspace("w.fenn"));
    type("Text");
    window.controller().save();
    window.setHistoryOpen(true);
    // No snapshot has this id, as only one was saved. Asking is still accepted; the failure comes
    // with the confirmation.
    panel().askRestore(9999);
    panel().confirmRestore();
    // A restore that succeeds closes the panel; a failed one leaves it open, with nothing pending,
    // so another version can be chosen.
    EXPECT_TRUE(panel().isOpen());
    EXPECT_FALSE(panel().pendingRestore().has_value());
    EXPECT_EQ(window.editor()->toPlainText(), "Text");
}

} // namespace
} // namespace fenn::shell
