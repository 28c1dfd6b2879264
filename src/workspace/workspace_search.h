#pragma once

#include "document/chapter_search.h"
#include "document/text_matcher.h"
#include "host/result.h"
#include "store/notes.h"
#include "store/store_access.h"

#include <QString>
#include <cstddef>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace fenn::host {
class JobProgress;
}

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

// Find in the workspace also looks in the plans (plan_search.h): the synopses and notes of
// series, books and chapters, and the bibles' entries (name, aliases, description, notes). Their
// matches are kept apart from the chapters', never replaced, and opened where they are written.
struct PlanPlace
{
    // Which text of the owner: a synopsis's paragraphs are its lines, a notes page's its blocks;
    // a name, the aliases (joined by ", ") and a description are one paragraph each.
    enum class Part { Synopsis, Notes, Name, Aliases, Description };
    Part part = Part::Notes;
    store::NoteOwner owner; // the series, book or chapter; or the entry (kind Entry, its id)
    std::string title;      // "Series › Book › Chapter", or the entry's name
    std::string kind;       // an entry's kind; empty for the items of the tree
    bool operator==(const PlanPlace&) const = default;
};

struct PlanMatches
{
    PlanPlace place;
    std::vector<FoundMatch> matches;
};

// A notes page whose text cannot be read: searched nowhere.
struct UnreadablePlan
{
    PlanPlace place;
    std::string reason;
};

// A chapter's matches: how many there are, and those listed with their context (all of them, or
// the first as far as the search lists any, see scanChapters).
struct ChapterMatches
{
    ChapterPlace place;
    std::vector<FoundMatch> matches; // listed
    std::size_t count = 0;           // every match in the chapter, listed or not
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
    // Matches in the synopses, notes and bibles (plan_search.h), listed apart from the chapters'.
    std::vector<PlanMatches> plans;
    std::vector<UnreadablePlan> unreadablePlans;
    // The matches in the chapters, every one found, listed or not: what a replace changes.
    std::size_t matchCount() const;
    std::size_t planMatchCount() const;
};

// Chapter texts newer than the store's, by chapter key, as they would be stored (the editor's
// unsaved text).
using UnsavedTexts = std::map<std::string, std::string>;

// Every match of a search listed with its context (scanChapters).
inline constexpr std::size_t kListEveryMatch = std::numeric_limits<std::size_t>::max();
// The matches the window's search keeps with their context: what the search panel lists.
inline constexpr std::size_t kListedMatches = 2000;

// Searches every chapter in `scope` in tree order, one chapter at a time (store::forEachChapter),
// each through the one reader of the chapter format. A chapter with a text in `unsaved` is
// searched in that text instead of the stored one, so that what is found is what the writer sees.
// Each chapter with a match goes to `onChapter` with its count and, of the first `listed` matches
// of the whole search, those it holds, each with its paragraph, range and line of context; each
// chapter that cannot be read goes to `onUnreadable`. Nothing is kept from one chapter to the
// next, so the memory a search takes is bounded by its largest chapter. Fails with the store's
// error, with the matcher's when the regular-expression engine gives up on a paragraph (nothing
// is found then: no partial answer passes for a whole one), with the first failure of
// `onChapter`, or with host::cancelledError() when `progress` asks it to stop.
[[nodiscard]] VoidResult scanChapters(store::Store& store, const document::TextMatcher& matcher,
                                      const SearchScope& scope, const UnsavedTexts& unsaved,
                                      std::size_t listed,
                                      const std::function<VoidResult(ChapterMatches&)>& onChapter,
                                      const std::function<void(UnreadableChapter&)>& onUnreadable,
                                      host::JobProgress* progress = nullptr);

// The search the window shows: every chapter with a match in tree order, with its whole count
// and the first `listed` matches of all with their context (scanChapters), and then, unless the
// chapters' scan failed or was stopped, the plans in `scope` (searchPlans), a notes page with a
// text in `unsaved` searched in that text.
[[nodiscard]] Result<SearchResults>
searchChapters(store::Store& store, const document::TextMatcher& matcher, const SearchScope& scope,
               const UnsavedTexts& unsaved = {}, host::JobProgress* progress = nullptr,
               std::size_t listed = kListedMatches);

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
// gets its new text, all in one transaction, so that a failure changes nothing. The chapters are
// changed one at a time, so the memory a replace takes is bounded by its largest chapter. A
// replacement takes the format of the first character it replaces (document::replaceInChapter).
// Fails, changing nothing, with the store's error, with the matcher's when the engine gives up,
// or with host::cancelledError() when `progress` asks it to stop.
[[nodiscard]] Result<ReplaceOutcome> replaceInChapters(store::Store& store,
                                                       const document::TextMatcher& matcher,
                                                       const QString& replacement,
                                                       const SearchScope& scope,
                                                       host::JobProgress* progress = nullptr);

} // namespace fenn::workspace
