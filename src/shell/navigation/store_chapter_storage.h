#pragma once

#include "editor/chapter_storage.h"
#include "store/store_access.h"

#include <QDate>
#include <functional>

namespace fenn::shell {

class UnsavedTextKeeper;

// The editor's chapter storage on the workspace store: whatever workspace the store has open.
// The window saves the open chapter before another workspace opens, so a document is written
// only into the workspace it came from. Every write also counts its words into the workspace's
// record of the writing, for the writer's day as the clock here shows it.
class StoreChapterStorage : public editor::ChapterStorage
{
public:
    // Told after each successful write: the chapter, what was written and the day it counted for.
    using Written =
        std::function<void(const editor::ChapterAddress&, const editor::ChapterWrite&, QDate day)>;

    explicit StoreChapterStorage(store::Store& store) : m_store(store) {}

    void setOnWritten(Written onWritten) { m_onWritten = std::move(onWritten); }
    // Told of every write that fails (its text is then kept on disk) and every one that succeeds.
    void setKeeper(UnsavedTextKeeper* keeper) { m_keeper = keeper; }

    [[nodiscard]] Result<store::ChapterRecord>
    loadChapter(const editor::ChapterAddress& address) override;
    [[nodiscard]] VoidResult saveChapterContent(const editor::ChapterAddress& address,
                                                const editor::ChapterWrite& write) override;

private:
    store::Store& m_store;
    Written m_onWritten;
    UnsavedTextKeeper* m_keeper = nullptr;
};

} // namespace fenn::shell
