/*
 * Builds EPUB archives in memory and compares the unpacked entries with exact expected names and
 * text, so a change of even one space in the writer's output shows up here. Stored chapter records
 * go through bookChapters into an EpubBook, buildEpub turns that into a byte string, and built
 * unpacks it into entries that the tests look up by name. The mimetype test skips the unpacking
 * and reads raw bytes, because it is about the header layout. The modification time is passed in
 * and the identifier may be, which keeps the expected text fixed; with no identifier, the tests
 * expect a fresh random one per export.
 */
#include "chapter_fixture.h"
#include "publishing/export/epub_writer.h"
#include "zip_contents.h"

#include <gtest/gtest.h>
#include <regex>

namespace fenn::publishing {
namespace {

using namespace fenn::test;

// The odd second and the 750 ms are deliberate: the package document must print whole seconds
// (07:05:09Z), while ZIP entry times have two-second steps. A round time would not exercise either
// loss of precision.
const ExportTime kModified = std::chrono::sys_days{std::chrono::year{2026} / 12 / 1} +
                             std::chrono::hours{7} + std::chrono::minutes{5} +
                             std::chrono::seconds{9} + std::chrono::milliseconds{750};

// Since this returns a value, it cannot use ASSERT_TRUE, which needs a void function. A failed
// build is therefore recorded as a non-fatal failure and the caller carries on with whatever an
// empty string unpacks to, so later mismatches in the same test may only be consequences.
std::vector<ZipEntry> built(const EpubBook& book, ExportTime modified = kModified)
{
    const auto epub = buildEpub(book, modified);
    // The streamed message is evaluated only when the check fails, so error() is not read on a
    // successful result.
    EXPECT_TRUE(epub.has_value()) << epub.error().message;
    return zipEntries(epub.value_or(std::string()));
}

TEST(EpubWriterTest, WritesEveryDocumentOfABook)
{
    ExportMetadata metadata;
    metadata.author = "Ann & Bo";
    metadata.language = "en-GB";
    // An empty publisher must leave out its element altogether: the expected package text goes
    // from dc:language straight to dc:subject.
    metadata.publisher = "";
    metadata.subject = "Sea 'tales'";
    metadata.rights = "CC";
    // The first chapter gathers the rendering cases. Text formats act as bits: 1 is bold, 2
    // italic, 3 both with strong outermost, and 8 adds no tag. A leading tab vanishes, and empty
    // or tab-only blocks produce no output. Alignment 2 turns a paragraph into a scene break, but
    // "right" does not. "h3" is kept, while "h2 onclick" and a missing tag both become h2, so tag
    // text cannot leak into the markup. The list node is dropped. The second chapter's content is
    // JSON null and must still yield a page with its heading.
    const std::vector<store::ChapterRecord> chapters{
        {"Storm & Calm's", "storm",
         chapterDocument(
             {paragraph({tabLeaf(), textLeaf("Waves <big>"), lineBreak(), textLeaf("bold", 1),
                         textLeaf("italic", 2), textLeaf("both", 3), textLeaf(" plain", 8)}),
              paragraph({}), paragraph({tabLeaf()}), heading({}), sceneBreak(),
              paragraph({textLeaf("numeric")}, 2), paragraph({textLeaf("right")}, "right"),
              heading({textLeaf("Sub")}, "h3"), heading({textLeaf("Odd")}, "h2 onclick"),
              Node{{"type", "heading"}, {"children", Node::array({textLeaf("Untagged")})}},
              Node{{"type", "list"}, {"children", Node::array({textLeaf("dropped")})}}})},
        {"Never saved", "never", "null"},
    };
    const auto entries =
        built(EpubBook{"The \"Sea\"", metadata, bookChapters(chapters), "urn:uuid:fixed"});
    // The comparison covers order as well as presence: mimetype leads, each folder entry precedes
    // its contents, and chapters follow the book's order.
    EXPECT_EQ(zipNames(entries),
              (std::vector<std::string>{
                  "mimetype", "META-INF/", "META-INF/container.xml", "OEBPS/", "OEBPS/styles/",
                  "OEBPS/styles/style.css", "OEBPS/content.opf", "OEBPS/toc.xhtml", "OEBPS/text/",
                  "OEBPS/text/chapter-001.xhtml", "OEBPS/text/chapter-002.xhtml"}));
    // Folder entries are checked too, so they must also be uncompressed and carry the export time.
    for (const ZipEntry& entry : entries) {
        SCOPED_TRACE(entry.name);
        EXPECT_TRUE(entry.stored);
        // Integer division rounds down to an even second, matching the two-second resolution of
        // ZIP times; a time ending in :09 is expected back as :08.
        EXPECT_EQ(entry.modified, std::chrono::system_clock::to_time_t(kModified) / 2 * 2);
    }
    EXPECT_EQ(zipEntry(entries, "mimetype"), "application/epub+zip");
    EXPECT_EQ(
        zipEntry(entries, "META-INF/container.xml"),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<container version=\"1.0\" xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">\n"
        "  <rootfiles>\n"
        "    <rootfile full-path=\"OEBPS/content.opf\" "
        "media-type=\"application/oebps-package+xml\" />\n"
        "  </rootfiles>\n"
        "</container>");
    EXPECT_EQ(
        zipEntry(entries, "OEBPS/styles/style.css"),
        "body {\n    font-family: serif;\n    margin: 1em;\n    line-height: 1.6;\n}\n"
        "p {\n    text-indent: 1.5em;\n    margin: 0;\n}\n"
        "p.scene-break {\n    text-indent: 0;\n    text-align: center;\n    margin: 1.5em 0;\n}");
    // Manifest paths are relative to the OEBPS folder holding this document, so they carry no
    // OEBPS/ prefix. Each itemref must match a manifest id, and the spine order is the reading
    // order.
    EXPECT_EQ(zipEntry(entries, "OEBPS/content.opf"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<package xmlns=\"http://www.idpf.org/2007/opf\" version=\"3.0\" "
              "unique-identifier=\"pub-id\">\n"
              "  <metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
              "    <dc:identifier id=\"pub-id\">urn:uuid:fixed</dc:identifier>\n"
              "    <dc:title>The &quot;Sea&quot;</dc:title>\n"
              "    <dc:creator>Ann &amp; Bo</dc:creator>\n"
              "    <dc:language>en-GB</dc:language>\n"
              "    <dc:subject>Sea &apos;tales&apos;</dc:subject>\n"
              "    <dc:rights>CC</dc:rights>\n"
              "    <meta property=\"dcterms:modified\">2026-12-01T07:05:09Z</meta>\n"
              "  </metadata>\n"
              "  <manifest>\n"
              "    <item id=\"nav\" href=\"toc.xhtml\" media-type=\"application/xhtml+xml\" "
              "properties=\"nav\" />\n"
              "    <item id=\"css\" href=\"styles/style.css\" media-type=\"text/css\" />\n"
              "    <item id=\"ch001\" href=\"text/chapter-001.xhtml\" "
              "media-type=\"application/xhtml+xml\" />\n"
              "    <item id=\"ch002\" href=\"text/chapter-002.xhtml\" "
              "media-type=\"application/xhtml+xml\" />\n"
              "  </manifest>\n"
              "  <spine>\n"
              "    <itemref idref=\"ch001\" />\n"
              "    <itemref idref=\"ch002\" />\n"
              "  </spine>\n"
              "</package>\n");
    EXPECT_EQ(zipEntry(entries, "OEBPS/toc.xhtml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<!DOCTYPE html>\n"
              "<html xmlns=\"http://www.w3.org/1999/xhtml\" "
              "xmlns:epub=\"http://www.idpf.org/2007/ops\">\n"
              "<head>\n"
              "  <title>Table of Contents</title>\n"
              "</head>\n"
              "<body>\n"
              "  <nav epub:type=\"toc\">\n"
              "    <h1>The &quot;Sea&quot;</h1>\n"
              "    <ol>\n"
              "      <li><a href=\"text/chapter-001.xhtml\">Storm &amp; Calm&apos;s</a></li>\n"
              "      <li><a href=\"text/chapter-002.xhtml\">Never saved</a></li>\n"
              "    </ol>\n"
              "  </nav>\n"
              "</body>\n"
              "</html>\n");
    // Both chapter pages share this text and the next block; only the title line between them
    // differs.
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<!DOCTYPE html>\n"
                             "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n"
                             "<head>\n";
    // The stylesheet path climbs one level because chapter pages sit in OEBPS/text/, unlike the
    // paths in the package document.
    const std::string link =
        "  <link rel=\"stylesheet\" type=\"text/css\" href=\"../styles/style.css\" />\n"
        "</head>\n"
        "<body>\n";
    EXPECT_EQ(zipEntry(entries, "OEBPS/text/chapter-001.xhtml"),
              head + "  <title>Storm &amp; Calm&apos;s</title>\n" + link +
                  "  <h1>Storm &amp; Calm&apos;s</h1>\n"
                  "  <p>Waves &lt;big&gt;<br "
                  "/><strong>bold</strong><em>italic</em><strong><em>both</em></strong> plain</p>\n"
                  "  <p class=\"scene-break\">* * *</p>\n"
                  "  <p class=\"scene-break\">numeric</p>\n"
                  "  <p>right</p>\n"
                  "  <h3>Sub</h3>\n"
                  "  <h2>Odd</h2>\n"
                  "  <h2>Untagged</h2>\n"
                  "</body>\n"
                  "</html>\n");
    EXPECT_EQ(zipEntry(entries, "OEBPS/text/chapter-002.xhtml"),
              head + "  <title>Never saved</title>\n" + link +
                  "  <h1>Never saved</h1>\n</body>\n</html>\n");
}

TEST(EpubWriterTest, MimetypeComesFirstStoredWithNothingAfterIt)
{
    const auto epub = buildEpub(EpubBook{"T", {}, {}, std::nullopt}, kModified);
    // Fatal on failure, as the reads below need a value. The size check then covers 30 header
    // bytes, 8 for the name and 20 for the content, 58 in all, so that no substr starts past the
    // end.
    ASSERT_TRUE(epub.has_value()) << epub.error().message;
    // Local file header: signature, then name length at 26 and extra length at 28, the name at 30.
    ASSERT_GT(epub->size(), 58u);
    // The explicit lengths matter in these comparisons: a string built from a plain literal would
    // stop at the first zero byte.
    EXPECT_EQ(epub->substr(0, 4), std::string("PK\x03\x04", 4));
    EXPECT_EQ(epub->substr(8, 2), std::string("\0\0", 2)); // method: stored
    // Little-endian name length 8 followed by extra length 0. With no extra field, the content
    // starts right after the name, at offset 38.
    EXPECT_EQ(epub->substr(26, 4), std::string("\x08\0\0\0", 4));
    EXPECT_EQ(epub->substr(30, 28), "mimetypeapplication/epub+zip");
}

TEST(EpubWriterTest, ABookWithoutChaptersHasNoTextFolderAndEmptyLists)
{
    const auto entries = built(EpubBook{"Empty", {}, {}, "id"});
    EXPECT_EQ(zipNames(entries),
              (std::vector<std::string>{"mimetype", "META-INF/", "META-INF/container.xml", "OEBPS/",
                                        "OEBPS/styles/", "OEBPS/styles/style.css",
                                        "OEBPS/content.opf", "OEBPS/toc.xhtml"}));
    const std::string opf = zipEntry(entries, "OEBPS/content.opf");
    // Ending the match at "<meta " proves that no publisher, subject or rights element follows the
    // language when the metadata is left at its defaults, and that the author and language still
    // get fallback values.
    EXPECT_NE(
        opf.find(
            "    <dc:creator>Unknown</dc:creator>\n    <dc:language>en</dc:language>\n    <meta "),
        std::string::npos);
    EXPECT_NE(opf.find("  <spine>\n  </spine>\n"), std::string::npos);
    EXPECT_NE(zipEntry(entries, "OEBPS/toc.xhtml").find("    <ol>\n    </ol>\n"),
              std::string::npos);
}

TEST(EpubWriterTest, ChapterNumbersArePaddedToThreeDigits)
{
    // Three digits is a minimum width, not a limit: 1000 keeps all four digits instead of being
    // cut or wrapped.
    EXPECT_EQ(epubChapterNumber(1), "001");
    EXPECT_EQ(epubChapterNumber(999), "999");
    EXPECT_EQ(epubChapterNumber(1000), "1000");

    const std::vector<BookChapter> chapters(1000, {"C", {}});
    const auto names = zipNames(built(EpubBook{"Long", {}, chapters, "id"}));
    // Nine entries come before the chapters: mimetype, the folders including OEBPS/text/, and the
    // fixed documents.
    ASSERT_EQ(names.size(), 9u + 1000u);
    // Checking the last two names shows that entries follow chapter order. Sorting by name would
    // put chapter-1000 ahead of chapter-999.
    EXPECT_EQ(names[names.size() - 2], "OEBPS/text/chapter-999.xhtml");
    EXPECT_EQ(names.back(), "OEBPS/text/chapter-1000.xhtml");
}

TEST(EpubWriterTest, TwoExportsDifferOnlyInIdentifierAndTime)
{
    const std::vector<store::ChapterRecord> chapters{
        {"One", "one", chapterDocument({paragraph({textLeaf("x")})})}};
    const auto first = built(EpubBook{"T", {}, bookChapters(chapters), std::nullopt});
    // Thirty hours moves both the date and the time of day, from 1 December 07:05:09 to 2 December
    // 13:05:09.
    const auto second = built(EpubBook{"T", {}, bookChapters(chapters), std::nullopt},
                              kModified + std::chrono::hours(30));
    // Fatal because the loop at the end indexes the second list by the first one's size.
    ASSERT_EQ(zipNames(first), zipNames(second));
    // Matches a lowercase version 4 UUID: the third group starts with 4 and the fourth with 8, 9,
    // a or b. The capture group holds the whole URN for the inequality check.
    const std::regex identifier(
        "<dc:identifier id=\"pub-id\">(urn:uuid:[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-"
        "[89ab][0-9a-f]{3}-[0-9a-f]{12})</dc:identifier>");
    std::smatch firstId;
    std::smatch secondId;
    // The match results keep iterators into the searched strings, so these need to be named
    // variables that outlive them.
    const std::string firstOpf = zipEntry(first, "OEBPS/content.opf");
    const std::string secondOpf = zipEntry(second, "OEBPS/content.opf");
    ASSERT_TRUE(std::regex_search(firstOpf, firstId, identifier)) << firstOpf;
    ASSERT_TRUE(std::regex_search(secondOpf, secondId, identifier)) << secondOpf;
    EXPECT_NE(firstId[1].str(), secondId[1].str());
    // Replaces the two values that may differ with fixed words, so equality afterwards shows that
    // the rest of the package document is identical.
    const auto normalised = [](std::string opf) {
        opf = std::regex_replace(opf, std::regex("urn:uuid:[0-9a-f-]+"), "ID");
        return std::regex_replace(opf, std::regex("\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ"),
                                  "TIME");
    };
    EXPECT_EQ(normalised(firstOpf), normalised(secondOpf));
    // Compares contents only, since the entries' own modification times differ between the
    // exports. The package document is skipped because its raw bytes differ and it was compared
    // above.
    for (std::size_t i = 0; i < first.size(); ++i) {
        if (first[i].name != "OEBPS/content.opf") {
            EXPECT_EQ(first[i].bytes, second[i].bytes) << first[i].name;
        }
    }
}

} // namespace
} // namespace fenn::publishing
