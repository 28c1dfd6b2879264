/*
 * Drives the command line from outside and checks what a caller can observe: exit status, both
 * output streams and the bytes of the files involved. Each test starts from a small workspace that
 * the fixture creates on disk and closes. Tests needing more content reopen it through the store
 * functions, change it and close it again, because commands that write refuse a workspace held
 * open elsewhere. Commands then run either inside the test through runCommand with string streams,
 * or as the real program through runProgram. Many tests compare a file's bytes before and after,
 * so that a refused or reading command is shown to change nothing.
 */
#include "cli/cli_commands.h"
#include "document/chapter_document_json.h"
#include "host/database.h"
#include "publishing/epub_fixture.h"
#include "publishing/export/workspace_archive.h"
#include "publishing/formats/zip_reader.h"
#include "store/chapter_content.h"
#include "store/chapter_history.h"
#include "store/schema.h"
#include "store/store_fixture.h"
#include "store/structure_ops.h"
#include "store/trash.h"
#include "store/word_targets.h"
#include "store/workspace_file.h"
#include "store/workspace_tree_ops.h"
#include "store/writing_record.h"
#include "support/sqlite_files.h"
#include "support/temp_dir.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

namespace fenn::cli {
namespace {

// The result of one run. The status starts at -1, which is none of the exit statuses the tests
// expect, so a default value cannot pass for a finished run.
struct ProgramRun
{
    int status = -1;
    std::string out;
    std::string err;
};

// A seeded workspace "My Novel" > "Series 1" > "Book 1" > "Chapter 1" on disk, closed again.
class CliTest : public ::testing::Test
{
protected:
    // Leaves the file closed. The tree is kept in memory so that a test can compare printed output
    // with it without opening the workspace again.
    void SetUp() override
    {
        const auto created = store::createWorkspace(store, workspace, "My Novel");
        ASSERT_TRUE(created.has_value()) << created.error().message;
        tree = *created;
        // A connection left open here would make commands that change the workspace fail with "is
        // open in another window".
        ASSERT_TRUE(database.close().has_value());
    }

    // The real program, so exit statuses and standard error are what a script sees.
    ProgramRun runProgram(const QStringList& args)
    {
        // The working directory is the temporary folder, so default export names and relative
        // arguments resolve there. A program that hangs fails the expectation after 60 seconds.
        QProcess process;
        process.setWorkingDirectory(QString::fromStdString(dir.root()));
        process.start(FENN_CLI_PATH, args);
        EXPECT_TRUE(process.waitForFinished(60000));
        return {process.exitCode(), process.readAllStandardOutput().toStdString(),
                process.readAllStandardError().toStdString()};
    }

    // An EPUB of three spine entries: a chapter named by its h1, one with no title at all, and
    // the first again.
    QString writeBook()
    {
        // The file stays in the test's folder, so tests that list the folder afterwards expect
        // "book.epub" among the names.
        const std::string path = dir.path("book.epub");
        test::writeFile(
            path,
            test::zipOf({
                {"META-INF/container.xml", test::containerXml("OEBPS/content.opf")},
                {"OEBPS/content.opf",
                 test::packageXml("<dc:title>Sea Book</dc:title><dc:creator>Ann Lee</dc:creator>",
                                  {{"c1", "one.xhtml"}, {"c2", "two.xhtml"}, {"c1", "one.xhtml"}})},
                {"OEBPS/one.xhtml", test::xhtml("", "<h1>Storm</h1><p>Rain fell.</p>")},
                {"OEBPS/two.xhtml", test::xhtml("", "<p>Calm.</p>")},
            }));
        return QString::fromStdString(path);
    }

    // Members are built in this order and depend on it: `store` refers to `database`, `workspace`
    // takes its path from `dir`, and `ws` is the same path as a QString for argument lists.
    test::TempDir dir;
    host::Database database;
    store::Store store{database};
    std::string workspace = dir.path("novel.fenn");
    QString ws = QString::fromStdString(workspace);
    store::WorkspaceTree tree;
};

// The expected text comes from the function that writes the archive's manifest, so `tree` and the
// archive cannot drift apart in layout without this failing.
TEST_F(CliTest, TreePrintsTheManifestLayout)
{
    // runCommand is called directly here: the output goes to the two streams, and no process is
    // needed to compare it.
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(runCommand({"tree", workspace}, out, err), kExitOk) << err.str();
    EXPECT_EQ(out.str(), publishing::workspaceManifestJson(tree) + "\n");
    EXPECT_EQ(err.str(), "");
}

TEST_F(CliTest, StatsPrintsTheTotalsAndTheLast30Days)
{
    // Taken once, so the day the words are saved under is the very day expected at the end of the
    // list.
    const QDate today = store::currentWritingDay();
    ASSERT_TRUE(store::openWorkspace(store, workspace).has_value());
    ASSERT_TRUE(store::addChapter(store, "series-1", "book-1", "Chapter 2").has_value());
    // The words are pasted into the JSON as they are, so they must hold no quote or backslash.
    const auto paragraph = [](const std::string& words) {
        return R"({"root":{"type":"root","children":[{"type":"paragraph","children":[)"
               R"({"type":"text","text":")" +
               words + R"("}]}]}})";
    };
    // The figures are given by the caller, not counted here: "one two three" has 3 words, 13
    // characters and 11 without its two spaces. The second 3 is the number of words added to
    // today.
    ASSERT_TRUE(store::saveWrittenChapter(store, "series-1", "book-1", "chapter-1",
                                          paragraph("one two three"), {{3, 13, 11}, 3, today}));
    // Never counted (stored without the editor): counted from its text.
    ASSERT_TRUE(store::saveChapterContent(store, "series-1", "book-1", "chapter-2",
                                          paragraph("four five")));
    ASSERT_TRUE(store::setWordTarget(store, "series-1/book-1", 10));
    // A daily goal of 2 is met by today's 3 words, which makes the streak of 1 expected below.
    ASSERT_TRUE(store::saveWritingGoals(store, {2, 0}));
    ASSERT_TRUE(database.close().has_value());

    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(runCommand({"stats", workspace, "--json"}, out, err), kExitOk) << err.str();
    const auto json = nlohmann::json::parse(out.str());
    // 3 words from the stored count of chapter 1 plus 2 counted from the text of chapter 2.
    EXPECT_EQ(json["words"], 5);
    EXPECT_EQ(json["dailyGoal"], 2);
    // Still 3, not 5: the words of chapter 2 belong to the total, but saving its content this way
    // recorded no writing for today.
    EXPECT_EQ(json["todayWords"], 3);
    EXPECT_EQ(json["streak"], 1);
    const auto& book = json["series"][0]["books"][0];
    EXPECT_EQ(book["target"], 10);
    EXPECT_EQ(book["chapters"][1]["words"], 2);
    // "four five" is 4 + 1 + 4 = 9 characters, 8 without the space.
    EXPECT_EQ(book["chapters"][1]["characters"], 9);
    EXPECT_EQ(book["chapters"][1]["charactersWithoutSpaces"], 8);
    // A chapter without a target gives null, which a script can tell from a number.
    EXPECT_TRUE(book["chapters"][1]["target"].is_null());
    // The sums of both chapters: 13 + 9 = 22 characters, and 11 + 8 = 19 without spaces.
    EXPECT_EQ(json["characters"], 22);
    EXPECT_EQ(json["charactersWithoutSpaces"], 19);
    // The days run from oldest to newest and days without writing are present with 0, so there are
    // 30 entries although only today has words.
    ASSERT_EQ(json["days"].size(), 30u);
    EXPECT_EQ(json["days"].back(),
              (nlohmann::json{{"date", today.toString(Qt::ISODate).toStdString()}, {"words", 3}}));
    EXPECT_EQ(json["days"].front()["words"], 0);

    // The same figures as text, from the real program. The book's 5 words of a target of 10 print
    // as 50 %, and a chapter without a target prints its words alone.
    const ProgramRun text = runProgram({"stats", ws});
    EXPECT_EQ(text.status, kExitOk) << text.err;
    // Each piece spans whole lines, so the order and indentation within it are checked, while the
    // list of days between or after the pieces is left open.
    for (const char* line : {"My Novel\nTotal: 5 words\nToday: 3 words (daily goal 2)\n"
                             "Streak: 1 day\n",
                             "    Book 1: 5 of 10 (50 %)\n      Chapter 1: 3\n      Chapter 2: 2\n",
                             "Last 30 days:\n"})
        EXPECT_NE(text.out.find(line), std::string::npos) << text.out;
}

