/*
 * Finds and replaces text across the stored chapters, which store::forEachChapter hands over one
 * at a time. scanChapters is the read-only walk and reports through callbacks; searchChapters
 * gathers those reports into one SearchResults and then adds the matches in the plans.
 * replaceInChapters makes a walk of its own inside a transaction and looks at stored texts only,
 * with no unsaved ones. In both walks a chapter that cannot be read is passed over with a success
 * result, while a matcher error is returned as a failure.
 */
#include "workspace/workspace_search.h"

#include "document/chapter_document_json.h"
#include "store/chapter_content.h"
#include "store/chapter_history.h"
#include "store/store_transaction.h"
#include "workspace/plan_search.h"

namespace fenn::workspace {
namespace {

// Moves the slugs and names out of `record`, which must not be asked for them afterwards. Its
// content is left alone, so scanChapters can still parse it.
ChapterPlace placeOf(store::WorkspaceChapterRecord& record)
{
    return {std::move(record.seriesSlug),  std::move(record.bookSlug),
            std::move(record.chapterSlug), std::move(record.seriesName),
            std::move(record.bookName),    std::move(record.chapterName)};
}

} // namespace

std::size_t SearchResults::matchCount() const
{
    // Adds up the counts, not the listed matches: a chapter with 2500 matches of which 2000 are
    // listed adds 2500.
    std::size_t count = 0;
    for (const ChapterMatches& chapter : chapters)
        count += chapter.count;
    return count;
}

std::size_t SearchResults::planMatchCount() const
{
    // Plan matches carry no separate count, so the length of each list is the number.
    std::size_t count = 0;
    for (const PlanMatches& plan : plans)
        count += plan.matches.size();
    return count;
}

VoidResult scanChapters(store::Store& store, const document::TextMatcher& matcher,
                        const SearchScope& scope, const UnsavedTexts& unsaved, std::size_t listed,
                        const std::function<VoidResult(ChapterMatches&)>& onChapter,
                        const std::function<void(UnreadableChapter&)>& onUnreadable,
                        host::JobProgress* progress)
{
    // Shared by the whole walk, not reset per chapter. With `listed` 5 and two chapters of 3 and 4
    // matches, the first lists 3 and the second 2, while their counts stay 3 and 4.
    std::size_t toList = listed;
    return store::forEachChapter(
        store, scope.seriesSlug, scope.bookSlug,
        [&](store::WorkspaceChapterRecord& record) -> VoidResult {
            ChapterPlace place = placeOf(record);
            // The key is built from `place`, so this lookup has to come before `place` is moved
            // into a result below.
            const auto newer = unsaved.find(place.key());
            const auto chapter = document::parseChapterDocument(
                newer == unsaved.end() ? record.content : newer->second);
            if (!chapter) {
                UnreadableChapter unreadable{std::move(place), chapter.error().message};
                onUnreadable(unreadable);
                return {};
            }
            ChapterMatches found{std::move(place), {}, 0};
            for (std::size_t paragraph = 0; paragraph < chapter->blocks.size(); ++paragraph) {
                const QString text = document::visibleText(chapter->blocks[paragraph]);
                const auto ranges = matcher.matchesIn(text);
                if (!ranges)
                    return fail(ranges.error());
                // Counted before the listing loop, so running out of places to list never lowers
                // the count.
                found.count += ranges->size();
                for (const document::TextRange& range : *ranges) {
                    // Leaves only this paragraph's listing; the later paragraphs are still
                    // searched and counted.
                    if (toList == 0)
                        break;
                    --toList;
                    found.matches.push_back(
                        {paragraph, range, document::matchContext(text, range)});
                }
            }
            return found.count == 0 ? VoidResult() : onChapter(found);
        },
        [&](const store::WorkspaceChapterRecord& record, const std::string& reason) -> VoidResult {
            // placeOf moves from its argument and this record is const, so it works on a copy.
            store::WorkspaceChapterRecord place = record;
            UnreadableChapter unreadable{placeOf(place), reason};
            onUnreadable(unreadable);
            return {};
        },
        progress);
}

Result<SearchResults> searchChapters(store::Store& store, const document::TextMatcher& matcher,
                                     const SearchScope& scope, const UnsavedTexts& unsaved,
                                     host::JobProgress* progress, std::size_t listed)
{
    SearchResults results;
    auto scanned = scanChapters(
        store, matcher, scope, unsaved, listed,
        [&](ChapterMatches& chapter) -> VoidResult {
            results.chapters.push_back(std::move(chapter));
            return {};
        },
        [&](UnreadableChapter& chapter) { results.unreadable.push_back(std::move(chapter)); },
        progress);
    // Chapters gathered before a failure are dropped with `results`, so the caller gets the error
    // alone.
    if (!scanned)
        return fail(std::move(scanned.error()));
    // `listed` is not passed on: that limit covers chapter matches only.
    if (auto plans =
            searchPlans(store, matcher, scope, unsaved, results.plans, results.unreadablePlans);
        !plans)
        return fail(std::move(plans.error()));
    return results;
}

Result<ReplaceOutcome> replaceInChapters(store::Store& store, const document::TextMatcher& matcher,
                                         const QString& replacement, const SearchScope& scope,
                                         host::JobProgress* progress)
{
    // Filled while the transaction runs, but returned only once it has succeeded.
    ReplaceOutcome outcome;
    auto replaced = store::inTransaction(store, [&]() -> VoidResult {
        return store::forEachChapter(
            store, scope.seriesSlug, scope.bookSlug,
            [&](store::WorkspaceChapterRecord& record) -> VoidResult {
                // A text that cannot be read is never written over.
                auto chapter = document::parseChapterDocument(record.content);
                if (!chapter)
                    return {};
                const auto count = document::replaceInChapter(*chapter, matcher, replacement);
                if (!count)
                    return fail(count.error());
                // Returning here keeps a chapter without a match from being rewritten or given a
                // snapshot.
                if (*count == 0)
                    return {};
                outcome.replaced += *count;
                ++outcome.chapters;
                return store::changeChapterTextWithin(
                    store,
                    {std::move(record.seriesSlug), std::move(record.bookSlug),
                     std::move(record.chapterSlug), document::serializeChapterDocument(*chapter)},
                    kReplaceSnapshotLabel);
            },
            // Nor is one whose row the file cannot give.
            [](const store::WorkspaceChapterRecord&, const std::string&) -> VoidResult {
                // Success lets the walk go on to the next chapter; the skipped one is not counted
                // in the outcome.
                return {};
            },
            progress);
    });
    if (!replaced)
        return fail(std::move(replaced.error()));
    return outcome;
}

} // namespace fenn::workspace
