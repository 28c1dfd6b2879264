// Every outcome of a file action is shown: a failure in plain words naming the file and the
// reason (inside the welcome dialog while no workspace is open), a finished export naming the
// file it wrote. The console lines stay.

#include "shell/dialogs/welcome_dialog.h"
#include "shell/window/notices.h"
#include "shell/window/outcome_text.h"
#include "store/workspace_file.h"
#include "window_fixture.h"

#include <sqlite3.h>

namespace fenn::shell {
namespace {

TEST(OutcomeText, RawErrorsBecomeSentencesNamingTheFile)
{
    struct Case
    {
        const char* name;
        FileAction action;
        const char* subject;
        std::string error;
        const char* expected;
    };
    const Case cases[] = {
        {"not a database", FileAction::Open, "notes.fenn", "file is not a database",
         "'notes.fenn' is not a workspace file"},
        {"new on a damaged file", FileAction::New, "Book.fenn", "database disk image is malformed",
         "Could not create 'Book.fenn': the workspace file is damaged"},
        {"full disk", FileAction::Export, "Book",
         "cannot write '/home/ann/Book.docx': No space left on device",
         "Could not write 'Book.docx': no space left on device"},
        {"not a zip", FileAction::Import, "", "cannot read '/tmp/book.epub': Not a zip archive",
         "'book.epub' could not be read: it is not a ZIP archive"},
        {"no container", FileAction::Import, "",
         "cannot read '/tmp/book.epub': META-INF/container.xml not found in EPUB",
         "'book.epub' could not be read: it is not an EPUB book"},
        {"package missing", FileAction::Import, "",
         "cannot read 'b.epub': OPF file 'OEBPS/content.opf' not found in EPUB",
         "'b.epub' could not be read: it is a damaged EPUB book (its contents are missing)"},
        {"import target held", FileAction::Import, "",
         "cannot write '/w/Imported.fenn': '/w/Imported.fenn' is open in another window of Fenn "
         "Orra",
         "Could not write 'Imported.fenn': it is open in another window of Fenn Orra"},
        {"held elsewhere", FileAction::Open, "w.fenn",
         "'/w/w.fenn' is open in another window of Fenn Orra",
         "'w.fenn' is open in another window of Fenn Orra"},
        {"another program's database", FileAction::Open, "places.sqlite",
         "'/home/ann/places.sqlite' is not a Fenn Orra workspace",
         "'places.sqlite' is not a Fenn Orra workspace"},
        {"a newer workspace as the import's target", FileAction::Import, "",
         "cannot write '/w/x.fenn': '/w/x.fenn' was made by a newer version of Fenn Orra",
         "Could not write 'x.fenn': it was made by a newer version of Fenn Orra"},
        {"named file missing", FileAction::Open, "gone.fenn",
         "cannot open '/w/gone.fenn': no such file",
         "'gone.fenn' could not be opened: no such file"},
        {"os error dropped", FileAction::Import, "",
         "cannot read '/w/a.epub': Permission denied (os error 13)",
         "'a.epub' could not be read: permission denied"},
        {"locked", FileAction::Rename, "Chapter 1", "database is locked",
         "Could not rename 'Chapter 1': another program is using the file"},
        {"unknown reason kept", FileAction::Export, "Book 1",
         "chapter 'one' cannot be read: not JSON",
         "Could not export 'Book 1': chapter 'one' cannot be read: not JSON"},
        {"acronym keeps its capitals", FileAction::SaveAs, "w.fenn", "SQL logic error",
         "Could not save a copy of 'w.fenn': SQL logic error"},
        {"no subject", FileAction::Import, "", "no database open",
         "Could not import: no database open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(failureText(c.action, c.subject, c.error).toStdString(), c.expected);
    }
    EXPECT_EQ(exportedText("/home/ann/my-novel.epub"), "Exported 'my-novel.epub'");
    EXPECT_EQ(leftOutText("/w/saga.zip", {"Chapter 3"}),
              "1 chapter could not be read and is not in 'saga.zip': Chapter 3");
    EXPECT_EQ(leftOutText("/w/saga.zip", {"One", "Two"}),
              "2 chapters could not be read and are not in 'saga.zip': One, Two");
}

// A second program holding a read transaction on the workspace: every write waits, then fails.
class BusyReader
{
public:
    explicit BusyReader(const std::string& path)
    {
        sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_exec(m_db, "BEGIN; SELECT count(*) FROM chapters;", nullptr, nullptr, nullptr);
    }
    ~BusyReader() { sqlite3_close(m_db); }

private:
    sqlite3* m_db = nullptr;
};

class OutcomesTest : public test::WindowTest
{
protected:
    QStringList failures() const { return window.notices()->shownFailures(); }
};

TEST_F(OutcomesTest, TheWelcomeDialogSaysWhyNothingWasOpened)
{
    test::writeFile(dir.path("notes.fenn"), std::string(4096, 'x'));
    dialogs.answer(dir.path("notes.fenn"));
    ::testing::internal::CaptureStderr();
    emit window.welcomeDialog()->openExistingRequested();
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("[workspace] open failed: "),
              std::string::npos);
    EXPECT_TRUE(window.welcomeDialog()->isVisible());
    EXPECT_EQ(window.welcomeDialog()->failure(), "'notes.fenn' is not a workspace file");

    dialogs.answer(std::nullopt);
    emit window.welcomeDialog()->newWorkspaceRequested();
    EXPECT_EQ(window.welcomeDialog()->failure(), "") << "a cancel is no failure";
    dialogs.answer(dir.path("notes.fenn"));
    emit window.welcomeDialog()->newWorkspaceRequested();
    EXPECT_EQ(window.welcomeDialog()->failure(), "'notes.fenn' is not a workspace file");
    EXPECT_TRUE(failures().isEmpty());

    ASSERT_TRUE(createWorkspace("w.fenn"));
    EXPECT_FALSE(window.welcomeDialog()->isVisible());
}

TEST_F(OutcomesTest, FailedFileActionsSayWhichFileAndWhy)
{
    ASSERT_TRUE(createWorkspace("w.fenn"));
    test::writeFile(dir.path("notes.fenn"), std::string(4096, 'x'));
    const std::string nowhere = dir.path("missing-folder");
    ::testing::internal::CaptureStderr();

    dialogs.answer(dir.path("notes.fenn"));
    window.controller().openWorkspace();
    dialogs.answer(dir.path("notes.fenn"));
    window.controller().newWorkspace();
    dialogs.answer(nowhere + "/copy.fenn");
    window.controller().saveAs();
    EXPECT_EQ(failures().join(u'|').toStdString(),
              "'notes.fenn' is not a workspace file|'notes.fenn' is not a workspace file|"
              "Could not write 'copy.fenn': no such file or directory");
    const std::string console = ::testing::internal::GetCapturedStderr();
    for (const char* line :
         {"[workspace] open failed: ", "[workspace] new failed: ", "[workspace] saveAs failed: "})
        EXPECT_NE(console.find(line), std::string::npos) << line;

    {
        BusyReader reader(dir.path("w.fenn"));
        window.controller().requestRename(
            {ItemType::Chapter, "chapter-1", "series-1", "book-1", "Chapter 1"});
        window.controller().confirmRename("Prologue");
    }
    EXPECT_EQ(failures().last(), "Could not rename 'Chapter 1': another program is using the file");
    EXPECT_EQ(state().workspaceTree.series[0].books[0].chapters[0].name, "Chapter 1");
    EXPECT_EQ(state().workspacePath, dir.path("w.fenn")) << "the workspace stays open";
}

} // namespace
} // namespace fenn::shell
