/*
 * Counts how often each bible entry is named in each chapter, and answers from those counts where
 * an entry appears. setEntries comes first: it builds the matcher and fixes the index by which the
 * counts refer to an entry. countAll then fills the counts from the whole store, countChapter
 * replaces those of one chapter, and countMissing adds chapters the index does not hold yet. The
 * appearance queries read no text; they look up the counts for the chapters of the tree they are
 * given, so counts of a chapter no longer in that tree are passed over.
 */
#include "workspace/bible_mentions.h"

#include "document/chapter_document_json.h"
#include "document/chapter_search.h"
#include "store/chapter_content.h"

#include <algorithm>

namespace fenn::workspace {

namespace {

std::string seriesOfKey(const std::string& key)
{
    // "saga/one/start" gives "saga"; a key without a slash is returned whole.
    return key.substr(0, key.find('/'));
}

} // namespace

void MentionIndex::setEntries(std::vector<store::BibleEntry> entries)
{
    m_entries = std::move(entries);
    m_indexOf.clear();
    // One group of names per entry, in the order of m_entries, so that a group's position in the
    // matcher is also the entry's index.
    std::vector<std::vector<QString>> groups;
    groups.reserve(m_entries.size());
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const store::BibleEntry& entry = m_entries[i];
        m_indexOf.emplace(entry.id, std::uint32_t(i));
        std::vector<QString> names{QString::fromStdString(entry.name)};
        for (const std::string& alias : entry.aliases)
            names.push_back(QString::fromStdString(alias));
        groups.push_back(std::move(names));
    }
    m_matcher.emplace(groups);
    // The old counts hold indexes into the previous list and would now point at the wrong entries.
    m_counts.clear();
    m_counted = false;
}

MentionIndex::Counts MentionIndex::countIn(const std::string& seriesSlug,
                                           const document::ChapterDocument& chapter) const
{
    Counts counts;
    // Before setEntries there is no matcher, and the chapter simply has no mentions.
    if (!m_matcher || m_entries.empty())
        return counts;
    // One slot per entry, shared by all blocks of the chapter. Each block is matched alone, so a
    // name split over two blocks is not found.
    std::vector<std::int64_t> all(m_entries.size(), 0);
    for (const document::Block& block : chapter.blocks)
        m_matcher->countIn(document::visibleText(block), all);
    for (std::uint32_t i = 0; i < all.size(); ++i) {
        // A series' bible is that series' own.
        const std::string& bible = m_entries[i].seriesSlug;
        // The matcher looks for all names at once, whichever bible they are from; mentions of
        // another series' entries are dropped here. An empty slug marks an entry of the
        // workspace's bible, which counts in every series. Entries without a mention are left out,
        // so a missing index means none.
        if (all[i] > 0 && (bible.empty() || bible == seriesSlug))
            counts.emplace_back(i, all[i]);
    }
    return counts;
}

Result<std::vector<UnreadableChapter>> MentionIndex::countAll(store::Store& store,
                                                              const UnsavedTexts& unsaved)
{
    // Dropped before the pass, so that chapters deleted since the last one do not linger.
    m_counts.clear();
    m_counted = false;
    std::vector<UnreadableChapter> unreadable;
    auto read = store::forEachChapter(
        store, {}, {}, [&](store::WorkspaceChapterRecord& record) -> VoidResult {
            ChapterPlace place{std::move(record.seriesSlug),  std::move(record.bookSlug),
                               std::move(record.chapterSlug), std::move(record.seriesName),
                               std::move(record.bookName),    std::move(record.chapterName)};
            // Taken from `place` because the record's slugs have just been moved out. It is a
            // string of its own, so it is still good after `place` is moved below.
            const std::string key = place.key();
            const auto newer = unsaved.find(key);
            const auto chapter = document::parseChapterDocument(
                newer == unsaved.end() ? record.content : newer->second);
            if (!chapter) {
                unreadable.push_back({std::move(place), chapter.error().message});
                // Creates an empty entry on purpose: the chapter then counts as seen, and
                // countMissing does not load it again. Returning success lets the pass go on to
                // the next chapter.
                m_counts[key];
                return {};
            }
            m_counts[key] = countIn(place.seriesSlug, *chapter);
            return {};
        });
    if (!read) {
        // The pass may have stopped halfway, and the counts gathered so far would look like those
        // of the whole workspace.
        m_counts.clear();
        return fail(std::move(read.error()));
    }
    m_counted = true;
    return unreadable;
}

