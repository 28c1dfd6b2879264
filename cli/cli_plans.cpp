/*
 * Lists and changes the planning data of a workspace: outlines with status, label, synopsis and
 * word targets, and the bible's entries with the chapters that name them. The two listings take a
 * tree that is already loaded and return finished text or JSON, and print nothing themselves. The
 * two changing functions take a path, open the workspace for change and check that the item exists
 * before they write. Their return value is a message saying what was done, composed only after the
 * write succeeded. Small helpers shape each piece, with one variant for text and one for JSON.
 */
#include "cli/cli_plans.h"

#include "cli/cli_workspace.h"
#include "store/plan_lists.h"
#include "store/store_transaction.h"
#include "workspace/bible_mentions.h"
#include "workspace/outline.h"

#include <algorithm>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace fenn::cli {

namespace {

using Json = nlohmann::ordered_json;

std::string dumped(const Json& json)
{
    // Invalid UTF-8 is replaced, as nlohmann would otherwise throw. The line break ends the output
    // as a text listing ends.
    return json.dump(2, ' ', false, Json::error_handler_t::replace) + '\n';
}

// "3 words", "3 of 10 words".
std::string wordsText(std::int64_t words, std::int64_t target)
{
    // A target of 0 means none is set, and then only the count is shown. With one, 1 word of 10
    // reads "1 of 10 words"; without, "1 word".
    if (target > 0)
        return fmt::format("{} of {} words", words, target);
    return fmt::format("{} {}", words, words == 1 ? "word" : "words");
}

// " · Revised · Mara", the fields that are set.
std::string planFields(const store::ItemPlan& plan)
{
    std::string fields;
    // Looping over pointers avoids copying the strings. Each field brings its own leading
    // separator, so the result can follow a name directly and is empty when neither is set.
    for (const std::string* field : {&plan.status, &plan.label})
        if (!field->empty())
            fields += " \u00B7 " + *field;
    return fields;
}

// The synopsis's lines, each indented.
std::string synopsisLines(const std::string& synopsis, const char* indent)
{
    std::string lines;
    std::size_t start = 0;
    // The condition allows start to equal the size, so a synopsis ending in a line break gives a
    // last, empty line: "a\n" yields two lines. An empty synopsis yields none.
    while (!synopsis.empty() && start <= synopsis.size()) {
        const std::size_t end = synopsis.find('\n', start);
        // On the last line end is npos. The length is then larger than what remains, and substr
        // stops at the end of the text.
        lines += indent + synopsis.substr(start, end - start) + '\n';
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

Json planJson(const store::ItemPlan& plan)
{
    return {{"status", plan.status}, {"label", plan.label}, {"synopsis", plan.synopsis}};
}

std::string outlineText(const workspace::Outline& outline)
{
    std::string text;
    for (const workspace::OutlineBook& book : outline.books) {
        text += fmt::format("{} \u203A {}{} \u00B7 {}\n", outline.seriesName, book.name,
                            planFields(book.plan), wordsText(book.words(), book.totalTarget()));
        text += synopsisLines(book.plan.synopsis, "  ");
        // Chapter numbers are positions within the book and start again at 1 for each one.
        std::size_t number = 0;
        for (const workspace::OutlineChapter& chapter : book.chapters) {
            text += fmt::format("  {}. {}{} \u00B7 {}\n", ++number, chapter.name,
                                planFields(chapter.plan), wordsText(chapter.words, chapter.target));
            // Five spaces put the synopsis under the chapter's name when its number has one digit,
            // as in "  1. Name".
            text += synopsisLines(chapter.plan.synopsis, "     ");
        }
    }
    return text;
}

Json outlineJson(const workspace::Outline& outline)
{
    Json books = Json::array();
    for (const workspace::OutlineBook& book : outline.books) {
        Json chapters = Json::array();
        for (const workspace::OutlineChapter& chapter : book.chapters) {
            Json row{{"name", chapter.name}, {"slug", chapter.slug}};
            // ordered_json keeps insertion order, so the order of these steps is the order of keys
            // in the output: name, slug, plan fields, words, target.
            row.update(planJson(chapter.plan));
            row["words"] = chapter.words;
            row["target"] = chapter.target;
            chapters.push_back(std::move(row));
        }
        // Built after the chapters so that their array can be moved in as the last key, below the
        // book's own totals.
        Json row{{"name", book.name}, {"slug", book.slug}};
        row.update(planJson(book.plan));
        row["words"] = book.words();
        row["target"] = book.totalTarget();
        row["chapters"] = std::move(chapters);
        books.push_back(std::move(row));
    }
    return {{"name", outline.seriesName},
            {"slug", outline.scope.seriesSlug},
            {"words", outline.words()},
            {"target", outline.target()},
            {"books", std::move(books)}};
}

std::string counted(std::size_t count, const char* one, const char* many)
{
    return fmt::format("{} {}", count, count == 1 ? one : many);
}

std::string chapterName(const workspace::ChapterPlace& place)
{
    return fmt::format("{} \u203A {} \u203A {}", place.seriesName, place.bookName,
                       place.chapterName);
}

std::string bibleName(const store::WorkspaceTree& tree, const std::string& seriesSlug)
{
    if (seriesSlug.empty())
        return "the workspace's bible";
    // A series that is not in the tree is shown by its slug, so the listing still says which bible
    // it means.
    const auto series = std::ranges::find(tree.series, seriesSlug, &store::SeriesNode::slug);
    return fmt::format("the bible of {}", series == tree.series.end() ? seriesSlug : series->name);
}

} // namespace

Result<std::string> outlineListing(store::Store& store, const store::WorkspaceTree& tree,
                                   const std::string& seriesSlug, const std::string& bookSlug,
                                   bool json)
{
    // The request becomes a list of scopes first, so one loop below serves a book, a series and
    // the whole workspace. Empty slugs mean not given, and an outline of the whole workspace has
    // one scope per series with no book.
    std::vector<workspace::OutlineScope> scopes;
    if (!seriesSlug.empty()) {
        if (!bookSlug.empty()) {
            if (auto present = requireBook(tree, seriesSlug, bookSlug); !present)
                return fail(std::move(present.error()));
        } else if (auto present = requireItem(tree, {store::ItemKind::Series, seriesSlug, {}, {}});
                   !present) {
            return fail(std::move(present.error()));
        }
        scopes.push_back({seriesSlug, bookSlug});
    } else {
        for (const store::SeriesNode& series : tree.series)
            scopes.push_back({series.slug, {}});
    }
    std::string text;
    Json series = Json::array();
    for (const workspace::OutlineScope& scope : scopes) {
        // The first outline that cannot be read ends the listing with its error, and what was
        // gathered so far is dropped.
        auto outline = workspace::readOutline(store, tree, scope);
        if (!outline)
            return fail(std::move(outline.error()));
        if (json)
            series.push_back(outlineJson(*outline));
        else
            text += outlineText(*outline);
    }
    // The JSON has the same shape whatever was asked for: an object with a "series" array, holding
    // one element for a single series or book and none for a workspace without series.
    return json ? dumped(Json{{"series", std::move(series)}}) : text;
}

Result<std::string> setItemPlan(store::Store& store, const std::string& path,
                                const store::ItemAddress& item, const store::PlanChange& change)
{
    // The order matters: the tree comes from the opened workspace, the item is checked against
    // that tree, and only then is the plan written.
    auto tree = openWorkspaceForChange(store, path);
    if (!tree)
        return fail(std::move(tree.error()));
    if (auto present = requireItem(*tree, item); !present)
        return fail(std::move(present.error()));
    auto lists = store::applyPlanChange(store, item, change);
    if (!lists)
        return fail(std::move(lists.error()));
    std::string said;
    // Names as the plan keeps them: trimmed.
    const auto say = [&](const char* what, const std::optional<std::string>& value) {
        // An unset optional means the field was not part of the change and is not mentioned. A
        // value that is blank once trimmed is reported as cleared.
        if (!value)
            return;
        const auto first = value->find_first_not_of(" \t\r\n");
        // Trimmed by positions: in "  Revised " the first kept character is at 2 and the last at
        // 8, so 8 - 2 + 1 = 7 characters are shown.
        said +=
            first == std::string::npos
                ? fmt::format("Cleared the {}.\n", what)
                : fmt::format("Set the {} to \"{}\".\n", what,
                              value->substr(first, value->find_last_not_of(" \t\r\n") - first + 1));
    };
    say("status", change.status);
    say("label", change.label);
    if (change.synopsis) {
        // Lines are line breaks plus one, so "a\nb" counts 2. An empty synopsis would count 1,
        // which is why the message tests for empty first.
        const auto lines = std::ranges::count(*change.synopsis, '\n') + 1;
        said += change.synopsis->empty() ? std::string("Cleared the synopsis.\n")
                                         : fmt::format("Set the synopsis ({} {}).\n", lines,
                                                       lines == 1 ? "line" : "lines");
    }
    // A target of 0 is reported as a removal, matching the outline, which shows a target only
    // above 0.
    if (change.target)
        said += *change.target > 0 ? fmt::format("Set the target to {} words.\n", *change.target)
                                   : std::string("Removed the target.\n");
    // The colour is looked up in the lists that applyPlanChange returned, so the message shows
    // what the lists hold after the change. A label not found there adds no line.
    if (change.label && !change.label->empty())
        if (const store::PlanLabel* label = lists->label(*change.label))
            said += fmt::format("The label \"{}\" is {}.\n", label->name, label->colour);
    return said;
}

Result<std::string> bibleListing(store::Store& store, const store::WorkspaceTree& tree,
                                 const std::optional<std::string>& seriesSlug, bool json)
{
    if (seriesSlug)
        if (auto present = requireItem(tree, {store::ItemKind::Series, *seriesSlug, {}, {}});
            !present)
            return fail(std::move(present.error()));
    auto entries = store::loadBibleEntries(store);
    if (!entries)
        return fail(std::move(entries.error()));
    // Without a series every entry stays. With one, the workspace's own entries go too, since
    // their slug is empty.
    std::erase_if(*entries, [&](const store::BibleEntry& entry) {
        return seriesSlug && entry.seriesSlug != *seriesSlug;
    });
    // The index is built from the filtered list. That keeps appearances[i] in step with
    // (*entries)[i] below, so entries must not be removed or reordered after this point.
    workspace::MentionIndex index;
    index.setEntries(*entries);
    // There are two kinds of trouble here: a failed count ends the listing, while single chapters
    // that could not be read come back as a list and are named at the end of the text.
    auto unreadable = index.countAll(store);
    if (!unreadable)
        return fail(std::move(unreadable.error()));
    const auto appearances = index.allAppearances(tree);
    if (json) {
        Json listed = Json::array();
        for (std::size_t i = 0; i < entries->size(); ++i) {
            const store::BibleEntry& entry = (*entries)[i];
            Json chapters = Json::array();
            for (const workspace::ChapterMentions& chapter : appearances[i].chapters)
                chapters.push_back({{"series", chapter.place.seriesName},
                                    {"book", chapter.place.bookName},
                                    {"chapter", chapter.place.chapterName},
                                    {"seriesSlug", chapter.place.seriesSlug},
                                    {"bookSlug", chapter.place.bookSlug},
                                    {"chapterSlug", chapter.place.chapterSlug},
                                    {"count", chapter.count}});
            listed.push_back({{"id", entry.id},
                              {"seriesSlug", entry.seriesSlug},
                              {"kind", entry.kind},
                              {"name", entry.name},
                              {"aliases", entry.aliases},
                              {"description", entry.description},
                              {"mentions", appearances[i].total},
                              {"chapters", std::move(chapters)},
                              {"moreChapters", appearances[i].moreChapters}});
        }
        return dumped(listed);
    }
    std::string text;
    // Unset at first, which differs from an empty slug, so the workspace's bible gets its heading
    // even when it comes first. A heading is printed whenever the slug changes, so each bible gets
    // just one only if its entries stand together.
    std::optional<std::string> bible;
    for (std::size_t i = 0; i < entries->size(); ++i) {
        const store::BibleEntry& entry = (*entries)[i];
        if (bible != entry.seriesSlug) {
            bible = entry.seriesSlug;
            std::string heading = bibleName(tree, entry.seriesSlug);
            // bibleName starts in lower case to fit inside a sentence; as a heading it needs a
            // capital. The cast is there because toupper is undefined for negative char values.
            heading[0] = char(std::toupper(static_cast<unsigned char>(heading[0])));
            text += heading + '\n';
        }
        std::string aliases;
        // Builds " (also A, B" and leaves the closing bracket to the format call, which adds it
        // only when there was an alias.
        for (const std::string& alias : entry.aliases)
            aliases += (aliases.empty() ? " (also " : ", ") + alias;
        text += fmt::format("  {}  {}: {}{}{}\n", entry.id, entry.kind, entry.name,
                            aliases.empty() ? "" : aliases + ")",
                            entry.description.empty() ? "" : " \u2014 " + entry.description);
        const workspace::Appearances& found = appearances[i];
        if (found.total == 0)
            text += "      named in no chapter\n";
        for (const workspace::ChapterMentions& chapter : found.chapters)
            text += fmt::format("      {}: {}\n", chapterName(chapter.place), chapter.count);
        // An entry may carry only some of its chapters, with moreChapters counting the rest. The
        // total covers them all, so the listed counts can add up to less than it.
        if (found.moreChapters)
            text += fmt::format("      and {} more ({} in all)\n",
                                counted(found.moreChapters, "chapter", "chapters"),
                                counted(std::size_t(found.total), "mention", "mentions"));
    }
    for (const workspace::UnreadableChapter& chapter : *unreadable)
        text += fmt::format("Not counted, cannot be read: {}\n", chapterName(chapter.place));
    return text;
}

Result<std::string> addBibleEntry(store::Store& store, const std::string& path,
                                  const store::BibleEntry& entry)
{
    auto tree = openWorkspaceForChange(store, path);
    if (!tree)
        return fail(std::move(tree.error()));
    // An empty slug means the workspace's own bible, which needs no series to exist.
    if (!entry.seriesSlug.empty())
        if (auto present = requireItem(*tree, {store::ItemKind::Series, entry.seriesSlug, {}, {}});
            !present)
            return fail(std::move(present.error()));
    // Normalized before the transaction starts, so an entry that is refused writes nothing. From
    // here on clean is used in place of entry, also in the message, which then shows the values as
    // stored.
    auto clean = store::normalizedEntry(entry);
    if (!clean)
        return fail(std::move(clean.error()));
    // A new kind and the entry that uses it are written in one transaction, so a failure to add
    // the entry does not leave an unused kind in the lists.
    auto id = store::inTransaction(store, [&]() -> Result<std::int64_t> {
        auto lists = store::loadPlanLists(store);
        if (!lists)
            return fail(std::move(lists.error()));
        // The lists are loaded inside the transaction and written only when the kind is new, which
        // leaves them untouched for a known one.
        if (!lists->hasKind(clean->kind)) {
            lists->kinds.push_back(clean->kind);
            if (auto done = store::writePlanLists(store, *lists); !done)
                return fail(std::move(done.error()));
        }
        return store::addBibleEntry(store, *clean);
    });
    if (!id)
        return fail(std::move(id.error()));
    return fmt::format("Added {} \"{}\" to {} (id {}).\n", clean->kind, clean->name,
                       bibleName(*tree, clean->seriesSlug), *id);
}

} // namespace fenn::cli