// One chapter a sentence, each in its script, read back as a script reads them.
TEST_F(CliTest, StatsCountsTheWordsOfEveryScript)
{
    // One sentence and the number of words it must count as; `name` also becomes the chapter's
    // name.
    struct Row
    {
        const char* name;
        const char* text;
        int words;
    };
    // The rows fix the counting rules: punctuation alone is no word, an apostrophe inside a word
    // does not split it, and a number is a word. Japanese and Chinese are counted by character
    // without the brackets, so 「吾輩は猫である」 gives 7 and 我爱写作 gives 4. Mixed scripts add up: one Greek
    // word and two English ones make 3.
    const Row rows[] = {
        {"English", "Hello, world!", 2},
        {"a scene break", "* * *", 0},
        {"French", "l'été", 1},
        {"a year", "1999", 1},
        {"Greek", "Η γάτα κοιμάται στον καναπέ", 5},
        {"Russian", "Кошка спит на диване", 4},
        {"Arabic", "القطة تنام على الأريكة", 4},
        {"Hebrew", "החתול ישן על הספה", 4},
        {"Hindi", "बिल्ली सोफ़े पर सो रही है", 6},
        {"Japanese", "「吾輩は猫である」", 7},
        {"Chinese", "我爱写作", 4},
        {"Greek and English", "Αθήνα is big", 3},
    };
    ASSERT_TRUE(store::openWorkspace(store, workspace).has_value());
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const auto added = store::addChapter(store, "series-1", "book-1", rows[i].name);
        ASSERT_TRUE(added.has_value()) << added.error().message;
        // The new chapter is the last of its book in the tree that addChapter returns. Reading its
        // slug there saves the test from having to know how names in the table turn into slugs.
        const std::string slug = added->series[0].books[0].chapters.back().slug;
        // Built as JSON values and not pasted into a string, so dump() takes care of escaping
        // whatever a row contains.
        const nlohmann::json stored{
            {"root",
             {{"type", "root"},
              {"children",
               {{{"type", "paragraph"},
                 {"children", {{{"type", "text"}, {"text", rows[i].text}}}}}}}}}};
        ASSERT_TRUE(store::saveChapterContent(store, "series-1", "book-1", slug, stored.dump())
                        .has_value());
    }
    ASSERT_TRUE(database.close().has_value());

    const ProgramRun run = runProgram({"stats", ws, "--json"});
    ASSERT_EQ(run.status, kExitOk) << run.err;
    const auto chapters = nlohmann::json::parse(run.out)["series"][0]["books"][0]["chapters"];
    // One more than the rows, because the seeded "Chapter 1" comes first; row i is therefore
    // chapter i + 1 below.
    ASSERT_EQ(chapters.size(), std::size(rows) + 1);
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(chapters[i + 1]["name"], rows[i].name);
        EXPECT_EQ(chapters[i + 1]["words"], rows[i].words);
    }
}

