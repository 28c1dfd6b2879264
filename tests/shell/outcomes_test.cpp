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

// Feeds failureText errors with the kinds, paths and messages that file actions report, and
// compares whole sentences. The file named in the sentence can come from the error's path rather
// than the subject: exporting 'Book' onto a full disk names 'Book.docx', the file being written.
TEST(OutcomeText, ErrorsBecomeSentencesNamingTheFile)
{
    using enum ErrorKind;
    // The subject is what the user acted on, such as a chapter or a file name, and may be empty,
    // as it is for imports. The expected text is the complete sentence, so a change of punctuation
    // or capitals fails the row too.
    struct Case
    {
        const char* name;
        FileAction action;
        const char* subject;
        Error error;
        const char* expected;
    };
    // Fields a row leaves out keep their defaults, and that matters: a row without a reason shows
    // that the sentence can be built from the kind or the message alone. Where both are given, the
    // message repeats the full path while the reason holds just the cause, which keeps the path
    // from appearing twice in the notice.
    const Case cases[] = {
        {"not a database",
         FileAction::Open,
         "notes.fenn",
         {.kind = NotAWorkspace,
          .path = "/w/notes.fenn",
          .message = "file is not a database",
          .format = FileFormat::Workspace},
         "'notes.fenn' is not a workspace file"},
        {"new on a damaged file",
         FileAction::New,
         "Book.fenn",
         {.kind = Damaged,
          .path = "/w/Book.fenn",
          .message = "database disk image is malformed",
          .format = FileFormat::Workspace},
         "Could not create 'Book.fenn': the workspace file is damaged"},
        {"full disk",
         FileAction::Export,
         "Book",
         {.kind = NoSpace,
          .path = "/home/ann/Book.docx",
          .message = "cannot write '/home/ann/Book.docx': No space left on device",
          .reason = "No space left on device"},
         "Could not write 'Book.docx': no space left on device"},
        {"not a zip",
         FileAction::Import,
         "",
         {.kind = Unsupported,
          .path = "/tmp/book.epub",
          .message = "cannot read '/tmp/book.epub': Not a zip archive",
          .reason = "Not a zip archive",
          .format = FileFormat::Zip},
         "'book.epub' could not be read: it is not a ZIP archive"},
        {"no container",
         FileAction::Import,
         "",
         {.kind = Unsupported,
          .path = "/tmp/book.epub",
          .message = "cannot read '/tmp/book.epub': META-INF/container.xml not found in EPUB",
          .reason = "META-INF/container.xml not found in EPUB",
          .format = FileFormat::Epub},
         "'book.epub' could not be read: it is not an EPUB book"},
        {"package missing",
         FileAction::Import,
         "",
         {.kind = Damaged,
          .path = "b.epub",
          .message = "cannot read 'b.epub': OPF file 'OEBPS/content.opf' not found in EPUB",
          .reason = "OPF file 'OEBPS/content.opf' not found in EPUB",
          .format = FileFormat::Epub},
         "'b.epub' could not be read: it is a damaged EPUB book (its contents are missing)"},
        {"import target held",
         FileAction::Import,
         "",
         {.kind = OpenElsewhere,
          .path = "/w/Imported.fenn",
          .message = "cannot write '/w/Imported.fenn': '/w/Imported.fenn' is open in another "
                     "window of Fenn Orra",
          .reason = "'/w/Imported.fenn' is open in another window of Fenn Orra"},
         "Could not write 'Imported.fenn': it is open in another window of Fenn Orra"},
        {"held elsewhere",
         FileAction::Open,
         "w.fenn",
         {.kind = OpenElsewhere,
          .path = "/w/w.fenn",
          .message = "'/w/w.fenn' is open in another window of Fenn Orra"},
         "'w.fenn' is open in another window of Fenn Orra"},
        {"another program's database",
         FileAction::Open,
         "places.sqlite",
         {.kind = NotAWorkspace,
          .path = "/home/ann/places.sqlite",
          .message = "'/home/ann/places.sqlite' is not a Fenn Orra workspace"},
         "'places.sqlite' is not a Fenn Orra workspace"},
        {"a newer workspace as the import's target",
         FileAction::Import,
         "",
         {.kind = NewerSchema,
          .path = "/w/x.fenn",
          .message =
              "cannot write '/w/x.fenn': '/w/x.fenn' was made by a newer version of Fenn Orra",
          .reason = "'/w/x.fenn' was made by a newer version of Fenn Orra",
          .format = FileFormat::Workspace},
         "Could not write 'x.fenn': it was made by a newer version of Fenn Orra"},
        {"a newer workspace opened",
         FileAction::Open,
         "x.fenn",
         {.kind = NewerSchema,
          .path = "/w/x.fenn",
          .message = "'/w/x.fenn' was made by a newer version of Fenn Orra",
          .format = FileFormat::Workspace},
         "'x.fenn' was made by a newer version of Fenn Orra"},
        {"a damaged workspace's writes refused",
         FileAction::Rename,
         "Chapter 1",
         {.kind = Damaged,
          .path = "/w/w.fenn",
          .message = "'/w/w.fenn' is damaged; nothing more is written into it",
          .format = FileFormat::Workspace},
         "Could not rename 'Chapter 1': the workspace file is damaged"},
        {"a backup folder that is not there",
         FileAction::Backup,
         "w.fenn",
         {.kind = CannotWrite,
          .path = "/media/disk/backups",
          .message = "the backup folder '/media/disk/backups' does not exist",
          .reason = "the backup folder '/media/disk/backups' does not exist"},
         "Could not back up 'w.fenn': the backup folder '/media/disk/backups' does not exist"},
        {"a backup on a full disk",
         FileAction::Backup,
         "w.fenn",
         {.kind = NoSpace,
          .path = "/media/disk/backups/w.fenn",
          .message = "database or disk is full"},
         "Could not back up 'w.fenn': no space left on device"},
        {"named file missing",
         FileAction::Open,
         "gone.fenn",
         {.kind = NotFound,
          .path = "/w/gone.fenn",
          .message = "cannot open '/w/gone.fenn': no such file",
          .reason = "no such file"},
         "'gone.fenn' could not be opened: no such file"},
        {"the system's reason lowered",
         FileAction::Import,
         "",
         {.kind = CannotRead,
          .path = "/w/a.epub",
          .message = "cannot read '/w/a.epub': Permission denied (os error 13)",
          .reason = "Permission denied"},
         "'a.epub' could not be read: permission denied"},
        {"locked",
         FileAction::Rename,
         "Chapter 1",
         {.kind = Busy, .path = "/w/w.fenn", .message = "database is locked"},
         "Could not rename 'Chapter 1': another program is using the file"},
        {"unknown reason kept",
         FileAction::Export,
         "Book 1",
         {.message = "chapter 'one' cannot be read: not JSON"},
         "Could not export 'Book 1': chapter 'one' cannot be read: not JSON"},
        {"acronym keeps its capitals",
         FileAction::SaveAs,
         "w.fenn",
         {.message = "SQL logic error"},
         "Could not save a copy of 'w.fenn': SQL logic error"},
        {"no subject",
         FileAction::Import,
         "",
         {.message = "no database open"},
         "Could not import: no database open"},
    };
    // The trace adds the row's name to a failed comparison, which would otherwise show two
    // sentences without saying which row they belong to.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(failureText(c.action, c.subject, c.error).toStdString(), c.expected);
    }
    // The folder is dropped from the notice; the file name with its extension stays.
    EXPECT_EQ(exportedText("/home/ann/my-novel.epub"), "Exported 'my-novel.epub'");
    // fileError joins a path to an inner error. The outer kind is CannotRead, yet the sentence is
    // the one for an unsupported text file, without the 'could not be read' that a plain read
    // failure gets, so the inner kind and format have to survive the wrapping.
    EXPECT_EQ(failureText(FileAction::Import, {},
                          fileError(ErrorKind::CannotRead, "/home/ann/photo.txt",
                                    Error{.kind = ErrorKind::Unsupported,
                                          .message = "it does not look like text",
                                          .format = FileFormat::Text}))
                  .toStdString(),
              "'photo.txt' does not look like text");
    // An empty list of leniently read files leaves the plain notice, with no trailing semicolon or
    // empty list.
    EXPECT_EQ(epubImportedText({}), "EPUB imported");
    // Paths inside the EPUB are cut to their last part: 'EPUB/text/ch001.xhtml' is shown as
    // 'ch001.xhtml'.
    EXPECT_EQ(epubImportedText({"EPUB/text/ch001.xhtml", "EPUB/text/notes.xhtml"}),
              "EPUB imported; read as HTML, not being well-formed XML: 'ch001.xhtml', "
              "'notes.xhtml'");
    // One name takes 'chapter' and 'is', two names take 'chapters' and 'are', so both forms need a
    // check.
    EXPECT_EQ(leftOutText("/w/saga.zip", {"Chapter 3"}),
              "1 chapter could not be read and is not in 'saga.zip': Chapter 3");
    EXPECT_EQ(leftOutText("/w/saga.zip", {"One", "Two"}),
              "2 chapters could not be read and are not in 'saga.zip': One, Two");
}

