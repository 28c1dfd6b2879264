/*
 * Stands in for the real chapter storage in editor tests, holding chapters in a map. A test fills
 * it with put(), lets the editor load and save through the ChapterStorage interface, then inspects
 * the recorded loads and writes. Setting loadError or saveError makes the calls fail, and onLoad
 * lets a test step in during a load.
 */
#pragma once

#include "editor/chapter_storage.h"

#include <fmt/format.h>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace fenn::editor::test {

// Chapters kept in memory by key, recording every write and every load.
class MemoryChapterStorage : public ChapterStorage
{
public:
    struct Write
    {
        std::string key;
        std::string content;
        int words = 0;
        int wordsWritten = 0;
    };

    // Stores a chapter's text as the store would hold it ("null" for a chapter never saved).
    void put(const std::string& key, std::string content) { m_chapters[key] = std::move(content); }
    // Throws std::out_of_range for a key that was never put.
    const std::string& stored(const std::string& key) const { return m_chapters.at(key); }

    Result<store::ChapterRecord> loadChapter(const ChapterAddress& address) override
    {
        const std::string key = keyOf(address);
        loads.push_back(key);
        // The hook runs before the lookup, so it can still change the chapter or the error that
        // this same load returns.
        if (onLoad)
            onLoad(key);
        const auto found = m_chapters.find(key);
        if (found == m_chapters.end())
            return fail(ErrorKind::NotFound,
                        fmt::format("chapter '{}' not found", address.chapterSlug));
        // An unknown key is reported as NotFound even when loadError is set.
        if (!loadError.empty())
            return fail(loadErrorKind, loadError);
        return store::ChapterRecord{address.chapterSlug, address.chapterSlug, found->second};
    }

    VoidResult saveChapterContent(const ChapterAddress& address, const ChapterWrite& write) override
    {
        const std::string key = keyOf(address);
        // Recorded before the error check, so failed saves are listed too.
        writes.push_back({key, write.storedText, write.words, write.wordsWritten});
        if (!saveError.empty())
            return fail(saveError);
        // Saving replaces the text of known chapters only and adds no new key.
        if (m_chapters.contains(key))
            m_chapters[key] = write.storedText;
        return {};
    }

    std::vector<std::string> writtenKeys() const
    {
        std::vector<std::string> keys;
        for (const Write& write : writes)
            keys.push_back(write.key);
        return keys;
    }

    std::vector<Write> writes;
    std::vector<std::string> loads;
    std::function<void(const std::string&)> onLoad;
    std::string loadError;
    ErrorKind loadErrorKind = ErrorKind::Other;
    std::string saveError;

private:
    static std::string keyOf(const ChapterAddress& address)
    {
        return address.seriesSlug + "/" + address.bookSlug + "/" + address.chapterSlug;
    }

    std::map<std::string, std::string> m_chapters;
};

} // namespace fenn::editor::test