TEST_F(CliTest, ExportsWriteTheSuggestedNameOrTheGivenPath)
{
    // One export: its arguments, the file it must produce, and how that file begins.
    struct Case
    {
        const char* name;
        QStringList args;
        std::string expectedFile;
        std::string start; // the file's first bytes
    };
    // Without -o the name comes from what is exported: the book's slug for a single book, and
    // "my-novel" from the workspace's name for the archive. DOCX, EPUB and the archive are all zip
    // files, hence the shared "PK"; a PDF begins with "%PDF-".
    const std::vector<Case> cases{
        {"docx by default name",
         {"export", "docx", ws, "--series", "series-1", "--book", "book-1"},
         dir.path("book-1.docx"),
         "PK"},
        {"epub to -o",
         {"export", "epub", ws, "--series", "series-1", "--book", "book-1", "-o",
          QString::fromStdString(dir.path("out.epub"))},
         dir.path("out.epub"),
         "PK"},
        {"pdf by default name",
         {"export", "pdf", ws, "--series", "series-1", "--book", "book-1"},
         dir.path("book-1.pdf"),
         "%PDF-"},
        {"zip by default name", {"export", "zip", ws}, dir.path("my-novel.zip"), "PK"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const ProgramRun run = runProgram(row.args);
        EXPECT_EQ(run.status, kExitOk) << run.err;
        EXPECT_EQ(run.err, "");
        // Only the opening bytes are compared, enough to show that the right kind of file was
        // written under the expected name. A file that is shorter than `start` fails too.
        EXPECT_EQ(test::readFile(row.expectedFile).substr(0, row.start.size()), row.start);
    }
}

TEST_F(CliTest, ImportEpubBuildsANewWorkspaceFromTheSpine)
{
    const QString target = QString::fromStdString(dir.path("imported.fenn"));
    const ProgramRun run = runProgram({"import", "epub", writeBook(), target});
    EXPECT_EQ(run.status, kExitOk) << run.err;
    EXPECT_EQ(run.err, "");
    // Standard output is just the new file's path and a newline, so a script can use it directly.
    EXPECT_EQ(run.out, target.toStdString() + "\n");

    // The EPUB's creator names the series and its title both the workspace and the book, whose
    // slug is still "book-1". The entry without a title becomes "Chapter 2" after its position,
    // and the repeated entry is a chapter of its own with the slug "storm-2".
    const store::WorkspaceTree expected{
        "Sea Book",
        {{"Ann Lee",
          "ann-lee",
          {{"Sea Book",
            "book-1",
            {{"Storm", "storm"}, {"Chapter 2", "chapter-2"}, {"Storm", "storm-2"}}}}}}};
    const ProgramRun tree = runProgram({"tree", target});
    EXPECT_EQ(tree.status, kExitOk) << tree.err;
    EXPECT_EQ(tree.out, publishing::workspaceManifestJson(expected) + "\n");
    // The listing is sorted by name, so it can be compared as one string. It shows that building
    // the workspace left no temporary or journal file beside it.
    const QStringList files =
        QDir(QString::fromStdString(dir.root())).entryList(QDir::Files | QDir::NoDotAndDotDot);
    EXPECT_EQ(files.join(u',').toStdString(), "book.epub,imported.fenn,novel.fenn");
}

TEST_F(CliTest, ImportManuscriptAddsOneBookAndPrintsItsSlug)
{
    // The file's name without its extension becomes the name of the book, and of the series too
    // when none is given; the two headings are where the text is split.
    test::writeFile(dir.path("Harbour Lights.txt"),
                    "Chapter 1\n\nThe boats came in.\n\nChapter 2\n\nThe nets were dry.\n");
    const QString manuscript = QString::fromStdString(dir.path("Harbour Lights.txt"));
    ProgramRun run = runProgram({"import", "txt", manuscript, ws});
    EXPECT_EQ(run.status, kExitOk) << run.err;
    EXPECT_EQ(run.out, "harbour-lights\n");
    // The same file again, now into an existing series under a name of its own. With "one-chapter"
    // the headings no longer split it, so the outline below shows one chapter for "Draft Two" and
    // two for "Harbour Lights".
    run = runProgram({"import", "txt", manuscript, ws, "--series", "series-1", "--book",
                      "Draft Two", "--split", "one-chapter"});
    EXPECT_EQ(run.status, kExitOk) << run.err;
    EXPECT_EQ(run.out, "draft-two\n");

    // The program has ended by now, so the test can open the workspace and look at what was
    // stored.
    ASSERT_TRUE(store::openWorkspace(store, workspace));
    EXPECT_EQ(store::outline(*store::loadWorkspaceTree(store)),
              "My Novel: Series 1 (series-1) [Book 1 (book-1) [Chapter 1 (chapter-1)], Draft Two "
              "(draft-two) [Chapter 1 (chapter-1)]], Harbour Lights (harbour-lights) [Harbour "
              "Lights (harbour-lights) [Chapter 1 (chapter-1), Chapter 2 (chapter-2)]]");
    // Loading the second chapter shows that the text went to the right side of the split, which
    // the outline alone cannot tell.
    const auto chapter = store::loadChapter(store, "harbour-lights", "harbour-lights", "chapter-2");
    ASSERT_TRUE(chapter) << chapter.error().message;
    EXPECT_NE(chapter->content.find("The nets were dry."), std::string::npos);
}

// A pipeline run from the command line alone: a new workspace, a manuscript into it, its
// submission settings, and the export that uses them.
TEST_F(CliTest, NewImportMetadataAndExportMakeAPipeline)
{
    const QString fresh = QString::fromStdString(dir.path("fresh.fenn"));
    // The spaces around the name are there to be trimmed: the tree below says "Harbour". A new
    // workspace starts with no series, unlike the seeded one of the fixture.
    ProgramRun run = runProgram({"new", fresh, "--name", " Harbour "});
    ASSERT_EQ(run.status, kExitOk) << run.err;
    EXPECT_EQ(runProgram({"tree", fresh}).out,
              "{\n  \"name\": \"Harbour\",\n  \"series\": []\n}\n");
    EXPECT_EQ(runProgram({"new", fresh}).status, kExitFailure) << "never over an existing file";

    test::writeFile(dir.path("Lights.txt"), "Chapter 1\n\nThe boats came in.\n");
    run = runProgram({"import", "txt", QString::fromStdString(dir.path("Lights.txt")), fresh});
    ASSERT_EQ(run.status, kExitOk) << run.err;
    // Without --series and --book the values are stored for the whole workspace and serve as
    // defaults for each book in it.
    run = runProgram({"metadata", fresh, "--set", "author=Ann Lee", "--set", "wordCount=on"});
    ASSERT_EQ(run.status, kExitOk) << run.err;
    // The argument holds a backslash followed by n, as typed in a shell, and is stored as a line
    // break. The text output writes it back as \n, so each field stays on one line.
    run = runProgram({"metadata", fresh, "--series", "lights", "--book", "lights", "--set",
                      "contact=Ann Lee\\n1 Quay", "--set", "paper=letter"});
    ASSERT_EQ(run.status, kExitOk) << run.err;
    // "stored" lists only what the book itself holds; "resolved" adds the author and word count
    // from the workspace and a language that nobody set here.
    EXPECT_EQ(run.out, "stored:\n  paper=letter\n  contact=Ann Lee\\n1 Quay\nresolved:\n"
                       "  author=Ann Lee\n  language=en\n  paper=letter\n  contact=Ann Lee\\n1 "
                       "Quay\n  wordCount=on\n");
    // Clearing the paper size removes it from "resolved" as well, since the workspace has none to
    // fall back on. The contact set earlier stays, so --set touches only the keys it names.
    run = runProgram(
        {"metadata", fresh, "--series", "lights", "--book", "lights", "--set", "paper=", "--json"});
    ASSERT_EQ(run.status, kExitOk) << run.err;
    EXPECT_EQ(run.out, "{\n  \"stored\": {\n    \"contact\": \"Ann Lee\\n1 Quay\"\n  },\n"
                       "  \"resolved\": {\n    \"author\": \"Ann Lee\",\n    \"language\": "
                       "\"en\",\n    \"contact\": \"Ann Lee\\n1 Quay\",\n    \"wordCount\": "
                       "\"on\"\n  }\n}\n")
        << "an empty value clears a book's field";

    // A value outside the allowed ones, an unknown key and a missing option are all mistakes in
    // the arguments, hence kExitUsage; the unknown series further down is only noticed in the
    // workspace and gives kExitFailure.
    for (const auto& [args, reason] :
         {std::pair{QStringList{"metadata", fresh, "--set", "paper=a5"}, "paper is one of"},
          std::pair{QStringList{"metadata", fresh, "--set", "colour=red"}, "KEY=VALUE"},
          std::pair{QStringList{"metadata", fresh, "--book", "lights"}, "needs --series"}}) {
        run = runProgram(args);
        EXPECT_EQ(run.status, kExitUsage);
        EXPECT_NE(run.err.find(reason), std::string::npos) << run.err;
    }
    run = runProgram({"metadata", fresh, "--series", "nope"});
    EXPECT_EQ(run.status, kExitFailure);
    // The message goes on to list the series that do exist, so a mistyped slug can be corrected
    // from it.
    EXPECT_NE(run.err.find("series 'nope' not found; series: lights"), std::string::npos);

    const QString docx = QString::fromStdString(dir.path("lights.docx"));
    run =
        runProgram({"export", "docx", fresh, "--series", "lights", "--book", "lights", "-o", docx});
    ASSERT_EQ(run.status, kExitOk) << run.err;
    const std::string bytes = test::readFile(docx.toStdString());
    // A DOCX is a zip file whose text is in word/document.xml. If that entry were absent the text
    // would be empty, and each search below would fail with the word it missed.
    auto zip = publishing::ZipReader::open(bytes, publishing::kMaxUnzippedBytes, "DOCX");
    const std::string document = zip->read("word/document.xml").value().value_or("");
    // The author and word count come from the workspace and the contact from the book, so all
    // levels reached the export. The manuscript has only a few words, yet the count is given as
    // "about 100 words".
    for (const char* expected : {"Ann Lee", "1 Quay", "about 100 words"})
        EXPECT_NE(document.find(expected), std::string::npos) << expected;
}

// Adding a manuscript writes only into a workspace: another program's database and a workspace
// of a newer version are refused with their names and keep every byte.
TEST_F(CliTest, ImportManuscriptWritesOnlyIntoAWorkspaceOfThisVersion)
{
    test::writeFile(dir.path("x.md"), "# One\n\nText.\n");
    test::makeForeignDatabase(dir.path("places.sqlite"));
    const std::string newer = dir.path("newer.fenn");
    // A byte copy of the valid workspace, so the raised version number is the only thing that can
    // cause the refusal.
    test::writeFile(newer, test::readFile(workspace));
    test::setUserVersion(newer, 99);
    struct Case
    {
        const char* target;
        std::string message;
    };
    // The targets are relative names and the messages must quote them as they were typed.
    const Case cases[] = {
        {"places.sqlite", "'places.sqlite' is not a Fenn Orra workspace"},
        {"newer.fenn", "'newer.fenn' was made by a newer version of Fenn Orra"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const std::string before = test::readFile(dir.path(c.target));
        const ProgramRun run = runProgram({"import", "md", "x.md", c.target});
        EXPECT_EQ(run.status, kExitFailure);
        EXPECT_EQ(run.err, "fenn: " + c.message + "\n");
        EXPECT_EQ(test::readFile(dir.path(c.target)), before);
        // No journal or other SQLite side file may remain either: the refusal has to come before
        // anything is written.
        EXPECT_EQ(test::companionFiles(dir.path(c.target)), std::vector<std::string>{});
    }
}

TEST_F(CliTest, FailuresAreOneLineWithTheReasonAndWriteNothing)
{
    // These paths must not exist when the test ends; naming them here lets the rows and the checks
    // after the loop share them.
    const QString missing = QString::fromStdString(dir.path("missing.fenn"));
    const QString out = QString::fromStdString(dir.path("out.docx"));
    const QString noFolder = QString::fromStdString(dir.path("no/such/folder/out.zip"));
    test::writeFile(dir.path("junk.fenn"), std::string(4096, 'x'));
    const QString junk = QString::fromStdString(dir.path("junk.fenn"));
    const QString book = writeBook();
    const QString target = QString::fromStdString(dir.path("new.fenn"));
    // A zip file keeps its directory at the end, so the first 200 bytes alone cannot be opened as
    // one.
    test::writeFile(dir.path("damaged.epub"), test::readFile(book.toStdString()).substr(0, 200));
    const QString damaged = QString::fromStdString(dir.path("damaged.epub"));
    // A zip file that opens without trouble but lacks the entry an EPUB reader starts from, so it
    // fails one step later than the cut-off file.
    test::writeFile(dir.path("empty.epub"), test::zipOf({{"mimetype", "application/epub+zip"}}));
    const QString noContainer = QString::fromStdString(dir.path("empty.epub"));
    test::writeFile(dir.path("draft.txt"), "Chapter 1\n\nThe ferry left.\n");
    const QString draft = QString::fromStdString(dir.path("draft.txt"));
    // A few hundred KB that unzip to 36 MB of one-letter paragraphs.
    std::string flood;
    // 4,500,000 times 8 bytes is 36,000,000 bytes, just beyond the limit of 32 MiB (33,554,432
    // bytes), while the repetition packs down to a small file.
    for (int i = 0; i < 4'500'000; ++i)
        flood += "<p>x</p>";
    test::writeFile(dir.path("flood.epub"),
                    test::zipOf({{"META-INF/container.xml", test::containerXml("p.opf")},
                                 {"p.opf", test::packageXml("", {{"c", "c.xhtml"}})},
                                 {"c.xhtml", test::xhtml("", flood)}}));
    const QString floodBook = QString::fromStdString(dir.path("flood.epub"));
    const std::string fifo = dir.root() + "/fifo.epub";
    // Opening a FIFO that nobody writes to would block, so the program has to look at the kind of
    // file first; if it did not, the run would end in the 60 second timeout.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string workspaceBytes = test::readFile(workspace);
    // One refused command: the status it must end with and a part of the reason it must print.
    struct Case
    {
        const char* name;
        QStringList args;
        int status;
        std::string reasonPart;
    };
    // The status tells two kinds of failure apart. kExitUsage is for arguments that are wrong in
    // themselves, such as a missing option or an invalid expression; kExitFailure is for a
    // well-formed command that could not be carried out. Arguments are checked first: restoring id
    // 7 with --book alone is a usage error, although id 7 is not in the Trash either.
    const std::vector<Case> cases{
        {"no command", {}, kExitUsage, "no command"},
        {"unknown command", {"print", ws}, kExitUsage, "unknown command 'print'"},
        {"unknown format", {"export", "odt", ws}, kExitUsage, "unknown export format 'odt'"},
        {"book without --book",
         {"export", "docx", ws, "--series", "series-1"},
         kExitUsage,
         "needs --series and --book"},
        {"option without value", {"export", "zip", ws, "-o"}, kExitUsage, "needs a value"},
        {"zip with --series",
         {"export", "zip", ws, "--series", "x"},
         kExitUsage,
         "unknown option '--series'"},
        {"missing workspace", {"tree", missing}, kExitFailure, "no workspace file at"},
        {"not a database", {"tree", junk}, kExitFailure, "file is not a database"},
        {"missing series",
         {"export", "docx", ws, "--series", "nope", "--book", "book-1", "-o", out},
         kExitFailure,
         "series 'nope' not found; series: series-1"},
        {"missing book",
         {"export", "epub", ws, "--series", "series-1", "--book", "nope", "-o", out},
         kExitFailure,
         "book 'nope' not found in series 'series-1'; books: book-1"},
        {"unwritable output", {"export", "zip", ws, "-o", noFolder}, kExitFailure, "cannot write"},
        {"import without target", {"import", "epub", book}, kExitUsage, "takes BOOK.epub and NEW"},
        {"import of pdf", {"import", "pdf", book, target}, kExitUsage, "unknown import format"},
        {"manuscript without workspace",
         {"import", "txt", book},
         kExitUsage,
         "import txt takes FILE and WORKSPACE"},
        {"unknown split rule",
         {"import", "md", book, ws, "--split", "pages"},
         kExitUsage,
         "unknown --split rule 'pages'"},
        {"manuscript that is no DOCX",
         {"import", "docx", book, ws},
         kExitFailure,
         "the file is not a Word document"},
        {"manuscript into a missing series",
         {"import", "txt", draft, ws, "--series", "nope"},
         kExitFailure,
         "series 'nope' not found"},
        {"manuscript into a missing workspace",
         {"import", "txt", draft, missing},
         kExitFailure,
         "no workspace file at"},
        {"a text manuscript whose bytes are no text",
         {"import", "txt", book, ws},
         kExitFailure,
         "it does not look like text"},
        {"import with -o", {"import", "epub", book, "-o", target}, kExitUsage, "unknown option"},
        {"import of a missing EPUB",
         {"import", "epub", QString::fromStdString(dir.path("none.epub")), target},
         kExitFailure,
         "cannot read"},
        {"import of a cut-off EPUB",
         {"import", "epub", damaged, target},
         kExitFailure,
         "Not a zip"},
        {"import of an EPUB without container",
         {"import", "epub", noContainer, target},
         kExitFailure,
         "META-INF/container.xml not found in EPUB"},
        {"import over an existing workspace",
         {"import", "epub", book, ws},
         kExitFailure,
         "already exists"},
        {"import into a missing folder",
         {"import", "epub", book, noFolder},
         kExitFailure,
         "cannot write"},
        {"import of a device",
         {"import", "epub", "/dev/zero", target},
         kExitFailure,
         "cannot read '/dev/zero': it is not a regular file"},
        {"import of a FIFO",
         {"import", "epub", QString::fromStdString(fifo), target},
         kExitFailure,
         "it is not a regular file"},
        {"import of a book beyond the bounds",
         {"import", "epub", floodBook, target},
         kExitFailure,
         "'c.xhtml' in EPUB unzips to more than 32 MiB"},
        {"find without a text", {"find", ws}, kExitUsage, "find takes WORKSPACE and TEXT"},
        {"find of an empty text", {"find", ws, ""}, kExitUsage, "needs a TEXT"},
        {"find of an invalid expression",
         {"find", ws, "(rain", "--regex"},
         kExitUsage,
         "TEXT is not a regular expression: missing closing parenthesis at position 5"},
        {"find in a missing workspace",
         {"find", missing, "rain"},
         kExitFailure,
         "no workspace file at"},
        {"replace without a replacement",
         {"replace", ws, "rain"},
         kExitUsage,
         "replace takes WORKSPACE, TEXT and REPLACEMENT"},
        {"replace in a book without its series",
         {"replace", ws, "rain", "snow", "--book", "book-1"},
         kExitUsage,
         "--book needs the --series it is in"},
        {"replace of an invalid expression",
         {"replace", ws, "(rain", "snow", "--regex"},
         kExitUsage,
         "TEXT is not a regular expression"},
        {"replace in a missing series",
         {"replace", ws, "rain", "snow", "--series", "nope"},
         kExitFailure,
         "series 'nope' not found; series: series-1"},
        {"replace in a missing book",
         {"replace", ws, "rain", "snow", "--series", "series-1", "--book", "nope"},
         kExitFailure,
         "book 'nope' not found in series 'series-1'"},
        {"replace in a missing workspace",
         {"replace", missing, "rain", "snow"},
         kExitFailure,
         "no workspace file at"},
        {"delete without --series", {"delete", ws}, kExitUsage, "delete needs --series"},
        {"delete of a chapter without its book",
         {"delete", ws, "--series", "series-1", "--chapter", "chapter-1"},
         kExitUsage,
         "delete --chapter needs --book"},
        {"delete of a chapter that is not there",
         {"delete", ws, "--series", "series-1", "--book", "book-1", "--chapter", "nope"},
         kExitFailure,
         "chapter 'nope' not found in book 'book-1'; chapters: chapter-1"},
        {"delete in a missing workspace",
         {"delete", missing, "--series", "series-1"},
         kExitFailure,
         "no workspace file at"},
        {"restore of no number", {"restore", ws, "first"}, kExitUsage, "ID must be a number"},
        {"restore of an id the Trash does not hold",
         {"restore", ws, "7"},
         kExitFailure,
         "nothing in the Trash has id 7"},
        {"restore into a book without its series",
         {"restore", ws, "7", "--book", "book-1"},
         kExitUsage,
         "restore needs --series with --book"},
        {"empty-trash of two workspaces", {"empty-trash", ws, ws}, kExitUsage, "takes one"},
    };
    // The rows share one folder and several name the same new file, so a row that left a file
    // behind would show up in a later row or in the listing after the loop.
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const ProgramRun run = runProgram(row.args);
        EXPECT_EQ(run.status, row.status);
        EXPECT_TRUE(run.err.starts_with("fenn: ")) << run.err;
        EXPECT_NE(run.err.find(row.reasonPart), std::string::npos) << run.err;
        // Exactly one line break: a script that logs standard error gets one line for each
        // failure, without usage text after it.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(run.out, "");
    }
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_FALSE(QFileInfo::exists(out));
    // QDir::System is needed for the FIFO to be listed. The expected names are the inputs made
    // above, with neither "new.fenn" nor "out.docx" nor any temporary file.
    const QStringList files = QDir(QString::fromStdString(dir.root()))
                                  .entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
    EXPECT_EQ(
        files.join(u',').toStdString(),
        "book.epub,damaged.epub,draft.txt,empty.epub,fifo.epub,flood.epub,junk.fenn,novel.fenn");
    // Many rows name the real workspace, among them replace, delete and empty-trash, so its bytes
    // are compared once after all of them.
    EXPECT_EQ(test::readFile(workspace), workspaceBytes);
}

// The read commands open their input read-only: a file of an older version or an empty file is
// read as it is (brought up to date in memory) and never written, also while the app has the
// workspace open. Another program's SQLite file is refused without a byte written.
TEST_F(CliTest, ReadCommandsNeverWriteTheirInput)
{
    // A workspace as its first version left it: only the first migration is run and the version is
    // set to 1 by hand. The inner block closes the connection, so the file is complete before its
    // bytes are read.
    const std::string older = dir.path("older.fenn");
    {
        host::Database oldDatabase;
        ASSERT_TRUE(oldDatabase.open(older).has_value());
        ASSERT_TRUE(
            oldDatabase.runBatch(store::workspaceMigrations().front().statements).has_value());
        ASSERT_TRUE(oldDatabase
                        .runBatch({"PRAGMA user_version = 1; "
                                   "INSERT INTO workspace VALUES (1, 'Old')"})
                        .has_value());
    }
    // SQLite accepts a file of zero bytes as an empty database, so the commands must cope with a
    // workspace that has no tables yet.
    const std::string empty = dir.path("empty.fenn");
    test::writeFile(empty, "");
    const std::string foreign = dir.path("foreign.sqlite");
    {
        // A valid SQLite file with a table of its own, so that it can only be refused for what it
        // contains.
        host::Database foreignDatabase;
        ASSERT_TRUE(foreignDatabase.open(foreign).has_value());
        ASSERT_TRUE(foreignDatabase.run("CREATE TABLE notes (t TEXT)", {}).has_value());
    }
    // The app holds the current workspace open for writing meanwhile.
    host::Database window;
    ASSERT_TRUE(window.open(workspace).has_value());
    // Each command runs on all three files. The bytes are read before the first command and
    // compared after the last, so a write by any of them is noticed.
    for (const std::string& input : {older, empty, workspace}) {
        SCOPED_TRACE(input);
        const std::string before = test::readFile(input);
        const QString in = QString::fromStdString(input);
        const ProgramRun tree = runProgram({"tree", in});
        EXPECT_EQ(tree.status, kExitOk) << tree.err;
        const ProgramRun stats = runProgram({"stats", in});
        EXPECT_EQ(stats.status, kExitOk) << stats.err;
        const ProgramRun zip = runProgram(
            {"export", "zip", in, "-o", QString::fromStdString(dir.path("out.zip")), "--force"});
        EXPECT_EQ(zip.status, kExitOk) << zip.err;
        // Nothing in these files contains "rain"; a search without a match still ends with
        // kExitOk.
        EXPECT_EQ(runProgram({"find", in, "rain"}).status, kExitOk);
        const ProgramRun trash = runProgram({"trash", in, "--json"});
        EXPECT_EQ(trash.status, kExitOk) << trash.err;
        // The older and the empty file were not created with a current Trash, yet they must give
        // an empty list and not an error.
        EXPECT_EQ(trash.out, "[]\n");
        const ProgramRun outline = runProgram({"outline", in, "--json"});
        EXPECT_EQ(outline.status, kExitOk) << outline.err;
        const ProgramRun bible = runProgram({"bible", in});
        EXPECT_EQ(bible.status, kExitOk) << bible.err;
        EXPECT_EQ(test::readFile(input), before);
        // Also no journal: a reading command must not even begin a write transaction that leaves
        // one behind.
        EXPECT_FALSE(QFileInfo::exists(in + "-journal"));
    }
    // The name stored in the older file comes out, so it was really read and not replaced by an
    // empty workspace.
    EXPECT_NE(runProgram({"tree", QString::fromStdString(older)}).out.find("\"Old\""),
              std::string::npos);

    const std::string foreignBytes = test::readFile(foreign);
    const QString in = QString::fromStdString(foreign);
    // The refusal is the same sentence for each command, and for the export it comes before the
    // output file matters.
    for (const QStringList& args :
         {QStringList{"tree", in}, QStringList{"stats", in}, QStringList{"find", in, "rain"},
          QStringList{"export", "zip", in, "-o", QString::fromStdString(dir.path("f.zip"))}}) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const ProgramRun run = runProgram(args);
        EXPECT_EQ(run.status, kExitFailure);
        EXPECT_EQ(run.err, "fenn: '" + foreign + "' is not a Fenn Orra workspace\n");
    }
    EXPECT_EQ(test::readFile(foreign), foreignBytes);
}

