/*
 * Builds an EPUB in memory as a chain of references: the container names the package document,
 * whose manifest lists the navigation page, the style sheet and one XHTML file per chapter, and
 * whose spine sets the reading order. buildEpub writes the entries under the very paths those
 * documents mention, so a path changed in one place must change in the others. Chapter file names
 * and ids agree because epubChapterNumber makes them all. Titles, names and chapter text are
 * escaped on their way into the markup.
 */
#include "publishing/export/epub_writer.h"

#include "publishing/formats/chapter_blocks.h"
#include "publishing/formats/xml_text.h"
#include "publishing/formats/zip_writer.h"

#include <QUuid>
#include <fmt/format.h>

namespace fenn::publishing {
namespace {

// The full-path must equal the entry name buildEpub gives the package document, because reading
// systems start from here to find the book.
constexpr std::string_view kContainer =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<container version=\"1.0\" xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">\n"
    "  <rootfiles>\n"
    "    <rootfile full-path=\"OEBPS/content.opf\" media-type=\"application/oebps-package+xml\" "
    "/>\n"
    "  </rootfiles>\n"
    "</container>";

// The scene-break class undoes the indent of ordinary paragraphs, which would otherwise push the
// centred mark off the middle. appendContentDocument sets it on centred paragraphs.
constexpr std::string_view kStyleSheet = "body {\n"
                                         "    font-family: serif;\n"
                                         "    margin: 1em;\n"
                                         "    line-height: 1.6;\n"
                                         "}\n"
                                         "p {\n"
                                         "    text-indent: 1.5em;\n"
                                         "    margin: 0;\n"
                                         "}\n"
                                         "p.scene-break {\n"
                                         "    text-indent: 0;\n"
                                         "    text-align: center;\n"
                                         "    margin: 1.5em 0;\n"
                                         "}";

// Appends `before`, the escaped `text` and `after`.
void appendWrapped(std::string& out, std::string_view before, std::string_view text,
                   std::string_view after)
{
    // Only `text` is escaped. The two outer pieces go in as markup, so text from the book must not
    // be passed in them.
    out += before;
    appendXmlEscaped(out, text);
    out += after;
}

// Random on each call, so two exports of a book without its own identifier count as different
// publications.
std::string newIdentifier()
{
    return "urn:uuid:" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLower().toStdString();
}

// Its hrefs are relative to the package document's own folder: "text/chapter-001.xhtml" here is
// the entry "OEBPS/text/chapter-001.xhtml". The unique-identifier attribute must name the id of
// the dc:identifier element, "pub-id".
std::string packageDocument(const EpubBook& book, std::string_view identifier, ExportTime modified)
{
    const ExportMetadata& metadata = book.metadata;
    std::string opf = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<package xmlns=\"http://www.idpf.org/2007/opf\" version=\"3.0\" "
                      "unique-identifier=\"pub-id\">\n"
                      "  <metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n";
    appendWrapped(opf, "    <dc:identifier id=\"pub-id\">", identifier, "</dc:identifier>\n");
    appendWrapped(opf, "    <dc:title>", book.title, "</dc:title>\n");
    appendWrapped(opf, "    <dc:creator>", metadata.author.value_or("Unknown"), "</dc:creator>\n");
    appendWrapped(opf, "    <dc:language>", metadata.language.value_or("en"), "</dc:language>\n");
    // Holds pointers to the metadata's fields, so no text is copied. In the loop `*value` is the
    // optional and `**value` its string; a field that is absent or empty gets no element.
    const std::pair<const char*, const std::optional<std::string>*> optional[] = {
        {"publisher", &metadata.publisher},
        {"description", &metadata.description},
        {"subject", &metadata.subject},
        {"rights", &metadata.rights},
    };
    for (const auto& [element, value] : optional)
        if (*value && !(*value)->empty())
            appendWrapped(opf, fmt::format("    <dc:{}>", element), **value,
                          fmt::format("</dc:{}>\n", element));
    // EPUB 3 requires this property, in UTC.
    opf += fmt::format("    <meta property=\"dcterms:modified\">{}</meta>\n",
                       isoUtcTime(modified, false));
    opf += "  </metadata>\n"
           "  <manifest>\n"
           "    <item id=\"nav\" href=\"toc.xhtml\" media-type=\"application/xhtml+xml\" "
           "properties=\"nav\" />\n"
           "    <item id=\"css\" href=\"styles/style.css\" media-type=\"text/css\" />\n";
    // Chapters count from 1, so the first has the id "ch001". A book without chapters adds no
    // items here and no itemrefs below.
    for (std::size_t n = 1; n <= book.chapters.size(); ++n)
        opf += fmt::format("    <item id=\"ch{0}\" href=\"text/chapter-{0}.xhtml\" "
                           "media-type=\"application/xhtml+xml\" />\n",
                           epubChapterNumber(n));
    opf += "  </manifest>\n"
           "  <spine>\n";
    // Each idref must repeat a manifest id, hence the same loop and the same number format. The
    // order of these lines is the order in which the chapters are read.
    for (std::size_t n = 1; n <= book.chapters.size(); ++n)
        opf += fmt::format("    <itemref idref=\"ch{}\" />\n", epubChapterNumber(n));
    opf += "  </spine>\n"
           "</package>\n";
    return opf;
}

// The manifest marks this page with the "nav" property, which makes its list the table of contents
// that reading systems show.
std::string navigationDocument(const EpubBook& book)
{
    std::string nav = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<!DOCTYPE html>\n"
                      "<html xmlns=\"http://www.w3.org/1999/xhtml\" "
                      "xmlns:epub=\"http://www.idpf.org/2007/ops\">\n"
                      "<head>\n"
                      "  <title>Table of Contents</title>\n"
                      "</head>\n"
                      "<body>\n"
                      "  <nav epub:type=\"toc\">\n";
    appendWrapped(nav, "    <h1>", book.title, "</h1>\n");
    nav += "    <ol>\n";
    // The file number counts from 1 and the span from 0: the link to chapter-001.xhtml carries the
    // name of chapters[0].
    for (std::size_t n = 1; n <= book.chapters.size(); ++n)
        appendWrapped(
            nav, fmt::format("      <li><a href=\"text/chapter-{}.xhtml\">", epubChapterNumber(n)),
            book.chapters[n - 1].name, "</a></li>\n");
    nav += "    </ol>\n"
           "  </nav>\n"
           "</body>\n"
           "</html>\n";
    return nav;
}

// The inline content of a block: text runs escaped inside <strong><em> as their bits say, line
// breaks as <br />.
void appendInlineContent(std::string& out, const ChapterBlock& block)
{
    // The tags close in the reverse of the order they open, as XML demands: a bold italic run
    // becomes <strong><em>text</em></strong>. Each run closes its own tags, so no state passes to
    // the next. A line break returns early, and its text and style bits are not used.
    forEachChapterRun(block, [&](const ChapterRun& run) {
        if (run.lineBreak) {
            out += "<br />";
            return;
        }
        if (run.bold)
            out += "<strong>";
        if (run.italic)
            out += "<em>";
        appendXmlEscaped(out, run.text);
        if (run.italic)
            out += "</em>";
        if (run.bold)
            out += "</strong>";
    });
}

// Writes the chapter's name as title and heading, then one line per block. The style sheet link
// climbs one level because chapters lie in text/, beside styles/. The heading's direction is
// judged from the name alone and each block's from the block, so the two may differ within a
// chapter.
void appendContentDocument(std::string& xhtml, const BookChapter& chapter)
{
    xhtml += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<!DOCTYPE html>\n"
             "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n"
             "<head>\n";
    appendWrapped(xhtml, "  <title>", chapter.name, "</title>\n");
    xhtml += "  <link rel=\"stylesheet\" type=\"text/css\" href=\"../styles/style.css\" />\n"
             "</head>\n"
             "<body>\n";
    appendWrapped(xhtml, readsRightToLeft(chapter.name) ? "  <h1 dir=\"rtl\">" : "  <h1>",
                  chapter.name, "</h1>\n");
    forEachChapterBlock(chapter.content, [&](const ChapterBlock& block) {
        const bool paragraph = block.kind == ChapterBlockKind::Paragraph;
        const std::string_view tag = paragraph ? "p" : block.headingTag;
        // Remembered so that the whole line, indent and opening tag included, can be taken back if
        // the block turns out to be empty.
        const std::size_t lineStart = xhtml.size();
        xhtml += "  <";
        xhtml += tag;
        if (paragraph && block.centred)
            xhtml += " class=\"scene-break\"";
        // Left to right is the reading system's own direction.
        if (readsRightToLeft(block))
            xhtml += " dir=\"rtl\"";
        xhtml += '>';
        const std::size_t contentStart = xhtml.size();
        appendInlineContent(xhtml, block);
        // Measured after the opening tag, so equal sizes mean that no run wrote anything. A block
        // holding only a line break has written <br /> and keeps its line.
        if (xhtml.size() == contentStart) {
            xhtml.resize(lineStart); // a block without inline content leaves no line
            return;
        }
        xhtml += "</";
        xhtml += tag;
        xhtml += ">\n";
    });
    xhtml += "</body>\n"
             "</html>\n";
}

} // namespace

std::string epubChapterNumber(std::size_t number)
{
    return fmt::format("{:03}", number);
}

Result<std::string> buildEpub(const EpubBook& book, ExportTime modified)
{
    const std::string identifier = book.identifier ? *book.identifier : newIdentifier();
    // Level 0 suffices because every file below is added with addStored.
    ZipWriter zip(toTimeT(modified), 0);
    // The EPUB container format wants this entry first and uncompressed, so that programs can
    // recognise the file from its leading bytes. Nothing may be added before it.
    zip.addStored("mimetype", "application/epub+zip");
    zip.addFolder("META-INF/");
    zip.addStored("META-INF/container.xml", std::string(kContainer));
    zip.addFolder("OEBPS/");
    zip.addFolder("OEBPS/styles/");
    zip.addStored("OEBPS/styles/style.css", std::string(kStyleSheet));
    zip.addStored("OEBPS/content.opf", packageDocument(book, identifier, modified));
    zip.addStored("OEBPS/toc.xhtml", navigationDocument(book));
    if (!book.chapters.empty())
        zip.addFolder("OEBPS/text/");
    for (std::size_t n = 1; n <= book.chapters.size(); ++n) {
        // A fresh string for each chapter, because appendContentDocument adds to what is already
        // there.
        std::string document;
        appendContentDocument(document, book.chapters[n - 1]);
        zip.addStored(fmt::format("OEBPS/text/chapter-{}.xhtml", epubChapterNumber(n)),
                      std::move(document));
    }
    return zip.finish();
}

} // namespace fenn::publishing
