// The window never lets a writer's text go: closing and switching write what is unsaved whatever
// the auto-save setting, a write another program blocks is kept, retried and shown, text that
// cannot be written is not dropped without the writer's word, and hostile records in a
// workspace cannot crash it.

#include "cli/cli_commands.h"
#include "host/database.h"
#include "shell/dialogs/welcome_dialog.h"
#include "shell/history/chapter_history_panel.h"
#include "shell/safety/damage_dialog.h"
#include "shell/window/notices.h"
#include "store/chapter_history.h"
#include "store/metadata.h"
#include "store/schema.h"
#include "store/workspace_file.h"
#include "support/file_damage.h"
#include "support/sqlite_files.h"
#include "support/wait.h"
#include "window_fixture.h"
#include "workspace/damaged_book.h"

#include <QTimer>
#include <deque>
#include <latch>
#include <sqlite3.h>
#include <sstream>
#include <thread>

namespace fenn::shell {
namespace {

// Answers the unsaved-text prompt from a queue; an unexpected question cancels.
class ScriptedPrompt : public UnsavedTextPrompt
{
public:
    UnsavedChoice ask(const QString& error, const QString& discardLabel) override
    {
        asked.push_back({error.toStdString(), discardLabel.toStdString()});
        if (answers.empty())
            return UnsavedChoice::Cancel;
        const UnsavedChoice next = answers.front();
        answers.pop_front();
        return next;
    }
    std::deque<UnsavedChoice> answers;
    std::vector<std::pair<std::string, std::string>> asked; // error, discard label
};

// A second program reading the workspace: a plain SQLite connection holding a read transaction,
// which keeps every writer out until it ends.
class BusyReader
{
public:
    explicit BusyReader(const std::string& path)
    {
        EXPECT_EQ(sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        EXPECT_EQ(
            sqlite3_exec(m_db, "BEGIN; SELECT count(*) FROM chapters;", nullptr, nullptr, nullptr),
            SQLITE_OK);
    }
    ~BusyReader() { sqlite3_close(m_db); }
    void finish() { sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr); }

private:
    sqlite3* m_db = nullptr;
};

class DataSafetyTest : public test::WindowTest
{
protected:
    DataSafetyTest() { window.controller().setUnsavedTextPrompt(&prompt); }

    void setAutoSave(int interval)
    {
        editor::AppSettings settings = window.settings().settings();
        settings.autoSaveInterval = interval;
        window.settings().setSettings(settings);
    }
    std::string path(const std::string& name = "w.fenn") { return dir.path(name); }
    // The first chapter's content exactly as stored, read or not.
    std::string storedText()
    {
        const auto rows = store::storeQuery(window.store(), "SELECT content FROM chapters");
        return rows ? rows->at(0).at(0).get<std::string>() : "error: " + rows.error().message;
    }

