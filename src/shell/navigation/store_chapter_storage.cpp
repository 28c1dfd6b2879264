/*
 * Loads and saves chapters for the editor by passing each address on to the store. A save also
 * hands over the counts and the writing day; a failure goes to the keeper with the text, a success
 * to the keeper and then the callback.
 */
#include "store_chapter_storage.h"

#include "shell/safety/unsaved_text_keeper.h"
#include "store/chapter_content.h"
#include "store/writing_record.h"

namespace fenn::shell {

Result<store::ChapterRecord> StoreChapterStorage::loadChapter(const editor::ChapterAddress& address)
{
    return store::loadChapter(m_store, address.seriesSlug, address.bookSlug, address.chapterSlug);
}

VoidResult StoreChapterStorage::saveChapterContent(const editor::ChapterAddress& address,
                                                   const editor::ChapterWrite& write)
{
    // Read once, so the store and the callback get the same day even when midnight passes between
    // them.
    const QDate day = store::currentWritingDay();
    const auto saved = store::saveWrittenChapter(
        m_store, address.seriesSlug, address.bookSlug, address.chapterSlug, write.storedText,
        {{write.words, write.characters, write.charactersWithoutSpaces}, write.wordsWritten, day});
    if (!saved) {
        if (m_keeper)
            m_keeper->saveFailed(address, write.storedText);
        return fail(saved.error());
    }
    if (m_keeper)
        m_keeper->saved(address);
    // A save can succeed and still hold false; the callback is then left out.
    if (*saved && m_onWritten)
        m_onWritten(address, write, day);
    return {};
}

} // namespace fenn::shell