// An export never replaces the workspace it reads (nor its journal), whatever path names it,
// and an existing file under the suggested name is only replaced when -o names it or --force
// is given.
TEST_F(CliTest, ExportsNeverWriteOverTheWorkspaceOrAnUnnamedExistingFile)
{
    // A second path to the same file; comparing path strings would not recognise it as the
    // workspace.
    std::filesystem::create_symlink(workspace, dir.path("link.fenn"));
    const std::string workspaceBytes = test::readFile(workspace);
    // The journal counts as part of the workspace: SQLite would take a file of that name for its
    // own, so an export must not create one there.
    for (const std::string& target : {workspace, workspace + "-journal", dir.path("link.fenn")}) {
        SCOPED_TRACE(target);
        for (const char* format : {"zip", "docx"}) {
            QStringList args{"export", format, ws, "-o", QString::fromStdString(target)};
            // A DOCX export needs its book named; without these options the run would end as a
            // usage error and not reach the check of the output path.
            if (std::string(format) == "docx")
                args << "--series"
                     << "series-1"
                     << "--book"
                     << "book-1";
            const ProgramRun run = runProgram(args);
            EXPECT_EQ(run.status, kExitFailure);
            // The message quotes the path as given, so for the link it names the link and not the
            // file behind it.
            EXPECT_EQ(run.err,
                      "fenn: cannot write '" + target + "': it is the open workspace file\n");
        }
    }
    EXPECT_EQ(test::readFile(workspace), workspaceBytes);
    EXPECT_FALSE(QFileInfo::exists(ws + "-journal"));

    // The name an archive gets without -o. The file put there holds plain text, so it is easy to
    // see whether it was replaced.
    const std::string suggested = dir.path("my-novel.zip");
    test::writeFile(suggested, "earlier export");
    const ProgramRun refused = runProgram({"export", "zip", ws});
    EXPECT_EQ(refused.status, kExitFailure);
    EXPECT_EQ(refused.err, "fenn: 'my-novel.zip' already exists; name it with -o to replace it, "
                           "or add --force\n");
    EXPECT_EQ(test::readFile(suggested), "earlier export");
    // With --force the same command replaces it, and "PK" shows that a zip file now stands in
    // place of the text.
    EXPECT_EQ(runProgram({"export", "zip", ws, "--force"}).status, kExitOk);
    EXPECT_EQ(test::readFile(suggested).substr(0, 2), "PK");
}