// The sentence is chosen by the kind, its format and its path: a library that rewords its
// message changes no notice, and a message that reads like a known failure is only a message.
TEST(OutcomeText, TheKindDecidesTheWordsWhateverTheMessageSays)
{
    using enum ErrorKind;
    // The message is missing here on purpose: all rows share one meaningless message, so the
    // wording can differ only through the fields listed.
    struct Case
    {
        ErrorKind kind;
        FileFormat format;
        const char* path;
        FileAction action;
        const char* subject;
        const char* expected;
    };
    constexpr auto none = FileFormat::Unknown;
    // The path and the subject are set apart where it matters. Saving 'w.fenn' as a copy that is
    // held elsewhere names 'copy.fenn' from the path, while opening 'w.fenn' itself gives the
    // short sentence. A full disk names the file when a path is known, and falls back to the
    // action and subject, 'Could not rename 'Chapter 1'', when the path is empty.
    const Case cases[] = {
        {NotFound, none, "/w/gone.fenn", FileAction::Open, "gone.fenn",
         "'gone.fenn' could not be opened: no such file"},
        {Busy, none, "/w/w.fenn", FileAction::Rename, "Chapter 1",
         "Could not rename 'Chapter 1': another program is using the file"},
        {OpenElsewhere, none, "/w/w.fenn", FileAction::Open, "w.fenn",
         "'w.fenn' is open in another window of Fenn Orra"},
        {OpenElsewhere, none, "/w/copy.fenn", FileAction::SaveAs, "w.fenn",
         "Could not write 'copy.fenn': it is open in another window of Fenn Orra"},
        {NotAWorkspace, FileFormat::Workspace, "/w/notes.fenn", FileAction::New, "notes.fenn",
         "'notes.fenn' is not a workspace file"},
        {NotAWorkspace, FileFormat::Workspace, "/w/notes.fenn", FileAction::Import, "",
         "Could not import 'notes.fenn': it is not a workspace file"},
        {NewerSchema, FileFormat::Workspace, "/w/w.fenn", FileAction::Open, "w.fenn",
         "'w.fenn' was made by a newer version of Fenn Orra"},
        {Damaged, FileFormat::Workspace, "/w/w.fenn", FileAction::Rename, "Chapter 1",
         "Could not rename 'Chapter 1': the workspace file is damaged"},
        {Damaged, FileFormat::Zip, "/t/b.epub", FileAction::Import, "",
         "'b.epub' could not be read: it is a damaged ZIP archive"},
        {Damaged, FileFormat::Epub, "/t/b.epub", FileAction::Import, "",
         "'b.epub' could not be read: it is a damaged EPUB book (its contents are missing)"},
        {NoSpace, none, "/w/w.fenn", FileAction::Rename, "Chapter 1",
         "Could not write 'w.fenn': no space left on device"},
        {NoSpace, none, "", FileAction::Rename, "Chapter 1",
         "Could not rename 'Chapter 1': no space left on device"},
        {Unsupported, FileFormat::Zip, "/t/d.docx", FileAction::Import, "",
         "'d.docx' could not be read: it is not a ZIP archive"},
        {Unsupported, FileFormat::Epub, "/t/b.epub", FileAction::Import, "",
         "'b.epub' could not be read: it is not an EPUB book"},
        // Kinds without words of their own leave the reason to the producer's text.
        {CannotWrite, none, "/w/w.fenn", FileAction::Rename, "Chapter 1",
         "Could not write 'w.fenn': reworded by a newer library"},
        {TooLarge, none, "/t/b.epub", FileAction::Import, "",
         "'b.epub' could not be read: reworded by a newer library"},
        {Other, none, "", FileAction::Export, "Book 1",
         "Could not export 'Book 1': reworded by a newer library"},
    };
    for (const Case& c : cases) {
        // The rows carry no name, so the expected sentence identifies a failing one.
        SCOPED_TRACE(c.expected);
        // The reason is left empty, so kinds without their own words fall back to the message. It
        // starts with a capital while the expected texts have 'reworded', which also checks that
        // the first letter is lowered inside a sentence.
        const Error error{.kind = c.kind,
                          .path = c.path,
                          .message = "Reworded by a newer library",
                          .format = c.format};
        EXPECT_EQ(failureText(c.action, c.subject, error).toStdString(), c.expected);
    }
    // Texts that once meant something to the window mean nothing without their kind.
    const std::pair<const char*, const char*> texts[] = {
        {"file is not a database", "Could not open 'w.fenn': file is not a database"},
        {"database is locked", "Could not open 'w.fenn': database is locked"},
        {"Not a zip archive", "Could not open 'w.fenn': not a zip archive"},
        {"'/w/w.fenn' is open in another window of Fenn Orra",
         "Could not open 'w.fenn': '/w/w.fenn' is open in another window of Fenn Orra"},
    };
    // Only the message is set, so kind, format and path keep their defaults and the sentence is
    // made of the action, the subject and the text. 'Not a zip archive' loses its capital but does
    // not turn into the ZIP sentence of the table above.
    for (const auto& [text, expected] : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(failureText(FileAction::Open, "w.fenn", Error{.message = text}).toStdString(),
                  expected);
    }
}

