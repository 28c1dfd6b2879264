// A manuscript brought into a workspace, and the manuscript export read back as one.

#include "chapter_fixture.h"
#include "document/chapter_document_json.h"
#include "manuscript_fixture.h"
#include "publishing/export/docx_writer.h"
#include "publishing/formats/zip_reader.h"
#include "publishing/import/docx_reader.h"
#include "publishing/import/epub_import.h"
#include "publishing/import/manuscript_import.h"
#include "store/chapter_content.h"
#include "store/store_fixture.h"

namespace fenn::publishing {
namespace {

using namespace fenn::test;

// One fixed moment for each export here, so that two exports of the same book cannot differ by the
// clock.
const ExportTime kExportTime{std::chrono::milliseconds(1'700'000'000'000)};

// Unwraps twice, because a read can fail and a read that succeeds can still find no such part.
// Either case, like an archive that does not open, gives an empty string.
std::string documentPart(const std::string& docx)
{
    auto zip = ZipReader::open(docx, kMaxUnzippedBytes, "DOCX");
    auto part = zip ? zip->read("word/document.xml") : std::nullopt;
    return part && *part ? **part : std::string();
}

TEST(ManuscriptRoundTrip, TheManuscriptExportReadsBackAsTheSameBook)
{
    // The number after a leaf's text is its format as bits: 1 is bold, 2 italic, and 3 both, which
    // the outline below shows as <b>, <i> and <b><i>. The sample also has a line break, a scene
    // break and a centred paragraph, so that each of them has to survive the trip.
    const std::vector<store::ChapterRecord> written{
        {"Chapter One", "chapter-one",
         chapterDocument(
             {paragraph({textLeaf("The night train left at "), textLeaf("nine", 1), textLeaf(", "),
                         textLeaf("late", 2), textLeaf(" as ever.")}),
              paragraph({textLeaf("Seats, she said."), lineBreak(), textLeaf("All taken.", 3)}),
              sceneBreak(), paragraph({textLeaf("Morning, and the border.")})})},
        {"The Long Dark", "the-long-dark",
         chapterDocument({paragraph({textLeaf("A centred line.")}, "center"),
                          paragraph({textLeaf("Snow for a hundred miles.")})})},
    };
    ExportMetadata metadata;
    metadata.author = "Ann Lee";
    const auto exported =
        buildManuscriptDocx("Night Train", metadata, bookChapters(written), kExportTime);
    ASSERT_TRUE(exported) << exported.error().message;

    const auto manuscript = readDocx(*exported);
    ASSERT_TRUE(manuscript) << manuscript.error().message;
    // The rule is detected from the document itself, as no one tells the reader how the export
    // marks its chapters.
    const ManuscriptBook book = splitManuscript(*manuscript, detectedChapterRule(*manuscript));
    EXPECT_EQ(book.title, "Night Train") << "from the title page, which is left out";
    // A centred paragraph shows as "p!", a scene break as "***". The chapter names appear only
    // before the colon, so the split has taken them out of the text.
    EXPECT_EQ(chapterOutline(book),
              (std::vector<std::string>{
                  "Chapter One: p: The night train left at <b>nine</b>, <i>late</i> as ever. | p: "
                  "Seats, she said.<br><b><i>All taken.</i></b> | *** | p: Morning, and the "
                  "border. |",
                  "The Long Dark: p!: A centred line. | p: Snow for a hundred miles. |"}));

    // Exported once more, the book gives the same document: nothing was added or lost.
    std::vector<store::ChapterRecord> imported;
    // The slug is left empty: it has no part in the text being compared, so the second export must
    // match without it.
    for (const ManuscriptChapter& chapter : book.chapters)
        imported.push_back({chapter.name, {}, importedChapterText(chapter.blocks)});
    const auto again =
        buildManuscriptDocx(book.title, metadata, bookChapters(imported), kExportTime);
    ASSERT_TRUE(again) << again.error().message;
    // Only the main document part is compared, not the bytes of the whole archive.
    EXPECT_EQ(documentPart(*again), documentPart(*exported));
}

// The DOCX with each chapter name's heading style taken out, as the manuscript export wrote it
// before chapter names were styled: then the chapters are told by how their names are set.
std::string withoutHeadingStyles(const std::string& docx)
{
    // Copies the package entry by entry into a new archive and changes nothing but the style
    // references, so that a difference in the split can only come from them.
    auto zip = ZipReader::open(docx, kMaxUnzippedBytes, "DOCX");
    EXPECT_TRUE(zip.has_value());
    ZipFiles files;
    for (const std::string& name : zip->names()) {
        // Names ending in a slash are folder entries and hold no bytes to copy.
        if (name.ends_with('/'))
            continue;
        std::string bytes = zip->read(name).value().value_or("");
        // The search goes on from the place of the erased text, because what followed has moved up
        // to it.
        for (auto at = bytes.find("<w:pStyle w:val=\"Heading1\"/>"); at != std::string::npos;
             at = bytes.find("<w:pStyle w:val=\"Heading1\"/>", at))
            bytes.erase(at, std::string_view("<w:pStyle w:val=\"Heading1\"/>").size());
        files.emplace_back(name, std::move(bytes));
    }
    return zipOf(files);
}

// A public-domain novel of 58 chapters came back as 50: names longer than a heading-like line
// were not taken for chapter openings, and the submission title page (contact block, "about
// 62,000 words") became a chapter "Opening".
TEST(ManuscriptRoundTrip, ALongBookWithLongNamesAndASubmissionTitlePageComesBackWhole)
{
    std::vector<store::ChapterRecord> written;
    std::vector<std::string> names;
    // The running number makes each name unique, so comparing the two lists reveals a lost, merged
    // or misplaced chapter and not just a wrong total.
    for (int n = 1; n <= 58; ++n) {
        names.push_back("In Which the Ferry Keeper Counts Her Coins Twice and Waits for the "
                        "Morning Tide " +
                        std::to_string(n)); // 15 words, no "Chapter N" line
        written.push_back({names.back(), "chapter-" + std::to_string(n),
                           chapterDocument({paragraph({textLeaf("The river ran high.")}),
                                            paragraph({textLeaf("Nobody crossed.", 2)})})});
    }
    // Turns on the text an export adds around the book, namely contact block, word count and
    // running header. None of it may come back as part of a chapter.
    ExportMetadata metadata;
    metadata.author = "Ann Lee";
    metadata.contact = "Ann Lee\n12 Harbour Road\nPorthleven TR13 9JA\nann@example.com";
    metadata.wordCount = "on";
    metadata.runningHeader = "on";
    const auto exported =
        buildManuscriptDocx("The Ferry Keeper", metadata, bookChapters(written), kExportTime);
    ASSERT_TRUE(exported) << exported.error().message;

    // Both versions must pass the same checks. The first can go by the heading style, while the
    // second has only the look of the names to tell a chapter's opening.
    for (const auto& [version, docx] :
         {std::pair{"styled chapter names", *exported},
          std::pair{"names set by their look alone", withoutHeadingStyles(*exported)}}) {
        SCOPED_TRACE(version);
        const auto manuscript = readDocx(docx);
        ASSERT_TRUE(manuscript) << manuscript.error().message;
        const ManuscriptBook book = splitManuscript(*manuscript, detectedChapterRule(*manuscript));
        EXPECT_EQ(book.title, "The Ferry Keeper");
        std::vector<std::string> found;
        for (const ManuscriptChapter& chapter : book.chapters)
            found.push_back(chapter.name);
        EXPECT_EQ(found, names) << "no \"Opening\" from the title page, no chapter lost";
        // Matching names alone would not show text that slipped into a neighbouring chapter, so
        // the last chapter's paragraphs are checked too.
        EXPECT_EQ(
            blockLines(book.chapters.back().blocks),
            (std::vector<std::string>{"p: The river ran high.", "p: <i>Nobody crossed.</i>"}));
    }
}

// The fixture supplies the store, whose workspace already holds a series with one book; the import
// has to add to it and leave that book alone.
class ManuscriptImportTest : public store::StoreFixture
{
};

TEST_F(ManuscriptImportTest, AddsTheBookWithItsChaptersAsTheEditorReadsThem)
{
    const auto manuscript =
        readManuscript(ManuscriptFormat::Text, manuscriptFile("windows-1252.txt"));
    ASSERT_TRUE(manuscript);
    const ManuscriptBook book = splitManuscript(*manuscript, ChapterRule::ChapterLines);
    // The name Café comes from the file's path, without folder and extension. The new book goes
    // after the one already in series-1, and its slug keeps the accent.
    const auto added = ok(
        addManuscriptBook(store, {"series-1", {}}, manuscriptBookName(book, "/d/Café.txt"), book));
    EXPECT_EQ(store::outline(added.tree),
              "New Workspace: Series 1 (series-1) [Book 1 (book-1) [Chapter 1 (chapter-1)], "
              "Café (café) [Opening (opening), Chapter 2 (chapter-2)]]");
    // Loads the chapter by the slug the import returned and parses the stored content, which
    // proves the text was saved in the form the chapter parser accepts and not merely listed in
    // the tree.
    const auto stored = ok(store::loadChapter(store, "series-1", added.bookSlug, "chapter-2"));
    const auto document = document::parseChapterDocument(stored.content);
    ASSERT_TRUE(document) << document.error().message;
    EXPECT_EQ(blockLines(document->blocks),
              std::vector<std::string>{"p: The naïve waiter brought tea."});
}

} // namespace
} // namespace fenn::publishing

