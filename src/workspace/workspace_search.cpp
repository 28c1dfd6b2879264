#include "workspace/workspace_search.h"

#include "document/chapter_document_json.h"
#include "store/chapter_content.h"
#include "store/chapter_history.h"
#include "workspace/plan_search.h"

namespace fenn::workspace {
namespace {

ChapterPlace placeOf(store::WorkspaceChapterRecord& record)
{
    return {std::move(record.seriesSlug),  std::move(record.bookSlug),
            std::move(record.chapterSlug), std::move(record.seriesName),
            std::move(record.bookName),    std::move(record.chapterName)};
}

} // namespace

std::size_t SearchResults::matchCount() const
{
    std::size_t count = 0;
    for (const ChapterMatches& chapter : chapters)
        count += chapter.matches.size();
    return count;
}

std::size_t SearchResults::planMatchCount() const
{
    std::size_t count = 0;
    for (const PlanMatches& plan : plans)
        count += plan.matches.size();
    return count;
}

Result<SearchResults> searchChapters(store::Store& store, const document::TextMatcher& matcher,
                                     const SearchScope& scope, const UnsavedTexts& unsaved)
{
    SearchResults results;
    auto read = store::forEachChapter(
        store, scope.seriesSlug, scope.bookSlug,
        [&](store::WorkspaceChapterRecord& record) -> VoidResult {
            ChapterPlace place = placeOf(record);
            const auto newer = unsaved.find(place.key());
            const auto chapter = document::parseChapterDocument(
                newer == unsaved.end() ? record.content : newer->second);
            if (!chapter) {
                results.unreadable.push_back({std::move(place), chapter.error().message});
                return {};
            }
            ChapterMatches found{std::move(place), {}};
            for (std::size_t paragraph = 0; paragraph < chapter->blocks.size(); ++paragraph) {
                const QString text = document::visibleText(chapter->blocks[paragraph]);
                for (const document::TextRange& range : matcher.matchesIn(text))
                    found.matches.push_back(
                        {paragraph, range, document::matchContext(text, range)});
            }
            if (!found.matches.empty())
                results.chapters.push_back(std::move(found));
            return {};
        },
        [&](const store::WorkspaceChapterRecord& record, const std::string& reason) -> VoidResult {
            store::WorkspaceChapterRecord place = record;
            results.unreadable.push_back({placeOf(place), reason});
            return {};
        });
    if (!read)
        return fail(std::move(read.error()));
    if (auto plans =
            searchPlans(store, matcher, scope, unsaved, results.plans, results.unreadablePlans);
        !plans)
        return fail(std::move(plans.error()));
    return results;
}

Result<ReplaceOutcome> replaceInChapters(store::Store& store, const document::TextMatcher& matcher,
                                         const QString& replacement, const SearchScope& scope)
{
    ReplaceOutcome outcome;
    std::vector<store::ChapterTextChange> changes;
    auto read = store::forEachChapter(
        store, scope.seriesSlug, scope.bookSlug,
        [&](store::WorkspaceChapterRecord& record) -> VoidResult {
            // A text that cannot be read is never written over.
            auto chapter = document::parseChapterDocument(record.content);
            if (!chapter)
                return {};
            const std::size_t replaced = document::replaceInChapter(*chapter, matcher, replacement);
            if (replaced == 0)
                return {};
            outcome.replaced += replaced;
            ++outcome.chapters;
            changes.push_back({std::move(record.seriesSlug), std::move(record.bookSlug),
                               std::move(record.chapterSlug),
                               document::serializeChapterDocument(*chapter)});
            return {};
        },
        // Nor is one whose row the file cannot give.
        [](const store::WorkspaceChapterRecord&, const std::string&) -> VoidResult { return {}; });
    if (!read)
        return fail(std::move(read.error()));
    if (auto changed = store::changeChapterTexts(store, changes, kReplaceSnapshotLabel); !changed)
        return fail(std::move(changed.error()));
    return outcome;
}

} // namespace fenn::workspace