// A second program holding a read transaction on the workspace: every write waits, then fails.
class BusyReader
{
public:
    // Opens a connection of its own, separate from the window's, because SQLite locks work between
    // connections. Reading is enough to get in the way of a writer, so the file is opened
    // read-only.
    explicit BusyReader(const std::string& path)
    {
        sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READONLY, nullptr);
        // A plain BEGIN takes no lock in SQLite; the SELECT is what starts the read. As nothing
        // commits, the transaction stays open after the statement has finished and lasts as long
        // as this object.
        sqlite3_exec(m_db, "BEGIN; SELECT count(*) FROM chapters;", nullptr, nullptr, nullptr);
    }
    // Closing the connection rolls back its open transaction and gives up the lock, so the end of
    // the object's scope is the moment writes can go through again.
    ~BusyReader() { sqlite3_close(m_db); }

private:
    // Owned by this object. It starts as null because closing a null handle does nothing in
    // SQLite.
    sqlite3* m_db = nullptr;
};

// Adds access to the failure notices of the window. The window, the scripted dialogs and the
// temporary folder come from the base fixture.
class OutcomesTest : public test::WindowTest
{
protected:
    QStringList failures() const { return window.notices()->shownFailures(); }
};

// Runs before any workspace exists, so failures must appear in the welcome dialog itself, and the
// list of window notices has to stay empty to the end.
TEST_F(OutcomesTest, TheWelcomeDialogSaysWhyNothingWasOpened)
{
    // 4096 letters 'x' do not begin with the header that SQLite expects, so the file exists and
    // can be read but is refused as a database.
    test::writeFile(dir.path("notes.fenn"), std::string(4096, 'x'));
    // The answer has to be queued before the signal, because the file dialog asks for it while the
    // signal is being handled.
    dialogs.answer(dir.path("notes.fenn"));
    ::testing::internal::CaptureStderr();
    // Emitting the dialog's signal takes the place of a click on its button.
    emit window.welcomeDialog()->openExistingRequested();
    // Fetching the captured text also ends the capture, so the console output of the later steps
    // is not checked.
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("[workspace] open failed: "),
              std::string::npos);
    EXPECT_TRUE(window.welcomeDialog()->isVisible());
    EXPECT_EQ(window.welcomeDialog()->failure(), "'notes.fenn' is not a workspace file");

    // No value means the user cancelled. The failure from the step before is still on show at this
    // point, so the empty text expected next also proves that a new attempt clears it.
    dialogs.answer(std::nullopt);
    emit window.welcomeDialog()->newWorkspaceRequested();
    EXPECT_EQ(window.welcomeDialog()->failure(), "") << "a cancel is no failure";
    // Choosing an existing foreign file for a new workspace gives the same sentence as opening it,
    // although the action differs.
    dialogs.answer(dir.path("notes.fenn"));
    emit window.welcomeDialog()->newWorkspaceRequested();
    EXPECT_EQ(window.welcomeDialog()->failure(), "'notes.fenn' is not a workspace file");
    EXPECT_TRUE(failures().isEmpty());

    // A success is what closes the dialog; it stayed open through the failures and the cancel
    // above.
    ASSERT_TRUE(createWorkspace("w.fenn"));
    EXPECT_FALSE(window.welcomeDialog()->isVisible());
}