void MentionIndex::countChapter(const std::string& chapterKey,
                                const document::ChapterDocument& chapter)
{
    // Assigned, not added, so counting the same chapter twice does not double its mentions.
    // m_counted stays as it is, since one chapter does not make a full count.
    m_counts[chapterKey] = countIn(seriesOfKey(chapterKey), chapter);
}

VoidResult MentionIndex::countMissing(store::Store& store, const store::WorkspaceTree& tree)
{
    for (const store::SeriesNode& series : tree.series)
        for (const store::BookNode& book : series.books)
            for (const store::ChapterRef& chapter : book.chapters) {
                // Must be spelled as ChapterPlace::key() spells it, or chapters already counted
                // would be loaded again under a second key.
                const std::string key = series.slug + '/' + book.slug + '/' + chapter.slug;
                if (m_counts.contains(key))
                    continue;
                auto record = store::loadChapter(store, series.slug, book.slug, chapter.slug);
                // Stops at the first chapter that cannot be loaded. Those counted before it keep
                // their counts, so another call goes on from there.
                if (!record)
                    return fail(std::move(record.error()));
                const auto read = document::parseChapterDocument(record->content);
                // Text that cannot be parsed gets empty counts and is not tried again by this
                // method. Unlike countAll, it is not reported.
                m_counts[key] = read ? countIn(series.slug, *read) : Counts{};
            }
    return {};
}

std::vector<Appearances> MentionIndex::allAppearances(const store::WorkspaceTree& tree,
                                                      std::size_t cap) const
{
    // Indexed like m_entries; an entry named nowhere keeps its place with an empty result.
    std::vector<Appearances> all(m_entries.size());
    for (const store::SeriesNode& series : tree.series)
        for (const store::BookNode& book : series.books)
            for (const store::ChapterRef& chapter : book.chapters) {
                const auto found =
                    m_counts.find(series.slug + '/' + book.slug + '/' + chapter.slug);
                if (found == m_counts.end())
                    continue;
                for (const auto& [index, count] : found->second) {
                    Appearances& appearances = all[index];
                    // Added before the cap is looked at, so the total covers every chapter. With a
                    // cap of 100 and a name in 130 chapters, 100 are listed, moreChapters is 30
                    // and total sums all 130.
                    appearances.total += count;
                    if (appearances.chapters.size() < cap)
                        appearances.chapters.push_back({{series.slug, book.slug, chapter.slug,
                                                         series.name, book.name, chapter.name},
                                                        count});
                    else
                        ++appearances.moreChapters;
                }
            }
    return all;
}

Appearances MentionIndex::appearancesOf(std::int64_t entryId, const store::WorkspaceTree& tree,
                                        std::size_t cap) const
{
    Appearances appearances;
    const auto index = m_indexOf.find(entryId);
    if (index == m_indexOf.end())
        return appearances;
    const std::string& bible = m_entries[index->second].seriesSlug;
    for (const store::SeriesNode& series : tree.series) {
        // countIn kept no counts of this entry outside its own series, so the other series can be
        // skipped.
        if (!bible.empty() && series.slug != bible)
            continue;
        for (const store::BookNode& book : series.books)
            for (const store::ChapterRef& chapter : book.chapters) {
                const auto found =
                    m_counts.find(series.slug + '/' + book.slug + '/' + chapter.slug);
                if (found == m_counts.end())
                    continue;
                // The counts of a chapter are a short list of pairs, searched by entry index; no
                // pair means the chapter does not name the entry.
                const auto counted = std::ranges::find(
                    found->second, index->second, &std::pair<std::uint32_t, std::int64_t>::first);
                if (counted == found->second.end())
                    continue;
                appearances.total += counted->second;
                // The same rule for the cap as in allAppearances; the two must stay alike to give
                // the same answer for an entry.
                if (appearances.chapters.size() < cap)
                    appearances.chapters.push_back({{series.slug, book.slug, chapter.slug,
                                                     series.name, book.name, chapter.name},
                                                    counted->second});
                else
                    ++appearances.moreChapters;
            }
    }
    return appearances;
}

} // namespace fenn::workspace
