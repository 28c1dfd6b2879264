// Exported files meet the programs that read them: epubcheck, LibreOffice and unzip.

#include "chapter_fixture.h"
#include "publishing/export/docx_writer.h"
#include "publishing/export/epub_writer.h"
#include "publishing/export/workspace_archive.h"
#include "support/temp_dir.h"
#include "support/validators.h"

#include <QStandardPaths>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

namespace fenn::publishing {
namespace {

using namespace fenn::test;

// Arguments for Qt's process and path calls must be QString; the conversion reads the bytes as
// UTF-8.
QString q(const std::string& text)
{
    return QString::fromStdString(text);
}

// A short book that exercises what the writers escape, drop or map.
std::vector<store::ChapterRecord> sampleChapters()
{
    // The stray byte is not valid UTF-8 and would make a strict JSON dump throw; chapterDocument
    // dumps with the replacing handler, so it reaches the writers as U+FFFD. The control
    // characters pass through JSON as escapes and are left for the writers to drop.
    const std::string tricky =
        std::string("Fish & chips < 3 > 2, \"quoted\" and 'single'\tafter a tab; ") +
        "controls [\x01\x0B\x1F] dropped; clef \xF0\x9D\x84\x9E and smile \xF0\x9F\x98\x80; "
        "stray byte [\xFF] replaced; noncharacter [\xEF\xBF\xBE] dropped.";
    // The number after a leaf's text is a set of format bits: 1 is bold, 2 is italic and 3 is
    // both. The last chapter's content is the JSON text "null", a chapter without a document,
    // which must still appear under its name.
    return {
        {"Arrival & Departure", "arrival",
         chapterDocument(
             {paragraph({tabLeaf(), textLeaf("The ship came in at dawn. "), textLeaf("Nobody", 1),
                         textLeaf(" was waiting, "), textLeaf("not even", 2), textLeaf(" the "),
                         textLeaf("harbour master", 3), textLeaf(".")}),
              paragraph({textLeaf(tricky)}), sceneBreak(), heading({textLeaf("Later", 1)}),
              paragraph({textLeaf("First line"), lineBreak(), textLeaf("second line")}),
              paragraph({}), paragraph({textLeaf("Justified text.")}, "justify")})},
        {"The Keeper's Log", "keeper",
         chapterDocument({paragraph({textLeaf("Entries, one by one.")}), sceneBreak(),
                          paragraph({textLeaf("The end of the log.")})})},
        {"Unwritten", "unwritten", "null"},
    };
}

// The ampersand, angle brackets and quotes are there to be escaped in the metadata parts as well
// as in the chapter text.
ExportMetadata sampleMetadata()
{
    ExportMetadata metadata;
    metadata.author = "Ann O'Hara & Bo";
    metadata.language = "en";
    metadata.publisher = "Small <Press>";
    metadata.description = "A tale of \"ships\".";
    metadata.subject = "Fiction";
    metadata.rights = "All rights reserved";
    return metadata;
}

// A fixed noon on 4 May 2026 keeps the exported files independent of the clock.
const ExportTime kExportTime =
    std::chrono::sys_days{std::chrono::year{2026} / 5 / 4} + std::chrono::hours{12};

TEST(ConsumerValidationTest, EpubcheckFindsNoErrorsOrWarnings)
{
    TempDir dir;
    const auto chapters = sampleChapters();
    const auto epub = buildEpub(
        EpubBook{"The Harbour \"Book\"", sampleMetadata(), bookChapters(chapters), std::nullopt},
        kExportTime);
    // Stops the test here on failure, because the result is dereferenced just below and holds no
    // bytes when the build failed.
    ASSERT_TRUE(epub.has_value()) << epub.error().message;
    const std::string path = dir.path("harbour.epub");
    writeFile(path, *epub);

    // An empty result means that the tool could not be run, which skips the test; a tool that ran
    // and complained fails it, with its output shown.
    const auto result = runEpubcheck(path);
    if (!result)
        GTEST_SKIP() << "epubcheck is not installed (scripts/install-deps.sh installs it)";
    EXPECT_EQ(result->exitCode, 0) << result->output;
    EXPECT_NE(result->output.find("No errors or warnings detected"), std::string::npos)
        << result->output;
}

TEST(ConsumerValidationTest, LibreOfficeReadsTheManuscriptInOrder)
{
    TempDir dir;
    const auto docx = buildManuscriptDocx("The Harbour \"Book\"", sampleMetadata(),
                                          bookChapters(sampleChapters()), kExportTime);
    ASSERT_TRUE(docx.has_value()) << docx.error().message;
    writeFile(dir.path("harbour.docx"), *docx);

    const auto laidOut = libreOfficeText(dir.path("harbour.docx"), dir.root());
    if (!laidOut)
        GTEST_SKIP()
            << "LibreOffice or pdftotext is not installed (scripts/install-deps.sh installs them)";
    ASSERT_EQ(laidOut->exitCode, 0) << laidOut->output;

    // Compared without spaces: the PDF text spaces justified and centred lines in its own way.
    const auto withoutSpaces = [](std::string text) {
        std::erase(text, ' ');
        return text;
    };
    // The expected strings go through the same stripping, so "* * *" is looked up as "***".
    const std::string pdfText = withoutSpaces(laidOut->output);
    // The search resumes from the last match, so a text that appears earlier than its predecessor
    // counts as missing. After a miss the offset stays where it was, and the remaining texts are
    // still checked.
    std::size_t from = 0;
    for (const char* expected : {"The Harbour \"Book\"", "Ann O'Hara & Bo", "Arrival & Departure",
                                 "harbour master", "Fish & chips < 3 > 2", "* * *", "Later",
                                 "The Keeper's Log", "The end of the log.", "Unwritten"}) {
        const std::size_t at = pdfText.find(withoutSpaces(expected), from);
        EXPECT_NE(at, std::string::npos)
            << "\"" << expected << "\" missing after offset " << from << " in:\n"
            << pdfText;
        if (at != std::string::npos)
            from = at;
    }
}

// Word's navigation pane and table of contents, pandoc and python-docx find the chapters by their
// heading style, and python-docx reads no document whose styles lack "Normal".
TEST(ConsumerValidationTest, PandocAndPythonDocxSeeTheChaptersAsHeadings)
{
    TempDir dir;
    const auto docx = buildManuscriptDocx("The Harbour \"Book\"", sampleMetadata(),
                                          bookChapters(sampleChapters()), kExportTime);
    ASSERT_TRUE(docx.has_value()) << docx.error().message;
    const std::string path = dir.path("harbour.docx");
    writeFile(path, *docx);
    const QString pandoc = QStandardPaths::findExecutable("pandoc");
    // Looks in /usr/bin alone, so a python3 found elsewhere on the PATH is not used.
    const QString python = QStandardPaths::findExecutable("python3", {"/usr/bin"});
    if (pandoc.isEmpty() || python.isEmpty())
        GTEST_SKIP()
            << "pandoc or python3 is not installed (scripts/install-deps.sh installs them)";

    // Level-1 headings in pandoc's Markdown, their text without its bold marks and escapes.
    const ProcessResult markdown = runProgram(pandoc, {"-f", "docx", "-t", "markdown", q(path)});
    ASSERT_EQ(markdown.exitCode, 0) << markdown.output;
    std::vector<std::string> headings;
    std::istringstream lines(markdown.output);
    for (std::string line; std::getline(lines, line);) {
        // Deeper headings begin with "## " or more and do not match, so "Later", a heading inside
        // the first chapter, is left out.
        if (!line.starts_with("# "))
            continue;
        // A line such as "# **Unwritten**" becomes " Unwritten" here, and the next statement cuts
        // the leading space.
        std::erase_if(line, [](char c) { return c == '*' || c == '\\' || c == '#'; });
        headings.push_back(line.substr(line.find_first_not_of(' ')));
    }
    EXPECT_EQ(headings,
              (std::vector<std::string>{"Arrival & Departure", "The Keeper's Log", "Unwritten"}))
        << markdown.output;

    const ProcessResult styles =
        runProgram(python, {"-c",
                            "import sys, docx\n"
                            "d = docx.Document(sys.argv[1])\n"
                            "print(d.styles['Normal'].name)\n"
                            "for p in d.paragraphs:\n"
                            "    if p.style.name == 'Heading 1': print(p.text.strip())\n",
                            q(path)});
    // Tested before the exit code, since a missing module also makes Python exit with an error and
    // would look like a broken document.
    if (styles.output.find("No module named 'docx'") != std::string::npos)
        GTEST_SKIP() << "python3-docx is not installed (scripts/install-deps.sh installs it)";
    EXPECT_EQ(styles.exitCode, 0) << styles.output;
    // The script prints the name of the Normal style first and then the Heading 1 paragraphs;
    // stripping them removes whitespace that the page break before the name may leave.
    EXPECT_EQ(styles.output, "Normal\nArrival & Departure\nThe Keeper's Log\nUnwritten\n");
}

TEST(ConsumerValidationTest, LibreOfficeSetsTheSubmissionHeaderFromThePageAfterTheTitlePage)
{
    TempDir dir;
    ExportMetadata metadata = sampleMetadata();
    metadata.paper = "letter";
    metadata.runningHeader = "on";
    metadata.wordCount = "on";
    metadata.contact = "Ann O'Hara\n1 Quay Street";
    const auto docx = buildManuscriptDocx("The Harbour \"Book\"", metadata,
                                          bookChapters(sampleChapters()), kExportTime);
    ASSERT_TRUE(docx.has_value()) << docx.error().message;
    writeFile(dir.path("submission.docx"), *docx);

    const auto converted = libreOfficePdf(dir.path("submission.docx"), dir.root());
    if (!converted || QStandardPaths::findExecutable("pdfinfo").isEmpty())
        GTEST_SKIP() << "LibreOffice or poppler-utils is not installed (scripts/install-deps.sh "
                        "installs them)";
    ASSERT_EQ(converted->exitCode, 0) << converted->output;
    // Letter paper is 12240 x 15840 twips, and at 20 twips to the point that gives 612 x 792.
    EXPECT_EQ(pdfInfo(converted->output, "Page size"), "612 x 792 pts (letter)");
    // The title page and three chapters, each starting a new page and short enough to fit on it.
    EXPECT_EQ(pdfInfo(converted->output, "Pages"), "4");

    const std::string titlePage = pdfPageText(converted->output, 1);
    for (const char* expected : {"Ann O'Hara", "1 Quay Street", "about", "words", "The Harbour"})
        EXPECT_NE(titlePage.find(expected), std::string::npos) << expected << " in\n" << titlePage;
    // The title page shows the title in mixed case and only the running header has it in capitals,
    // so finding no capitals shows that page 1 has no header.
    EXPECT_EQ(titlePage.find("THE HARBOUR"), std::string::npos) << titlePage;
    // The header names the last word of the author, here "Bo" from "Ann O'Hara & Bo", then the
    // title in capitals and the page's own number, which starts at 2 because the title page is
    // counted.
    for (int page = 2; page <= 4; ++page) {
        const std::string text = pdfPageText(converted->output, page);
        EXPECT_NE(text.find("Bo / THE HARBOUR \"BOOK\" / " + std::to_string(page)),
                  std::string::npos)
            << text;
    }
}

TEST(ConsumerValidationTest, UnzipAcceptsTheArchiveAndItsManifestParses)
{
    TempDir dir;
    const auto chapters = sampleChapters();
    // The second series has no books, to see how an empty list is written.
    store::WorkspaceTree tree{
        "Sea \"Stories\"",
        {{"Harbour", "harbour", {{"Book 1", "book-1", {}}}}, {"Empty", "empty", {}}}};
    std::map<std::string, std::string> texts;
    for (const store::ChapterRecord& chapter : chapters) {
        tree.series[0].books[0].chapters.push_back({chapter.name, chapter.slug});
        texts[chapter.slug] = chapterPlainText(nodesOf(chapter.content));
    }
    // The reader ignores the series and book it is asked for and looks up the chapter slug alone,
    // which is enough because the sample slugs differ. An unknown slug gives no text.
    const auto archive = buildWorkspaceArchive(
        tree,
        [&](std::string_view, std::string_view,
            std::string_view slug) -> std::optional<std::string> {
            const auto found = texts.find(std::string(slug));
            return found == texts.end() ? std::nullopt : std::optional(found->second);
        },
        kExportTime);
    ASSERT_TRUE(archive.has_value()) << archive.error().message;
    writeFile(dir.path("sea.zip"), *archive);

    // With -t, unzip reads through the entries and checks them against their checksums without
    // extracting them.
    const auto tested = runUnzip({"-t", q(dir.path("sea.zip"))});
    if (!tested)
        GTEST_SKIP() << "unzip is not installed";
    EXPECT_EQ(tested->exitCode, 0) << tested->output;
    EXPECT_NE(tested->output.find("No errors detected"), std::string::npos) << tested->output;

    // With -p the entry's bytes go to the output without file names, so the output can be parsed
    // as it is. The result needs no test for a missing unzip, because the run above would have
    // skipped.
    const auto manifest = runUnzip({"-p", q(dir.path("sea.zip")), "manifest.json"});
    ASSERT_EQ(manifest->exitCode, 0) << manifest->output;
    // Exceptions are turned off, so bad JSON comes back as a discarded value, which the next check
    // reports together with the text.
    const auto parsed = nlohmann::json::parse(manifest->output, nullptr, false);
    ASSERT_FALSE(parsed.is_discarded()) << manifest->output;
    EXPECT_EQ(parsed["name"], "Sea \"Stories\"");
    EXPECT_EQ(parsed["series"][0]["books"][0]["chapters"][1]["name"], "The Keeper's Log");
    // A series without books must be written as an empty array; null or a missing member would not
    // compare equal.
    EXPECT_EQ(parsed["series"][1]["books"], nlohmann::json::array());
}

} // namespace
} // namespace fenn::publishing
