/*
 * Passes the editor's chapter loads and saves on to the workspace store, splitting the address
 * into its series, book and chapter slugs and handing the store's results back unchanged, failures
 * included.
 */
#include "store_chapter_storage.h"

#include "store/chapter_content.h"

namespace fenn::shell {

Result<store::ChapterRecord> StoreChapterStorage::loadChapter(const editor::ChapterAddress& address)
{
    return store::loadChapter(m_store, address.seriesSlug, address.bookSlug, address.chapterSlug);
}

VoidResult StoreChapterStorage::saveChapterContent(const editor::ChapterAddress& address,
                                                   const std::string& storedText)
{
    return store::saveChapterContent(m_store, address.seriesSlug, address.bookSlug,
                                     address.chapterSlug, storedText);
}

} // namespace fenn::shell