    ScriptedPrompt prompt;
};

TEST_F(DataSafetyTest, ClosingWritesTheTextWithAutoSaveOff)
{
    ASSERT_TRUE(createWorkspace("w.fenn"));
    setAutoSave(0);
    type("Typed with auto-save off");
    EXPECT_TRUE(window.close());
    EXPECT_NE(stored().find("Typed with auto-save off"), std::string::npos);
    EXPECT_TRUE(prompt.asked.empty());
}

TEST_F(DataSafetyTest, SwitchingWorkspaceWritesTheTextWithAutoSaveOff)
{
    ASSERT_TRUE(createWorkspace("first.fenn"));
    setAutoSave(0);
    type("Left behind safely");
    ASSERT_TRUE(createWorkspace("second.fenn"));
    host::Database other;
    store::Store first(other);
    ASSERT_TRUE(store::openWorkspaceForReading(first, path("first.fenn")).has_value());
    const auto chapter = store::loadChapter(first, "series-1", "book-1", "chapter-1");
    ASSERT_TRUE(chapter.has_value()) << chapter.error().message;
    EXPECT_NE(chapter->content.find("Left behind safely"), std::string::npos);
}

// A reader that ends within the busy timeout only delays the save; one that stays makes it fail:
// the text stays on the page and in memory, a lasting notice says it is not saved, and the retry
// writes it once the reader is gone.
TEST_F(DataSafetyTest, AWriteBlockedByAnotherReaderIsKeptShownAndRetried)
{
    ASSERT_TRUE(createWorkspace("w.fenn"));
    setAutoSave(0);
    {
        // Another program reads for a moment, within the busy timeout.
        std::latch reading(1);
        std::thread briefReader([&] {
            BusyReader reader(path());
            reading.count_down();
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            reader.finish();
        });
        reading.wait();
        type("Waited for");
        EXPECT_TRUE(window.controller().settleUnsavedText("Close Anyway"));
        briefReader.join();
    }
    EXPECT_NE(stored().find("Waited for"), std::string::npos);

    auto reader = std::make_unique<BusyReader>(path());
    type(" and kept");
    ::testing::internal::CaptureStderr();
    window.controller().save();
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("database is locked"),
              std::string::npos);
    EXPECT_EQ(window.notices()->warningText().toStdString(),
              "Not saved: database is locked. Your text is kept and saving is tried again.");
    EXPECT_TRUE(window.editor()->session().hasUnsavedText());
    reader.reset();
    FENN_EXPECT_EVENTUALLY_WITHIN(!window.editor()->session().hasUnsavedText(),
                                  editor::ChapterSession::kRetryMs + 5000);
    EXPECT_EQ(window.notices()->warningText(), QString());
    EXPECT_NE(stored().find("Waited for and kept"), std::string::npos);
}

// Closing while text cannot be written asks; trying again, keeping a copy elsewhere, closing
// anyway and cancelling each do what they say.
TEST_F(DataSafetyTest, ClosingWithTextThatCannotBeWrittenAsksFirst)
{
    ASSERT_TRUE(createWorkspace("w.fenn"));
    setAutoSave(0);
    type("Precious words");
    BusyReader reader(path());

    prompt.answers = {UnsavedChoice::TryAgain, UnsavedChoice::Cancel};
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    ASSERT_EQ(prompt.asked.size(), 2u);
    EXPECT_EQ(prompt.asked[0],
              (std::pair<std::string, std::string>{"database is locked", "Close Anyway"}));

    const std::string copy = path("rescued.txt");
    dialogs.answer(copy);
    prompt.answers = {UnsavedChoice::SaveCopy};
    EXPECT_TRUE(window.close());
    EXPECT_EQ(dialogs.requests().back().suggestedName, "w-unsaved.txt");
    EXPECT_EQ(test::readFile(copy), "Chapter 1\n\nPrecious words\n\n");
    reader.finish();
}

TEST_F(DataSafetyTest, ClosingAnywayIsTheWritersChoice)
{
    ASSERT_TRUE(createWorkspace("w.fenn"));
    setAutoSave(0);
    type("Let go on purpose");
    BusyReader reader(path());
    prompt.answers = {UnsavedChoice::Discard};
    EXPECT_TRUE(window.close());
    reader.finish();
    EXPECT_EQ(stored().find("Let go on purpose"), std::string::npos);
}

// A second window (here a second database, as another process would be) cannot open a workspace
// that is open: the writer is told, and the first window's file is untouched.
TEST_F(DataSafetyTest, AWorkspaceOpenInAnotherWindowIsRefusedWithItsName)
{
    ASSERT_TRUE(createWorkspace("w.fenn"));
    type("First window's text");
    host::Database otherDatabase;
    test::ScriptedDialogs otherDialogs;
    MainWindow second(otherDatabase, &otherDialogs);
    otherDialogs.answer(path());
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(second.controller().openWorkspace());
    const std::string message = "'" + path() + "' is open in another window of Fenn Orra";
    EXPECT_NE(::testing::internal::GetCapturedStderr().find(message), std::string::npos);
    EXPECT_EQ(second.welcomeDialog()->failure(), "'w.fenn' is open in another window of Fenn Orra");
    EXPECT_FALSE(second.controller().state().workspaceLoaded);
    EXPECT_TRUE(window.close());
    EXPECT_NE(stored().find("First window's text"), std::string::npos);
}

// The window writes only into workspaces of this version: another program's database and a
// newer workspace are refused with their names, from the welcome dialog and from an open
// workspace alike, and keep every byte.
TEST_F(DataSafetyTest, AnotherProgramsDatabaseOrANewerWorkspaceIsNeverWritten)
{
    test::makeForeignDatabase(path("places.sqlite"));
    {
        host::Database setupApp;
        store::Store setup(setupApp);
        ASSERT_TRUE(store::createWorkspace(setup, path("x.fenn"), "Newer").has_value());
    }
    test::setUserVersion(path("x.fenn"), 99);
    const std::string places = test::readFile(path("places.sqlite"));
    const std::string newer = test::readFile(path("x.fenn"));
    struct Case
    {
        const char* file;
        const char* shown;
    };
    const Case cases[] = {
        {"places.sqlite", "'places.sqlite' is not a Fenn Orra workspace"},
        {"x.fenn", "'x.fenn' was made by a newer version of Fenn Orra"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        dialogs.answer(path(c.file));
        EXPECT_FALSE(window.controller().openWorkspace());
        EXPECT_EQ(window.welcomeDialog()->failure(), c.shown);
        EXPECT_FALSE(window.controller().openNamedWorkspace(path(c.file)));
        dialogs.answer(path(c.file));
        EXPECT_FALSE(window.controller().newWorkspace());
        EXPECT_FALSE(state().workspaceLoaded);
    }
    ASSERT_TRUE(createWorkspace("w.fenn"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_FALSE(window.controller().openNamedWorkspace(path(c.file)));
        EXPECT_TRUE(window.notices()->shownFailures().contains(c.shown));
        EXPECT_EQ(state().workspacePath, path());
    }
    type("Still written here");
    EXPECT_TRUE(window.close());
    EXPECT_NE(stored().find("Still written here"), std::string::npos);
    EXPECT_EQ(test::readFile(path("places.sqlite")), places);
    EXPECT_EQ(test::readFile(path("x.fenn")), newer);
    EXPECT_EQ(test::companionFiles(path("places.sqlite")), std::vector<std::string>{});
}

// A workspace damaged on the disk: the check after it opens finds it, the window says so in plain
// words and writes nothing more into it (typed text stays on the page), and "Recover What Can Be
// Read" makes a new workspace of what can be read and opens it, naming the chapter it lost.
TEST_F(DataSafetyTest, ADamagedWorkspaceIsSaidSoLeftAsItIsAndRecoveredIntoANewFile)
{
    test::writeDamagedBook(path("damaged.fenn"), 6);
    test::zeroPageAt(path("damaged.fenn"),
                     test::offsetOf(path("damaged.fenn"), test::chapterMark(5)));
    const std::string damaged = test::readFile(path("damaged.fenn"));
    dialogs.answer(path("damaged.fenn"));
    ASSERT_TRUE(window.controller().openWorkspace());
    FENN_ASSERT_EVENTUALLY(window.damageDialog() && window.damageDialog()->isVisible());
    EXPECT_TRUE(state().damaged);
    EXPECT_TRUE(
        window.damageDialog()->messageText().startsWith("Parts of 'damaged.fenn' cannot be read"));
    EXPECT_TRUE(window.notices()->warningText().startsWith("'damaged.fenn' is damaged"));
    QTest::keyClick(window.damageDialog(), Qt::Key_Escape);
    EXPECT_FALSE(window.damageDialog()->isVisible());

    type("Typed after the damage was found");
    window.controller().save();
    FENN_EXPECT_EVENTUALLY(window.editor()->session().saveError().has_value());
    EXPECT_EQ(window.editor()->session().saveError(),
              "'" + path("damaged.fenn") + "' is damaged; nothing more is written into it");
    EXPECT_EQ(test::readFile(path("damaged.fenn")), damaged);

    prompt.answers = {UnsavedChoice::Discard};
    dialogs.answer(path("recovered.fenn"));
    chooseInWorkspaceMenu("Recover What Can Be Read\u2026");
    FENN_ASSERT_EVENTUALLY(state().workspacePath == path("recovered.fenn"));
    EXPECT_FALSE(state().damaged);
    EXPECT_EQ(dialogs.requests().back().suggestedName, "damaged-recovered.fenn");
    EXPECT_TRUE(window.notices()->shownTexts().contains(
        "Recovered 'recovered.fenn': 6 chapters. 1 could not be read: Series 1 \u203A Book 1 "
        "\u203A Chapter 5"))
        << window.notices()->shownTexts().join(u'|').toStdString();
    EXPECT_EQ(window.notices()->warningText(), "");
    type("Written into the new file");
    EXPECT_TRUE(window.close());
    EXPECT_NE(stored().find("Written into the new file"), std::string::npos);
    EXPECT_EQ(test::readFile(path("damaged.fenn")), damaged);
}

// Records nested 30,000 deep in every place a workspace keeps JSON: the window opens it, the
// chapter stays read-only and unchanged, the snapshot cannot be restored, and the command line's
// export names the chapter it cannot read. Nothing crashes.
TEST_F(DataSafetyTest, RecordsNestedThirtyThousandDeepCannotCrashAnything)
{
    {
        host::Database setupDatabase;
        store::Store setup(setupDatabase);
        ASSERT_TRUE(store::createWorkspace(setup, path(), "Deep").has_value());
        const std::string deep = std::string(30000, '[') + std::string(30000, ']');
        const std::string chapter = R"({"root":{"type":"root","children":)" + deep + "}}";
        for (const char* key : {"settings", "export-metadata", "export-metadata:series:series-1",
                                "export-metadata:book:series-1/book-1"})
            ASSERT_TRUE(store::setMetadata(setup, key, R"({"x":)" + deep + "}").has_value());
        ASSERT_TRUE(store::storeRun(setup, "UPDATE chapters SET content = ?", {chapter}));
        ASSERT_TRUE(store::snapshotChapter(setup, "series-1", "book-1", "chapter-1"));
    }
    dialogs.answer(path());
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(window.controller().openWorkspace());
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("[settings] load failed"), std::string::npos) << log;
    EXPECT_NE(log.find("[export-metadata] load failed"), std::string::npos) << log;
    EXPECT_TRUE(window.editor()->isReadOnly());
    EXPECT_TRUE(window.editor()->session().unreadableReason().has_value());
    const std::string before = storedText();

    window.setHistoryOpen(true);
    ASSERT_EQ(window.historyPanel()->entries().size(), 1u);
    EXPECT_FALSE(window.historyPanel()->entries().front().readable);
    window.historyPanel()->askRestore(window.historyPanel()->entries().front().id);
    window.historyPanel()->confirmRestore();
    EXPECT_EQ(storedText(), before);

    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(cli::runCommand({"export", "epub", path(), "--series", "series-1", "--book", "book-1",
                               "-o", path("deep.epub")},
                              out, err),
              cli::kExitFailure);
    EXPECT_NE(err.str().find("chapter 'Chapter 1' of book 'Book 1' cannot be read: JSON nested "
                             "deeper than 256 levels"),
              std::string::npos)
        << err.str();
    EXPECT_TRUE(window.close());
    EXPECT_EQ(storedText(), before);
}

} // namespace
} // namespace fenn::shell
