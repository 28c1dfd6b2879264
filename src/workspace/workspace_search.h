#pragma once

#include "document/chapter_search.h"
#include "document/text_matcher.h"
#include "host/result.h"
#include "store/store_access.h"

#include <QString>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace fenn::workspace {

// Which chapters a search covers: one book, one series, or the whole workspace.
struct SearchScope
{
    std::string seriesSlug; // empty: the whole workspace
    std::string bookSlug;   // empty: the whole series
    bool operator==(const SearchScope&) const = default;
};

// Where a chapter sits, by slugs and by the names the writer gave.
struct ChapterPlace
{
    std::string seriesSlug;
    std::string bookSlug;
    std::string chapterSlug;
    std::string seriesName;
    std::string bookName;
    std::string chapterName;
    // "series/book/chapter", the editor's key of the chapter.
    std::string key() const { return seriesSlug + '/' + bookSlug + '/' + chapterSlug; }
    bool operator==(const ChapterPlace&) const = default;
};

// A match: its paragraph (the index of its block, headings counted), where it lies in that
// paragraph's visible text, and a line of context around it.
struct FoundMatch
{
    std::size_t paragraph = 0;
    document::TextRange range;
    document::MatchContext context;
    bool operator==(const FoundMatch&) const = default;
};

struct ChapterMatches
{
    ChapterPlace place;
    std::vector<FoundMatch> matches;
};

// A chapter whose text cannot be read: it is searched nowhere and never changed.
struct UnreadableChapter
{
    ChapterPlace place;
    std::string reason;
};

struct SearchResults
{
    std::vector<ChapterMatches> chapters; // in tree order, only chapters with a match
    std::vector<UnreadableChapter> unreadable;
    std::size_t matchCount() const;
};

// Chapter texts newer than the store's, by chapter key, as they would be stored (the editor's
// unsaved text).
using UnsavedTexts = std::map<std::string, std::string>;

// Searches every chapter in `scope`, read in one bulk read of the store, each through the one
// reader of the chapter format. A chapter with a text in `unsaved` is searched in that text
// instead of the stored one, so that what is found is what the writer sees. Fails with the
// store's error.
[[nodiscard]] Result<SearchResults> searchChapters(store::Store& store,
                                                   const document::TextMatcher& matcher,
                                                   const SearchScope& scope,
                                                   const UnsavedTexts& unsaved = {});

// The label of the snapshot a replace keeps of each chapter it changes.
inline constexpr const char* kReplaceSnapshotLabel = "Before replace";

struct ReplaceOutcome
{
    std::size_t replaced = 0; // matches
    std::size_t chapters = 0;
    bool operator==(const ReplaceOutcome&) const = default;
};

// Replaces every match in `scope` in the stored texts (callers write unsaved text first): each
// chapter that changes keeps its current text as a snapshot labelled kReplaceSnapshotLabel, then
// gets its new text, all in one transaction, so that a failure changes nothing. A replacement
// takes the format of the first character it replaces (document::replaceInChapter).
[[nodiscard]] Result<ReplaceOutcome> replaceInChapters(store::Store& store,
                                                       const document::TextMatcher& matcher,
                                                       const QString& replacement,
                                                       const SearchScope& scope);

} // namespace fenn::workspace