namespace fenn::publishing {
namespace {

// A manuscript beyond the import's bounds is refused with a clear error rather than read until
// the machine's memory is spent; one within them reads as before.
TEST(ManuscriptBoundsTest, AManuscriptBeyondTheBoundsIsRefused)
{
    // Reserves the full length first, as some cases repeat a piece half a million times.
    const auto repeated = [](std::string_view piece, std::size_t count) {
        std::string text;
        text.reserve(piece.size() * count);
        for (std::size_t i = 0; i < count; ++i)
            text += piece;
        return text;
    };
    // Wraps the body in the smallest package the DOCX reader takes: an archive whose one entry is
    // word/document.xml.
    const auto docxOf = [](const std::string& body) {
        return test::zipOf(
            {{"word/document.xml", "<w:document xmlns:w=\"http://schemas.openxmlformats.org/"
                                   "wordprocessingml/2006/main\"><w:body>" +
                                       body + "</w:body></w:document>"}});
    };
    const std::string paragraphs = "the manuscript is too large to import: more than 500000 "
                                   "paragraphs";
    const std::string text = "the manuscript is too large to import: more than 128 MiB of text";
    struct Case
    {
        const char* name;
        ManuscriptFormat format;
        std::string bytes;
        std::string error; // empty: read
    };
    // The refused cases lie one step over a bound: 500,001 paragraphs, or 128 MiB (134,217,728
    // bytes) plus one. The long text has 7 bytes per paragraph, about 3.5 MB, so the paragraph
    // bound alone can refuse it. Empty <w:p/> elements count as paragraphs too.
    const Case cases[] = {
        {"a DOCX naming more paragraphs than the bound", ManuscriptFormat::Docx,
         docxOf(repeated("<w:p/>", 500'001)), paragraphs},
        {"a DOCX within it", ManuscriptFormat::Docx,
         docxOf(repeated("<w:p><w:r><w:t>Rain.</w:t></w:r></w:p>", 1'000)), ""},
        {"a text of more paragraphs than the bound", ManuscriptFormat::Text,
         repeated("Rain.\n\n", 500'001), paragraphs},
        {"Markdown larger than the text bound", ManuscriptFormat::Markdown,
         std::string((std::size_t{128} << 20) + 1, 'a'), text},
        {"a text within both", ManuscriptFormat::Text, repeated("Rain.\n\n", 1'000), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = readManuscript(c.format, c.bytes);
        // An accepted case ends here, since a successful result has no error to look at. Each of
        // its 1,000 pieces must have become one block.
        if (c.error.empty()) {
            ASSERT_TRUE(read.has_value()) << read.error().message;
            EXPECT_EQ(read->blocks.size(), 1'000u);
            continue;
        }
        ASSERT_FALSE(read.has_value());
        EXPECT_EQ(read.error().kind, ErrorKind::TooLarge);
        EXPECT_EQ(read.error().message, c.error);
    }
}

} // namespace
} // namespace fenn::publishing
