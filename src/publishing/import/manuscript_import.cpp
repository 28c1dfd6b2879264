/*
 * Turns a manuscript file's bytes into a Manuscript, and a split manuscript into a book in the
 * store. Reading is a chain of gates: plain formats are checked for size and for being text, a
 * DOCX has its paragraphs counted in the raw XML, then the format's reader runs and its result is
 * measured again. The first gate that fails ends the read with its error. Adding a book is a
 * separate step that takes chapters already split.
 */
#include "manuscript_import.h"

#include "docx_reader.h"
#include "epub_import.h"
#include "markdown_reader.h"
#include "plain_text_reader.h"
#include "publishing/formats/text_decoding.h"
#include "publishing/formats/zip_reader.h"

#include <algorithm>
#include <fmt/format.h>

namespace fenn::publishing {

namespace {

// Only the letters A to Z change; the bytes of other UTF-8 characters pass through untouched,
// whatever the locale.
std::string lowerAscii(std::string_view text)
{
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return lower;
}

// Accepts both kinds of slash on every platform; a path ending in a slash gives an empty name.
std::string_view fileNameOf(std::string_view path)
{
    const auto slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::unexpected<Error> tooManyParagraphs()
{
    return fail(ErrorKind::TooLarge,
                fmt::format("the manuscript is too large to import: more than {} paragraphs",
                            kMaxManuscriptParagraphs));
}

std::unexpected<Error> tooMuchText()
{
    // The shift by 20 turns the bound from bytes back into MiB, so the message says 128.
    return fail(ErrorKind::TooLarge,
                fmt::format("the manuscript is too large to import: more than {} MiB of text",
                            kMaxManuscriptTextBytes >> 20));
}

// Whether the paragraphs a DOCX's document part opens ("<w:p>", "<w:p ...>") stay within the
// bound, counted in its bytes before the reader parses it: a parsed paragraph costs far more
// than the few bytes that make it (a 2.4 MB file of a million empty paragraphs took 4.6 GB to
// read). A part under another prefix, or that cannot be read here, is left to the reader and
// to the count of what it made.
VoidResult checkDocxParagraphs(std::string_view docx)
{
    // A file that will not open passes here, so that the reader is the one to report what is wrong
    // with it.
    auto zip = ZipReader::open(docx, kMaxUnzippedBytes, "DOCX");
    if (!zip)
        return {};
    const auto document = zip->read("word/document.xml");
    if (!document || !*document)
        return {};
    const std::string& xml = **document;
    std::size_t paragraphs = 0;
    // "<w:p" also begins longer names such as "<w:pPr>", so the character after it decides whether
    // a paragraph is counted. Exactly 500,000 paragraphs pass; the next one ends the scan at once.
    for (std::size_t at = xml.find("<w:p"); at != std::string::npos; at = xml.find("<w:p", at + 4))
        if (at + 4 < xml.size() &&
            (xml[at + 4] == '>' || xml[at + 4] == ' ' || xml[at + 4] == '/') &&
            ++paragraphs > kMaxManuscriptParagraphs)
            return tooManyParagraphs();
    return {};
}

// What the reader made, against both bounds.
VoidResult checkRead(const Manuscript& manuscript)
{
    // Paragraphs in notes count as much as those in the body, and text is counted in UTF-8 bytes
    // of the text leaves alone: line breaks and tabs add nothing.
    std::size_t paragraphs = manuscript.blocks.size();
    std::uint64_t textBytes = 0;
    const auto addText = [&](const document::Block& block) {
        for (const document::Leaf& leaf : block.children)
            if (const auto* text = std::get_if<document::TextLeaf>(&leaf))
                textBytes += text->text.size();
    };
    for (const ManuscriptBlock& block : manuscript.blocks)
        addText(block.block);
    for (const auto& note : manuscript.notes) {
        paragraphs += note.size();
        for (const document::Block& block : note)
            addText(block);
    }
    if (paragraphs > kMaxManuscriptParagraphs)
        return tooManyParagraphs();
    if (textBytes > kMaxManuscriptTextBytes)
        return tooMuchText();
    return {};
}

Result<Manuscript> readInFormat(ManuscriptFormat format, std::string_view bytes)
{
    switch (format) {
    case ManuscriptFormat::Docx:
        return readDocx(bytes);
    case ManuscriptFormat::Markdown:
        return readMarkdown(bytes);
    case ManuscriptFormat::Text:
        return readPlainText(bytes);
    }
    // Reached only by a value outside the enumeration, since each named format returns above.
    return fail("unknown manuscript format");
}

} // namespace

std::optional<ManuscriptFormat> manuscriptFormatOf(std::string_view path)
{
    // Only the file's own name is looked at, so a folder called "drafts.md" does not give the
    // format of a file inside it.
    const std::string name = lowerAscii(fileNameOf(path));
    if (name.ends_with(".docx"))
        return ManuscriptFormat::Docx;
    if (name.ends_with(".md") || name.ends_with(".markdown"))
        return ManuscriptFormat::Markdown;
    if (name.ends_with(".txt"))
        return ManuscriptFormat::Text;
    return std::nullopt;
}

std::vector<std::string> manuscriptExtensions()
{
    return {"docx", "md", "markdown", "txt"};
}

Result<Manuscript> readManuscript(ManuscriptFormat format, std::string_view bytes)
{
    // The raw size says little about a DOCX, which is compressed, so this bound is for the plain
    // formats. It comes before the text check, which decodes the whole file.
    if (format != ManuscriptFormat::Docx && bytes.size() > kMaxManuscriptTextBytes)
        return tooMuchText();
    // Bytes of an image, an archive or a program would import as a chapter of mojibake.
    if (format != ManuscriptFormat::Docx && !looksLikeText(decodedText(bytes)))
        return fail(
            Error{.kind = ErrorKind::Unsupported, .message = kNotText, .format = FileFormat::Text});
    if (format == ManuscriptFormat::Docx)
        if (auto within = checkDocxParagraphs(bytes); !within)
            return fail(std::move(within.error()));
    auto manuscript = readInFormat(format, bytes);
    if (!manuscript)
        return manuscript;
    // Needed even after the earlier gates: the DOCX count may have been passed over, and a
    // Markdown or text file has not had its paragraphs counted until now.
    if (auto within = checkRead(*manuscript); !within)
        return fail(std::move(within.error()));
    return manuscript;
}

std::string manuscriptBookName(const ManuscriptBook& book, std::string_view path)
{
    if (!book.title.empty())
        return book.title;
    const std::string_view name = fileNameOf(path);
    // Only the last extension goes: "novel.final.docx" gives "novel.final". A name whose only dot
    // comes first, such as ".docx", is kept whole rather than becoming empty.
    const auto dot = name.rfind('.');
    return std::string(dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot));
}

Result<store::AddedBook> addManuscriptBook(store::Store& store,
                                           const store::BookDestination& destination,
                                           const std::string& bookName, const ManuscriptBook& book,
                                           host::JobProgress* progress)
{
    // All chapters are converted before the store is called, so the store sees the book in a
    // single call, in the order of the split.
    std::vector<store::FilledChapter> chapters;
    chapters.reserve(book.chapters.size());
    for (const ManuscriptChapter& chapter : book.chapters)
        chapters.push_back({chapter.name, importedChapterText(chapter.blocks)});
    return store::addFilledBook(store, destination, bookName, chapters, progress);
}

} // namespace fenn::publishing
