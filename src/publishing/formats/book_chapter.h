#pragma once

#include "document/chapter_nodes.h"
#include "host/result.h"
#include "store/chapter_records.h"

#include <string>
#include <string_view>
#include <vector>

namespace fenn::publishing {

// A chapter as the book writers take it: its name and its stored document, read.
struct BookChapter
{
    std::string name;
    document::ChapterNodes content;
    bool operator==(const BookChapter&) const = default;
};

// A chapter's stored text read for a writer; fails with "chapter '<name>' of book '<book>'
// cannot be read: " and the reader's reason, so the writer knows which chapter to mend.
[[nodiscard]] Result<document::ChapterNodes> readChapterForExport(std::string_view stored,
                                                                  std::string_view chapterName,
                                                                  std::string_view bookName);

// The stored chapters of one book read in order, each text let go once it is read; the first
// that cannot be read fails them all.
[[nodiscard]] Result<std::vector<BookChapter>>
readBookChapters(std::vector<store::ChapterRecord> records, std::string_view bookName);

} // namespace fenn::publishing
