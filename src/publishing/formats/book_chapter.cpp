/*
 * Reads stored chapter texts into node trees for the book writers, adding the chapter's and the
 * book's name to the reader's error when one fails.
 */
#include "publishing/formats/book_chapter.h"

#include "document/chapter_reader.h"

#include <fmt/format.h>

namespace fenn::publishing {

Result<document::ChapterNodes> readChapterForExport(std::string_view stored,
                                                    std::string_view chapterName,
                                                    std::string_view bookName)
{
    auto nodes = document::readChapterNodes(stored);
    // Whatever kind of error the reader gave, callers see Damaged; only its message is carried on.
    if (!nodes)
        return fail(ErrorKind::Damaged, fmt::format("chapter '{}' of book '{}' cannot be read: {}",
                                                    chapterName, bookName, nodes.error().message));
    return nodes;
}

Result<std::vector<BookChapter>> readBookChapters(std::vector<store::ChapterRecord> records,
                                                  std::string_view bookName)
{
    std::vector<BookChapter> chapters;
    chapters.reserve(records.size());
    for (store::ChapterRecord& record : records) {
        auto content = readChapterForExport(record.content, record.name, bookName);
        // Chapters already read are discarded with this return, so a caller gets the whole book or
        // an error, never a book with a gap.
        if (!content)
            return fail(std::move(content.error()));
        record.content = std::string();
        // The name is moved out only here because the error message above still needs it.
        chapters.push_back({std::move(record.name), std::move(*content)});
    }
    return chapters;
}

} // namespace fenn::publishing
