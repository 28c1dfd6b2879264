/*
 * Searches the planning texts of a scope: synopses and notes of the items in the tree, then names,
 * aliases, descriptions and notes of bible entries. Each text is cut into paragraphs and run
 * through the matcher, and a place is appended to `found` only if something matched there. Notes
 * pages take an extra step, since they are stored as documents: the newer unsaved text is chosen
 * if there is one, then parsed. A page that does not parse goes to `unreadable` and the search
 * continues, while an error of the store or the matcher ends it.
 */
#include "workspace/plan_search.h"

#include "document/chapter_document_json.h"
#include "store/bible.h"
#include "store/plans.h"

#include <QStringList>

namespace fenn::workspace {

namespace {

using Part = PlanPlace::Part;

// Fails with the matcher's error when the regular-expression engine gives up on a paragraph.
Result<std::vector<FoundMatch>> matchesIn(const document::TextMatcher& matcher,
                                          const QStringList& paragraphs)
{
    std::vector<FoundMatch> found;
    // Paragraphs are matched one at a time, so no match spans two of them, and each range counts
    // from the start of its own paragraph.
    for (qsizetype paragraph = 0; paragraph < paragraphs.size(); ++paragraph) {
        const QString& text = paragraphs[paragraph];
        const auto ranges = matcher.matchesIn(text);
        if (!ranges)
            return fail(ranges.error());
        for (const document::TextRange& range : *ranges)
            found.push_back({std::size_t(paragraph), range, document::matchContext(text, range)});
    }
    return found;
}

VoidResult searchText(const document::TextMatcher& matcher, const PlanPlace& place,
                      const QStringList& paragraphs, std::vector<PlanMatches>& found)
{
    auto matches = matchesIn(matcher, paragraphs);
    if (!matches)
        return fail(std::move(matches.error()));
    // Texts without a match add nothing, so an entry in `found` has at least one match.
    if (!matches->empty())
        found.push_back({place, std::move(*matches)});
    return {};
}

std::string titleOf(const store::PlanText& text)
{
    // Builds the path down to the item: a chapter "One" of the book "Dawn" in "Saga" gives "Saga ›
    // Dawn › One", the book gives "Saga › Dawn", the series its name alone.
    std::string title = text.seriesName;
    if (text.item.kind != store::ItemKind::Series)
        title += " \u203A " + text.bookName;
    if (text.item.kind == store::ItemKind::Chapter)
        title += " \u203A " + text.chapterName;
    return title;
}

// Searches a notes page: its stored text, or the newer unsaved one.
VoidResult searchNotes(const document::TextMatcher& matcher, const PlanPlace& place,
                       const std::string& stored, const UnsavedTexts& unsaved,
                       std::vector<PlanMatches>& found, std::vector<UnreadablePlan>& unreadable)
{
    const auto newer = unsaved.find(store::noteKey(place.owner));
    const std::string& text = newer == unsaved.end() ? stored : newer->second;
    // The text "null" stands for a page without notes and is passed over before the parser sees
    // it. This holds for an unsaved text as well.
    if (text == "null")
        return {};
    const auto notes = document::parseChapterDocument(text);
    if (!notes) {
        // Reported and then treated as success, so one damaged page does not stop the search of
        // the others.
        unreadable.push_back({place, notes.error().message});
        return {};
    }
    // One paragraph for each block, empty ones included, so a match's paragraph number is also the
    // index of its block.
    QStringList paragraphs;
    for (const document::Block& block : notes->blocks)
        paragraphs << document::visibleText(block);
    return searchText(matcher, place, paragraphs, found);
}

} // namespace

VoidResult searchPlans(store::Store& store, const document::TextMatcher& matcher,
                       const SearchScope& scope, const UnsavedTexts& unsaved,
                       std::vector<PlanMatches>& found, std::vector<UnreadablePlan>& unreadable)
{
    auto items = store::forEachPlanText(
        store, scope.seriesSlug, scope.bookSlug, [&](store::PlanText& text) -> VoidResult {
            // One place serves both searches of the item, with only its part changed in between.
            // The id 0 is filled in because these items are not bible entries.
            PlanPlace place{Part::Synopsis, {text.item, 0}, titleOf(text), {}};
            // Splitting keeps empty lines: "a\n\nb" gives three paragraphs, and a match in "b" is
            // in paragraph 2, counted from 0.
            if (!text.synopsis.empty())
                if (auto searched = searchText(
                        matcher, place, QString::fromStdString(text.synopsis).split('\n'), found);
                    !searched)
                    return searched;
            place.part = Part::Notes;
            return searchNotes(matcher, place, text.notes, unsaved, found, unreadable);
        });
    // What was found before the failure stays in `found`; the caller's list is not rolled back.
    if (!items)
        return items;
    // A book has no bible of its own.
    if (!scope.bookSlug.empty())
        return {};
    auto entries = store::loadBibleEntries(store);
    if (!entries)
        return fail(std::move(entries.error()));
    auto notes = store::loadBibleEntryNotes(store);
    if (!notes)
        return fail(std::move(notes.error()));
    for (const store::BibleEntry& entry : *entries) {
        // With a series in scope only entries carrying its slug pass; with none, every entry does.
        if (!scope.seriesSlug.empty() && entry.seriesSlug != scope.seriesSlug)
            continue;
        PlanPlace place{Part::Name,
                        {{store::ItemKind::Entry, entry.seriesSlug, {}, {}}, entry.id},
                        entry.name,
                        entry.kind};
        if (auto searched = searchText(matcher, place, {QString::fromStdString(entry.name)}, found);
            !searched)
            return searched;
        // The aliases are searched as one paragraph: "Bo" and "Al" become "Bo, Al", and a match on
        // "Al" starts at 4 in that joined text.
        if (!entry.aliases.empty()) {
            QStringList aliases;
            for (const std::string& alias : entry.aliases)
                aliases << QString::fromStdString(alias);
            place.part = Part::Aliases;
            if (auto searched =
                    searchText(matcher, place, {aliases.join(QStringLiteral(", "))}, found);
                !searched)
                return searched;
        }
        // Unlike a synopsis, the description is not split at line breaks; it is paragraph 0 as a
        // whole.
        if (!entry.description.empty()) {
            place.part = Part::Description;
            if (auto searched =
                    searchText(matcher, place, {QString::fromStdString(entry.description)}, found);
                !searched)
                return searched;
        }
        place.part = Part::Notes;
        // An entry without stored notes is still passed on, as "null", because `unsaved` may hold
        // a first text for it.
        const auto stored = notes->find(entry.id);
        if (auto searched = searchNotes(
                matcher, place, stored == notes->end() ? std::string("null") : stored->second,
                unsaved, found, unreadable);
            !searched)
            return searched;
    }
    return {};
}

} // namespace fenn::workspace
