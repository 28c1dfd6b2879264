#pragma once

#include "document/chapter_document.h"
#include "document/name_matcher.h"
#include "host/result.h"
#include "store/bible.h"
#include "store/store_access.h"
#include "store/workspace_tree.h"
#include "workspace/workspace_search.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace fenn::workspace {

// "Appears in": the chapters whose text names a bible entry, by its name or an alias, as whole
// words in the letter case written (document::NameMatcher), with how often. An entry of a
// series' bible is looked for in that series' chapters, one of the workspace's bible in all.

struct ChapterMentions
{
    ChapterPlace place;
    std::int64_t count = 0;
};

struct Appearances
{
    std::vector<ChapterMentions> chapters; // in tree order, at most the cap asked for
    std::size_t moreChapters = 0;          // chapters with mentions beyond the cap
    std::int64_t total = 0;                // mentions in every chapter
};

// The counts of every entry in every chapter, kept per chapter so that a chapter saved is counted
// again alone. Counting the workspace is one pass over the stored text for all names together,
// not one search per name.
class MentionIndex
{
public:
    // How many chapters "Appears in" lists before it says how many more there are: a name that
    // is a common word ("the") is in nearly every chapter.
    static constexpr std::size_t kShownChapters = 100;

    // The entries looked for; every count is dropped until counted again.
    void setEntries(std::vector<store::BibleEntry> entries);
    const std::vector<store::BibleEntry>& entries() const { return m_entries; }

    // Counts the entries in every chapter of the workspace: its stored text, or the text in
    // `unsaved` (by chapter key) where that is newer. Chapters that cannot be read count nothing
    // and are returned. Fails with the store's error, and then keeps no counts.
    [[nodiscard]] Result<std::vector<UnreadableChapter>> countAll(store::Store& store,
                                                                  const UnsavedTexts& unsaved = {});
    // Whether countAll has counted since the entries were set.
    bool isCounted() const { return m_counted; }

    // Counts one chapter (by its key, "series/book/chapter") again from its text: after a save.
    void countChapter(const std::string& chapterKey, const document::ChapterDocument& chapter);
    // Counts the chapters of `tree` that were added since countAll (a new or imported chapter,
    // one restored into another book), from their stored text.
    [[nodiscard]] VoidResult countMissing(store::Store& store, const store::WorkspaceTree& tree);

    // Where the entry `entryId` appears, over the chapters of `tree`; none for an id not set.
    Appearances appearancesOf(std::int64_t entryId, const store::WorkspaceTree& tree,
                              std::size_t cap = kShownChapters) const;
    // The same for every entry, in the order of entries(), in one walk of the tree.
    std::vector<Appearances> allAppearances(const store::WorkspaceTree& tree,
                                            std::size_t cap = kShownChapters) const;

private:
    using Counts = std::vector<std::pair<std::uint32_t, std::int64_t>>; // entry index, count
    Counts countIn(const std::string& seriesSlug, const document::ChapterDocument& chapter) const;

    std::vector<store::BibleEntry> m_entries;
    std::unordered_map<std::int64_t, std::uint32_t> m_indexOf; // entry id -> index
    std::optional<document::NameMatcher> m_matcher;
    std::unordered_map<std::string, Counts> m_counts; // by chapter key
    bool m_counted = false;
};

} // namespace fenn::workspace