// A target that looks like a URI is a file of that name: SQLite and the file system agree on it,
// so the workspace is built in the file that is then kept. Names that are not UTF-8 are refused.
TEST_F(CliTest, ImportBuildsTheWorkspaceInTheFileItNames)
{
    // The name is relative, so the program itself has to turn "file:new.fenn" into a path. Read as
    // a URI it would mean a file called "new.fenn".
    const ProgramRun run = runProgram({"import", "epub", writeBook(), "file:new.fenn"});
    EXPECT_EQ(run.status, kExitOk) << run.err;
    const std::string built = dir.path("file:new.fenn");
    // A size above 0 shows that the data went into the file with the literal name, and the listing
    // below that no second file was made beside it.
    EXPECT_GT(std::filesystem::file_size(built), 0u);
    const ProgramRun tree = runProgram({"tree", QString::fromStdString(built)});
    EXPECT_NE(tree.out.find("Sea Book"), std::string::npos) << tree.out << tree.err;
    const QStringList files =
        QDir(QString::fromStdString(dir.root())).entryList(QDir::Files | QDir::NoDotAndDotDot);
    EXPECT_EQ(files.join(u',').toStdString(), "book.epub,file:new.fenn,novel.fenn");

    std::ostringstream out;
    std::ostringstream err;
    // Called directly because a QString argument cannot carry the lone byte 0xFF. The dot after
    // \xff also ends the escape, so the letters of "fenn" are not read as further hex digits.
    EXPECT_EQ(runCommand({"import", "epub", dir.path("book.epub"), dir.root() + "/bad\xff.fenn"},
                         out, err),
              kExitUsage);
    EXPECT_NE(err.str().find("valid UTF-8"), std::string::npos) << err.str();
}