// With a workspace open the same kinds of failure go to the window's notices instead, and the open
// workspace must survive each of them.
TEST_F(OutcomesTest, FailedFileActionsSayWhichFileAndWhy)
{
    ASSERT_TRUE(createWorkspace("w.fenn"));
    test::writeFile(dir.path("notes.fenn"), std::string(4096, 'x'));
    // This folder is not created, so saving a copy into it fails because the path does not exist.
    const std::string nowhere = dir.path("missing-folder");
    ::testing::internal::CaptureStderr();

    dialogs.answer(dir.path("notes.fenn"));
    window.controller().openWorkspace();
    dialogs.answer(dir.path("notes.fenn"));
    window.controller().newWorkspace();
    dialogs.answer(nowhere + "/copy.fenn");
    window.controller().saveAs();
    // Notices pile up in the order of the actions, so one joined string checks the number of
    // failures, their order and their words together.
    EXPECT_EQ(failures().join(u'|').toStdString(),
              "'notes.fenn' is not a workspace file|'notes.fenn' is not a workspace file|"
              "Could not write 'copy.fenn': no such file or directory");
    // One capture spans all three actions, so their console lines are searched in a single text.
    const std::string console = ::testing::internal::GetCapturedStderr();
    for (const char* line :
         {"[workspace] open failed: ", "[workspace] new failed: ", "[workspace] saveAs failed: "})
        EXPECT_NE(console.find(line), std::string::npos) << line;

    {
        // The reader lives only in this block, so the file is held for the rename and released
        // before the checks that follow.
        BusyReader reader(dir.path("w.fenn"));
        // A rename takes two calls: the request names the item by type, slugs and current name,
        // and the confirmation supplies the new name. The write that meets the reader's lock
        // belongs to the second.
        window.controller().requestRename(
            {ItemType::Chapter, "chapter-1", "series-1", "book-1", "Chapter 1"});
        window.controller().confirmRename("Prologue");
    }
    // Only the last notice is compared, since the three failures from above are still in the list.
    EXPECT_EQ(failures().last(), "Could not rename 'Chapter 1': another program is using the file");
    // The tree in memory must keep the old name when the write failed; otherwise the sidebar would
    // show a name the file does not have.
    EXPECT_EQ(state().workspaceTree.series[0].books[0].chapters[0].name, "Chapter 1");
    EXPECT_EQ(state().workspacePath, dir.path("w.fenn")) << "the workspace stays open";
}

} // namespace
} // namespace fenn::shell
