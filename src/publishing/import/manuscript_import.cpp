#include "manuscript_import.h"

#include "docx_reader.h"
#include "epub_import.h"
#include "markdown_reader.h"
#include "plain_text_reader.h"
#include "publishing/formats/text_decoding.h"

#include <algorithm>

namespace fenn::publishing {

namespace {

std::string lowerAscii(std::string_view text)
{
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return lower;
}

std::string_view fileNameOf(std::string_view path)
{
    const auto slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

} // namespace

std::optional<ManuscriptFormat> manuscriptFormatOf(std::string_view path)
{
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
    // Bytes of an image, an archive or a program would import as a chapter of mojibake.
    if (format != ManuscriptFormat::Docx && !looksLikeText(decodedText(bytes)))
        return fail(
            Error{.kind = ErrorKind::Unsupported, .message = kNotText, .format = FileFormat::Text});
    switch (format) {
    case ManuscriptFormat::Docx:
        return readDocx(bytes);
    case ManuscriptFormat::Markdown:
        return readMarkdown(bytes);
    case ManuscriptFormat::Text:
        return readPlainText(bytes);
    }
    return fail("unknown manuscript format");
}

std::string manuscriptBookName(const ManuscriptBook& book, std::string_view path)
{
    if (!book.title.empty())
        return book.title;
    const std::string_view name = fileNameOf(path);
    const auto dot = name.rfind('.');
    return std::string(dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot));
}

Result<store::AddedBook> addManuscriptBook(store::Store& store,
                                           const store::BookDestination& destination,
                                           const std::string& bookName, const ManuscriptBook& book)
{
    std::vector<store::FilledChapter> chapters;
    chapters.reserve(book.chapters.size());
    for (const ManuscriptChapter& chapter : book.chapters)
        chapters.push_back({chapter.name, importedChapterText(chapter.blocks)});
    return store::addFilledBook(store, destination, bookName, chapters);
}

} // namespace fenn::publishing