// `find` prints every match with its place and a line of context, as the app's search finds
// it: across formatting runs, with its options, and as JSON.
TEST_F(CliTest, FindPrintsEveryMatchWithItsPlace)
{
    {
        const auto opened = store::openWorkspace(store, workspace);
        ASSERT_TRUE(opened.has_value()) << opened.error().message;
        ASSERT_TRUE(store::addChapter(store, "series-1", "book-1", "The Ferry").has_value());
        // One run of text. Runs with different `format` values are stored as separate pieces even
        // where they form a single word on the page.
        const auto text = [](const char* words, int format = 0) {
            return nlohmann::json{{"type", "text"}, {"text", words}, {"format", format}};
        };
        // Makes one paragraph out of each inner list, so the position in the outer list, counted
        // from 1, is the paragraph number in the output.
        const auto chapter = [](std::vector<nlohmann::json> paragraphs) {
            nlohmann::json blocks = nlohmann::json::array();
            for (auto& leaves : paragraphs)
                blocks.push_back({{"type", "paragraph"}, {"children", leaves}});
            return nlohmann::json{{"root", {{"type", "root"}, {"children", blocks}}}}.dump();
        };
        // "rain" in the second paragraph is split between the runs "ra" and "in-coat", so it is
        // only found if the runs are joined before searching. The third paragraph of 40 letters is
        // there for the pattern the engine gives up on.
        ASSERT_TRUE(
            store::saveChapterContent(store, "series-1", "book-1", "chapter-1",
                                      chapter({{text("Rain fell.")},
                                               {text("Mara's "), text("ra", 1), text("in-coat")},
                                               {text(std::string(40, 'a').c_str())}})));
        // Upper case serves the --case rows, and "-here" gives a text that looks like an option.
        ASSERT_TRUE(store::saveChapterContent(store, "series-1", "book-1", "the-ferry",
                                              chapter({{text("No RAIN -here.")}})));
        ASSERT_TRUE(database.close().has_value());
    }
    const std::string before = test::readFile(workspace);
    struct Case
    {
        const char* name;
        QStringList args;
        std::string out;
    };
    // By default case is ignored, which gives three matches. "rai" only begins a word, so --words
    // finds nothing. With --case, r\w+n matches "rain" but neither "Rain" nor "RAIN". After "--"
    // arguments are no longer read as options, so "-here" can be searched for.
    const Case cases[] = {
        {"every match, across formatting",
         {"find", ws, "rain"},
         "Series 1 › Book 1 › Chapter 1, paragraph 1: Rain fell.\n"
         "Series 1 › Book 1 › Chapter 1, paragraph 2: Mara's rain-coat\n"
         "Series 1 › Book 1 › The Ferry, paragraph 1: No RAIN -here.\n"},
        {"matching case",
         {"find", ws, "RAIN", "--case"},
         "Series 1 › Book 1 › The Ferry, paragraph 1: No RAIN -here.\n"},
        {"whole words only", {"find", ws, "rai", "--words"}, ""},
        {"an expression",
         {"find", ws, "r\\w+n", "--regex", "--case"},
         "Series 1 › Book 1 › Chapter 1, paragraph 2: Mara's rain-coat\n"},
        {"a text after --",
         {"find", ws, "--", "-here"},
         "Series 1 › Book 1 › The Ferry, paragraph 1: No RAIN -here.\n"},
        {"nothing found", {"find", ws, "snow"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = runProgram(c.args);
        // Finding nothing is a success with empty output, so a script has to look at the output
        // and not at the status.
        EXPECT_EQ(run.status, kExitOk) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, c.out);
    }
    const ProgramRun counted = runProgram({"find", ws, "rain", "--count"});
    EXPECT_EQ(counted.status, kExitOk) << counted.err;
    EXPECT_EQ(counted.out, "3\n");
    // The counts are separate: three matches, of which two are in the same chapter, so 2 chapters.
    EXPECT_EQ(nlohmann::json::parse(runProgram({"find", ws, "rain", "--count", "--json"}).out),
              nlohmann::json::parse(R"({"matches": 3, "chapters": 2})"));
    // An expression the engine gives up on is a failure of its own, never "nothing found".
    const ProgramRun complex = runProgram({"find", ws, "(.*a){25}|rain", "--regex"});
    EXPECT_EQ(complex.status, kExitFailure);
    EXPECT_EQ(complex.err.rfind("fenn: this pattern is too complex to search", 0), 0u)
        << complex.err;
    // --case leaves only the match in "Mara's rain-coat". The paragraph is cut into the text
    // before, the match and the text after, which together give the whole paragraph back.
    const ProgramRun json = runProgram({"find", ws, "rain", "--json", "--case"});
    EXPECT_EQ(json.status, kExitOk) << json.err;
    EXPECT_EQ(nlohmann::json::parse(json.out),
              nlohmann::json::parse(R"([{"series": "Series 1", "book": "Book 1",
                  "chapter": "Chapter 1", "seriesSlug": "series-1", "bookSlug": "book-1",
                  "chapterSlug": "chapter-1", "paragraph": 2, "before": "Mara's ",
                  "match": "rain", "after": "-coat"}])"));
    EXPECT_EQ(test::readFile(workspace), before);
}

