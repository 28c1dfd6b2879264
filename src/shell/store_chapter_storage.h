#pragma once

#include "editor/chapter_storage.h"
#include "store/store_access.h"

namespace fenn::shell {

// The editor's chapter storage on the workspace store: whatever workspace the store has open.
// The window saves the open chapter before another workspace opens, so a document is written
// only into the workspace it came from.
class StoreChapterStorage : public editor::ChapterStorage
{
public:
    explicit StoreChapterStorage(store::Store& store) : m_store(store) {}

    Result<store::ChapterRecord> loadChapter(const editor::ChapterAddress& address) override;
    VoidResult saveChapterContent(const editor::ChapterAddress& address,
                                  const std::string& storedText) override;

private:
    store::Store& m_store;
};

} // namespace fenn::shell
