#pragma once

#include "host/result.h"
#include "store/chapter_records.h"

#include <cstdint>
#include <string>

namespace fenn::editor {

// The three slugs of a chapter as named by a `chapterKey` ("series/book/chapter").
struct ChapterAddress
{
    std::string seriesSlug;
    std::string bookSlug;
    std::string chapterSlug;
    bool operator==(const ChapterAddress&) const = default;
};

// Splits a key at "/"; missing parts are empty.
ChapterAddress splitChapterKey(const std::string& key);

// A chapter's text as the editor writes it, with its words: all of them, and the net words the
// writer wrote since the text was last stored (typing and deleting count; text that came in or
// went out by pasting, dropping or cutting, and undoing or redoing that, does not); and its
// characters, with spaces and without.
struct ChapterWrite
{
    std::string storedText;
    int words = 0;
    int wordsWritten = 0;
    std::int64_t characters = 0;
    std::int64_t charactersWithoutSpaces = 0;
    bool operator==(const ChapterWrite&) const = default;
};

// Where the editor reads and writes chapters: the open workspace's chapter store. The shell adapts
// the store's functions to it; the editor writes a document only through the instance it was
// loaded from.
class ChapterStorage
{
public:
    virtual ~ChapterStorage() = default;
    // Fails with NotFound when the slugs name no chapter.
    [[nodiscard]] virtual Result<store::ChapterRecord>
    loadChapter(const ChapterAddress& address) = 0;
    // Stores a document's text as the document library writes it, and its words in the
    // workspace's record of the writing; slugs that name no chapter change nothing.
    [[nodiscard]] virtual VoidResult saveChapterContent(const ChapterAddress& address,
                                                        const ChapterWrite& write) = 0;
};

// Whether a load failed because the address names no chapter (rather than for unreadable content
// or a workspace that cannot be read): decided by the failure's kind, never by its text.
bool isChapterNotFound(const Error& error);

} // namespace fenn::editor