// `replace` is the app's Replace All: every match in its scope, each changed chapter's text kept
// in its history first, in one transaction; a workspace the app has open, or a pattern the engine
// gives up on, changes nothing.
TEST_F(CliTest, ReplaceChangesEveryMatchInItsScopeAndKeepsTheEarlierText)
{
    // A chapter of one paragraph. The same function gives the text expected in the snapshot at the
    // end, so both sides are formatted alike.
    const auto paragraph = [](const std::string& text) {
        return nlohmann::json{
            {"root",
             {{"type", "root"},
              {"children",
               {{{"type", "paragraph"},
                 {"children", {{{"type", "text"}, {"text", text}, {"format", 0}}}}}}}}}}
            .dump();
    };
    {
        ASSERT_TRUE(store::openWorkspace(store, workspace).has_value());
        ASSERT_TRUE(store::addChapter(store, "series-1", "book-1", "Chapter 2").has_value());
        ASSERT_TRUE(store::addBook(store, "series-1", "Book 2").has_value());
        ASSERT_TRUE(store::saveChapterContent(store, "series-1", "book-1", "chapter-1",
                                              paragraph("Rain, rain.")));
        // The 40 letters make the engine give up in this chapter, which comes after a chapter that
        // matches without trouble.
        ASSERT_TRUE(store::saveChapterContent(store, "series-1", "book-1", "chapter-2",
                                              paragraph("Dry " + std::string(40, 'a'))));
        ASSERT_TRUE(store::saveChapterContent(store, "series-1", "book-2", "chapter-1",
                                              paragraph("More rain.")));
        // Without this the test itself would be the other window, and each replace below would be
        // refused.
        ASSERT_TRUE(database.close().has_value());
    }
    // A chapter's text as the page shows it.
    const auto text = [&](const std::string& book, const std::string& chapter) {
        // Opens a connection of its own for each call and lets it go on return, so it sees what
        // the program has just stored and holds nothing open for the next run. On failure it
        // returns the error message, which then shows up in the failed comparison.
        host::Database reader;
        store::Store readStore(reader);
        EXPECT_TRUE(store::openWorkspaceReadOnly(readStore, workspace).has_value());
        const auto record = store::loadChapter(readStore, "series-1", book, chapter);
        const auto document =
            record ? document::parseChapterDocument(record->content) : fail(record.error());
        return document ? document::blockPlainText(document->blocks.front())
                        : document.error().message;
    };

    // The app holds the workspace meanwhile: refused, nothing changed.
    {
        // The connection lives only in this block; the runs after it need the file to be free.
        host::Database window;
        ASSERT_TRUE(window.open(workspace).has_value());
        const ProgramRun held = runProgram({"replace", ws, "rain", "snow"});
        EXPECT_EQ(held.status, kExitFailure);
        EXPECT_NE(held.err.find("is open in another window of Fenn Orra"), std::string::npos)
            << held.err;
    }
    // Chapter 1 matches "rain" and comes first, the pattern fails only at chapter 2. That chapter
    // 1 is unchanged afterwards shows that nothing is stored until the whole scope has been worked
    // through.
    const ProgramRun complex = runProgram({"replace", ws, "rain|(.*a){25}", "snow", "--regex"});
    EXPECT_EQ(complex.status, kExitFailure);
    EXPECT_NE(complex.err.find("this pattern is too complex to search"), std::string::npos)
        << complex.err;
    EXPECT_EQ(text("book-1", "chapter-1"), "Rain, rain.");

    // "Book 2" holds one match and "Book 1" two; the answer of 1 and the unchanged text of "Book
    // 1" show that the scope was kept.
    const ProgramRun inBook =
        runProgram({"replace", ws, "rain", "snow", "--series", "series-1", "--book", "book-2"});
    EXPECT_EQ(inBook.status, kExitOk) << inBook.err;
    EXPECT_EQ(inBook.out, "replaced 1 match in 1 chapter\n");
    EXPECT_EQ(text("book-2", "chapter-1"), "More snow.");
    EXPECT_EQ(text("book-1", "chapter-1"), "Rain, rain.");

    // The group holds the first letter and \1 puts it back, so "Rain, rain." becomes "Road, road."
    // with its capital kept. No scope is given, but the only other "rain" was replaced in the run
    // before, so one chapter changes.
    const ProgramRun groups =
        runProgram({"replace", ws, "(R|r)ain", "\\1oad", "--regex", "--case"});
    EXPECT_EQ(groups.status, kExitOk) << groups.err;
    EXPECT_EQ(groups.out, "replaced 2 matches in 1 chapter\n");
    EXPECT_EQ(text("book-1", "chapter-1"), "Road, road.");

    host::Database reader;
    store::Store readStore(reader);
    ASSERT_TRUE(store::openWorkspaceReadOnly(readStore, workspace).has_value());
    const auto history = store::listChapterSnapshots(readStore, "series-1", "book-1", "chapter-1");
    ASSERT_TRUE(history.has_value());
    // Exactly one: neither the run refused because of the open window, nor the one with the
    // complex pattern, nor the one limited to "Book 2" may leave a version in this chapter's
    // history.
    ASSERT_EQ(history->size(), 1u);
    EXPECT_EQ(history->front().label, "Before replace");
    // The snapshot is the stored text byte for byte, so restoring it would undo the replacement
    // completely.
    EXPECT_EQ(store::loadSnapshot(readStore, history->front().id).value(),
              paragraph("Rain, rain."));
}

// `delete` moves to the Trash and says what went, `trash` lists it, `restore` puts it back,
// `empty-trash` deletes for good; what is in the Trash is in no tree.
TEST_F(CliTest, DeleteListRestoreAndEmptyTheTrash)
{
    {
        ASSERT_TRUE(store::openWorkspace(store, workspace).has_value());
        // Stores 3 words as the chapter's count, which the messages about the Trash report below.
        ASSERT_TRUE(store::saveWrittenChapter(
            store, "series-1", "book-1", "chapter-1",
            R"({"root":{"type":"root","children":[{"type":"paragraph","children":[)"
            R"({"type":"text","text":"one two three"}]}]}})",
            {{3, 13, 11}, 3, store::currentWritingDay()}));
        // This snapshot is the "1 saved version" in the message when the chapter is deleted.
        ASSERT_TRUE(store::snapshotChapter(store, "series-1", "book-1", "chapter-1"));
        ASSERT_TRUE(store::addBook(store, "series-1", "Book 2").has_value());
        ASSERT_TRUE(database.close().has_value());
    }
    // Runs a command that must succeed without a word on standard error and returns its output, so
    // each step below is a single comparison.
    const auto ok = [&](const QStringList& args) {
        const ProgramRun run = runProgram(args);
        EXPECT_EQ(run.status, kExitOk) << run.err;
        EXPECT_EQ(run.err, "");
        return run.out;
    };
    EXPECT_EQ(
        ok({"delete", ws, "--series", "series-1", "--book", "book-1", "--chapter", "chapter-1"}),
        "Moved chapter \"Chapter 1\" to the Trash (id 1): 3 words, 1 saved version.\n");
    // Ids go up with each deletion. The book was added with one chapter that has no text, hence 1
    // chapter and 0 words.
    EXPECT_EQ(ok({"delete", ws, "--series", "series-1", "--book", "book-2"}),
              "Moved book \"Book 2\" to the Trash (id 2): 1 chapter, 0 words.\n");
    const auto tree = nlohmann::json::parse(ok({"tree", ws}));
    // The book stays when its only chapter is deleted; it is left with an empty list of chapters.
    EXPECT_EQ(tree["series"][0]["books"].size(), 1u);
    EXPECT_TRUE(tree["series"][0]["books"][0]["chapters"].empty());

    // The latest deletion comes first, so the book with id 2 is listed before the chapter with id
    // 1.
    const std::string listed = ok({"trash", ws});
    EXPECT_TRUE(listed.starts_with("2  book \"Book 2\" in Series 1: 1 chapter, 0 words, deleted "))
        << listed;
    // The moment of deletion differs from run to run, so only the first two digits of the year are
    // compared.
    EXPECT_NE(listed.find("\n1  chapter \"Chapter 1\" in Series 1 › Book 1: 3 words, "
                          "deleted 20"),
              std::string::npos)
        << listed;
    auto json = nlohmann::json::parse(ok({"trash", ws, "--json"}));
    ASSERT_EQ(json.size(), 2u);
    // The time is in UTC, marked by the final Z. It is then taken out of the object so that the
    // rest can be compared as a whole.
    EXPECT_TRUE(json[1]["deletedAt"].get<std::string>().ends_with("Z"));
    json[1].erase("deletedAt");
    EXPECT_EQ(json[1], nlohmann::json::parse(R"({"id": 1, "kind": "chapter", "name": "Chapter 1",
        "slug": "chapter-1", "where": "Series 1 › Book 1", "seriesSlug": "series-1",
        "bookSlug": "book-1", "chapters": 1, "words": 3})"));

    // The app holding the file open: the change is refused and nothing is written.
    {
        // Holds the workspace for this block only; the same restore succeeds right after it, which
        // shows that the refusal left the item in the Trash.
        host::Database window;
        store::Store holder(window);
        ASSERT_TRUE(store::openWorkspace(holder, workspace).has_value());
        const ProgramRun refused = runProgram({"restore", ws, "1"});
        EXPECT_EQ(refused.status, kExitFailure);
        EXPECT_NE(refused.err.find("is open in another window"), std::string::npos) << refused.err;
    }
    // The chapter returns to the book and the slug it had, with no place given on the command
    // line.
    EXPECT_EQ(ok({"restore", ws, "1"}),
              "Restored chapter \"Chapter 1\" to series-1/book-1/chapter-1.\n");
    EXPECT_EQ(nlohmann::json::parse(ok({"tree", ws}))["series"][0]["books"][0]["chapters"].size(),
              1u);
    // Only the book with id 2 is left to delete: the restored chapter is no longer counted.
    EXPECT_EQ(ok({"empty-trash", ws}), "Deleted for good: 1 item, 1 chapter, 0 words.\n");
    EXPECT_EQ(ok({"trash", ws}), "The Trash is empty.\n");
    // Emptying an empty Trash is no failure, so a script can do it without looking first.
    EXPECT_EQ(ok({"empty-trash", ws}), "The Trash is empty.\n");
}

