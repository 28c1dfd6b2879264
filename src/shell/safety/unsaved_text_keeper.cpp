/*
 * Writes the text of a chapter whose save failed to a place outside the workspace, and removes it
 * when that chapter is saved. saveFailed records the key of each text it kept in m_kept, and saved
 * removes only what is recorded there; follow must set the workspace id first.
 */
#include "unsaved_text_keeper.h"

#include "host/logging.h"
#include "store/item_path.h"
#include "workspace/kept_texts.h"

#include <QDateTime>

namespace fenn::shell {

namespace {

std::string keyOf(const editor::ChapterAddress& address)
{
    return store::chapterPath(address.seriesSlug, address.bookSlug, address.chapterSlug);
}

} // namespace

void UnsavedTextKeeper::follow(const std::string& workspaceId)
{
    m_workspaceId = workspaceId;
    // Only the memory of the keys goes; the files stay, and saved() no longer removes them.
    m_kept.clear();
}

void UnsavedTextKeeper::saveFailed(const editor::ChapterAddress& address,
                                   const std::string& storedText)
{
    if (m_workspaceId.empty())
        return;
    const std::string key = keyOf(address);
    const workspace::KeptText text{key, m_nameOf(address), storedText,
                                   QDateTime::currentDateTimeUtc()};
    if (auto kept = workspace::keepText(m_workspaceId, text); !kept) {
        host::reportActionFailure("editor", "keep unsaved text", kept.error());
        return;
    }
    // Recorded only after the text was kept; repeated failures leave one key.
    m_kept.insert(key);
}

void UnsavedTextKeeper::saved(const editor::ChapterAddress& address)
{
    if (m_workspaceId.empty())
        return;
    if (const auto kept = m_kept.find(keyOf(address)); kept != m_kept.end()) {
        // `*kept` is the key inside the set, so it is used before the erase.
        workspace::forgetText(m_workspaceId, *kept);
        m_kept.erase(kept);
    }
}

} // namespace fenn::shell