TEST_F(CliTest, PlansAndTheBibleOnTheCommandLine)
{
    {
        ASSERT_TRUE(store::openWorkspace(store, workspace).has_value());
        // The text is made to be counted twice over: it has 6 words, since "(.*)" is none, and it
        // names the entry added below three times, as "Mara's", "the Widow" and "Mara".
        ASSERT_TRUE(store::saveChapterContent(
            store, "series-1", "book-1", "chapter-1",
            R"({"root":{"type":"root","children":[{"type":"paragraph","children":[)"
            R"({"type":"text","text":"Mara's boat met the Widow. (.*) Mara"}]}]}})"));
        ASSERT_TRUE(store::addChapter(store, "series-1", "book-1", "Chapter 2").has_value());
        ASSERT_TRUE(database.close().has_value());
    }
    const auto ok = [&](const QStringList& args) {
        const ProgramRun run = runProgram(args);
        EXPECT_EQ(run.status, kExitOk) << run.err;
        EXPECT_EQ(run.err, "");
        return run.out;
    };
    // The options that address the chapter, shared by the commands and by a failing row further
    // down.
    const QStringList chapter{"--series", "series-1", "--book", "book-1", "--chapter", "chapter-1"};
    // Several changes in one command are reported in a fixed order, one line each. The status is
    // trimmed, the synopsis keeps its line break, and a new label is given a colour, which is
    // printed last.
    EXPECT_EQ(ok(QStringList{"set", ws} + chapter +
                 QStringList{"--status", " Revised ", "--label", "Mara", "--synopsis",
                             "They meet.\nRain.", "--target", "10"}),
              "Set the status to \"Revised\".\nSet the label to \"Mara\".\n"
              "Set the synopsis (2 lines).\nSet the target to 10 words.\n"
              "The label \"Mara\" is #e11d48.\n");
    EXPECT_EQ(ok({"set", ws, "--series", "series-1", "--book", "book-1", "--status", "Idea"}),
              "Set the status to \"Idea\".\n");
    EXPECT_EQ(ok({"set", ws, "--series", "series-1", "--synopsis", "A saga."}),
              "Set the synopsis (1 line).\n");
    // An empty label and a target of 0 mean removal. The outline further down therefore shows
    // neither, and its JSON has "" and 0 for them.
    EXPECT_EQ(ok(QStringList{"set", ws} + chapter + QStringList{"--label", "", "--target", "0"}),
              "Cleared the label.\nRemoved the target.\n");

    // --alias may be repeated and the order is kept in the output. With --series the entry belongs
    // to that series, without it to the workspace.
    EXPECT_EQ(
        ok({"bible", "add", ws, "--series", "series-1", "--kind", "Character", "--name",
            "Mara Vell", "--alias", "Mara", "--alias", "the Widow", "--description", "A widow."}),
        "Added Character \"Mara Vell\" to the bible of Series 1 (id 1).\n");
    // The name would match anything if it were taken for a pattern. That it is later found exactly
    // once shows that names are searched for as plain text. The ids run on across the bibles of
    // the series and the workspace.
    EXPECT_EQ(ok({"bible", "add", ws, "--kind", "Thing", "--name", "(.*)"}),
              "Added Thing \"(.*)\" to the workspace's bible (id 2).\n");
    // A name that stands in no chapter, for the line "named in no chapter".
    EXPECT_EQ(ok({"bible", "add", ws, "--kind", "Ship", "--name", "Nautilus"}),
              "Added Ship \"Nautilus\" to the workspace's bible (id 3).\n");

    // The book's 6 words are the sum of its chapters. A chapter without a status has that part
    // left out, and each line of a synopsis is indented below its chapter.
    EXPECT_EQ(ok({"outline", ws}), "Series 1 \u203A Book 1 \u00B7 Idea \u00B7 6 words\n"
                                   "  1. Chapter 1 \u00B7 Revised \u00B7 6 words\n"
                                   "     They meet.\n"
                                   "     Rain.\n"
                                   "  2. Chapter 2 \u00B7 0 words\n");
    const auto outline = nlohmann::json::parse(
        ok({"outline", ws, "--series", "series-1", "--book", "book-1", "--json"}));
    EXPECT_EQ(outline["series"][0]["books"][0]["chapters"][0],
              nlohmann::json::parse(R"({"name": "Chapter 1", "slug": "chapter-1",
                  "status": "Revised", "label": "", "synopsis": "They meet.\nRain.",
                  "words": 6, "target": 0})"));

    // The workspace's entries come before those of the series, whatever their ids. The 3 for the
    // last entry adds up its name and aliases, and "Mara's" counts as "Mara".
    EXPECT_EQ(ok({"bible", ws}),
              "The workspace's bible\n"
              "  2  Thing: (.*)\n"
              "      Series 1 \u203A Book 1 \u203A Chapter 1: 1\n"
              "  3  Ship: Nautilus\n"
              "      named in no chapter\n"
              "The bible of Series 1\n"
              "  1  Character: Mara Vell (also Mara, the Widow) \u2014 A widow.\n"
              "      Series 1 \u203A Book 1 \u203A Chapter 1: 3\n");
    // With --series only the entry of that series is given, although the workspace's own entries
    // could be named in its chapters too.
    const auto bible = nlohmann::json::parse(ok({"bible", ws, "--series", "series-1", "--json"}));
    ASSERT_EQ(bible.size(), 1u);
    EXPECT_EQ(bible[0]["aliases"], nlohmann::json::parse(R"(["Mara", "the Widow"])"));
    EXPECT_EQ(bible[0]["mentions"], 3);
    EXPECT_EQ(bible[0]["chapters"][0]["chapterSlug"], "chapter-1");
    EXPECT_EQ(bible[0]["moreChapters"], 0);

    // The search covers the bible as well as the chapters, and says which field of the entry
    // matched. Aliases are searched as one line joined by commas.
    const std::string found = ok({"find", ws, "widow"});
    EXPECT_NE(found.find("Character Mara Vell (aliases), paragraph 1: Mara, the Widow\n"),
              std::string::npos)
        << found;
    EXPECT_NE(found.find("Character Mara Vell (description), paragraph 1: A widow.\n"),
              std::string::npos)
        << found;

    // One refused command with its status and part of its message, as in the test of failures
    // above.
    struct Case
    {
        const char* name;
        QStringList args;
        int status;
        std::string reasonPart;
    };
    // Leaving out --name is a usage error, but a name of one space passes as an argument and is
    // refused as empty afterwards, with kExitFailure. Unknown chapters, series and books are
    // failures too, as they can only be told by reading the workspace.
    const std::vector<Case> cases{
        {"set without a change", {"set", ws, "--series", "series-1"}, kExitUsage, "set needs"},
        {"a series' status",
         {"set", ws, "--series", "series-1", "--status", "Done"},
         kExitUsage,
         "a series has only a synopsis"},
        {"a target that is no number",
         QStringList{"set", ws} + chapter + QStringList{"--target", "many"}, kExitUsage,
         "--target must be a number"},
        {"no such chapter",
         {"set", ws, "--series", "series-1", "--book", "book-1", "--chapter", "none", "--status",
          "Done"},
         kExitFailure,
         "chapter 'none' not found"},
        {"an entry without a name",
         {"bible", "add", ws, "--kind", "Place"},
         kExitUsage,
         "needs --kind and --name"},
        {"an empty name",
         {"bible", "add", ws, "--kind", "Place", "--name", " "},
         kExitFailure,
         "needs a name"},
        {"an entry of no series",
         {"bible", "add", ws, "--series", "nowhere", "--kind", "Place", "--name", "Bath"},
         kExitFailure,
         "series 'nowhere' not found"},
        {"an outline of no book",
         {"outline", ws, "--series", "series-1", "--book", "nowhere"},
         kExitFailure,
         "book 'nowhere' not found"},
    };
    // Taken after all the successful changes, so the comparison at the end covers the refused
    // commands alone.
    const std::string before = test::readFile(workspace);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = runProgram(c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.err.find(c.reasonPart), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(test::readFile(workspace), before);
}

// Both options answer on standard output with kExitOk and need no workspace. The version is
// written out here, so it has to change together with the program's.
TEST_F(CliTest, HelpAndVersion)
{
    const ProgramRun version = runProgram({"--version"});
    EXPECT_EQ(version.status, kExitOk);
    EXPECT_EQ(version.out, "0.1.0\n");
    const ProgramRun help = runProgram({"--help"});
    EXPECT_EQ(help.status, kExitOk);
    EXPECT_TRUE(help.out.starts_with("Usage: fenn")) << help.out;
}

} // namespace
} // namespace fenn::cli
