/*
 * Carries out the Trash commands: moving an item there, listing, restoring and emptying. The three
 * that change something first open the workspace at the given path and stop at the first step that
 * fails, while the listing works on a store that is already open. Names and counts for the closing
 * message are gathered around the change in a fixed order, since some can only be read before it
 * and others only after it. Small helpers shared by the commands word the counts, the former place
 * and the slug.
 */
#include "cli/cli_trash.h"

#include "cli/cli_workspace.h"
#include "workspace/trash_contents.h"

#include <algorithm>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace fenn::cli {

namespace {

using Json = nlohmann::ordered_json;

// Only exactly 1 takes the singular: 0 gives "0 words", 1 gives "1 word".
std::string counted(std::int64_t count, const char* one, const char* many)
{
    return fmt::format("{} {}", count, count == 1 ? one : many);
}

// Where an entry was: "Series 1 › Book 1" for a chapter, "Series 1" for a book, nothing for a
// series (it was in the workspace).
std::string whereItWas(const store::TrashEntry& entry)
{
    switch (entry.item.kind) {
    case store::ItemKind::Series:
        return {};
    case store::ItemKind::Book:
        return entry.seriesName;
    case store::ItemKind::Chapter:
        return fmt::format("{} \u203A {}", entry.seriesName, entry.bookName);
    }
    // The switch has no default, so a compiler that warns about unhandled enumerators can point
    // here when a new kind is added; this return covers a value outside the three.
    return {};
}

// Builds one line such as: 3  chapter "Chapter 1" in Series 1 › Book 1: 149 words, deleted, then
// the time. A chapter leaves out the chapter count, which would say nothing about it, and a series
// leaves out the "in" part.
std::string listingLine(const workspace::TrashItem& item)
{
    const std::string where = whereItWas(item.entry);
    return fmt::format("{}  {} \"{}\"{}: {}{}, deleted {}\n", item.entry.id,
                       store::kindWord(item.entry.item.kind), item.entry.name,
                       where.empty() ? std::string() : " in " + where,
                       item.entry.item.kind == store::ItemKind::Chapter
                           ? std::string()
                           : counted(item.chapters, "chapter", "chapters") + ", ",
                       counted(item.words, "word", "words"), item.entry.deletedAt);
}

// Picks the slug of the item itself from an address that also holds the slugs of its parents: for
// a chapter the chapter's, not the book's.
std::string slugOf(const store::ItemAddress& item)
{
    switch (item.kind) {
    case store::ItemKind::Series:
        return item.series;
    case store::ItemKind::Book:
        return item.book;
    case store::ItemKind::Chapter:
        return item.chapter;
    }
    return {};
}

} // namespace

Result<std::string> moveItemToTrash(store::Store& store, const std::string& path,
                                    const store::ItemAddress& item)
{
    auto tree = openWorkspaceForChange(store, path);
    if (!tree)
        return fail(std::move(tree.error()));
    // Checked against the tree just opened, so a mistyped slug fails with the list of existing
    // ones before anything is changed.
    if (auto present = requireItem(*tree, item); !present)
        return fail(std::move(present.error()));
    // Summed up before the move, while the item can still be found at its address in the
    // workspace.
    auto summary = workspace::summarizeItem(store, item);
    if (!summary)
        return fail(std::move(summary.error()));
    auto moved = store::moveToTrash(store, item);
    if (!moved)
        return fail(std::move(moved.error()));
    auto entries = store::listTrash(store);
    if (!entries)
        return fail(std::move(entries.error()));
    const auto entry = std::ranges::find(*entries, moved->trashId, &store::TrashEntry::id);
    // The display name is taken from the new Trash entry. If no entry has the returned id, or no
    // id was returned, the slug stands in for the name; a missing id is printed as 0.
    const std::string name = entry == entries->end() ? slugOf(item) : entry->name;
    const std::string held =
        item.kind == store::ItemKind::Chapter
            ? counted(summary->held.words, "word", "words") + ", " +
                  counted(summary->snapshots, "saved version", "saved versions")
            : counted(summary->held.chapters, "chapter", "chapters") + ", " +
                  counted(summary->held.words, "word", "words");
    return fmt::format("Moved {} \"{}\" to the Trash (id {}): {}.\n", store::kindWord(item.kind),
                       name, moved->trashId.value_or(0), held);
}

Result<std::string> trashListing(store::Store& store, bool json)
{
    auto items = workspace::listTrashItems(store);
    if (!items)
        return fail(std::move(items.error()));
    if (!json) {
        // Only the text form has a sentence for an empty Trash; the JSON form gives an empty
        // array, so scripts can always parse the result.
        if (items->empty())
            return std::string("The Trash is empty.\n");
        std::string lines;
        for (const workspace::TrashItem& item : *items)
            lines += listingLine(item);
        return lines;
    }
    Json listed = Json::array();
    // The parent slugs are filled only where they are parents: a series has both empty, a book has
    // `seriesSlug` only, and a chapter has both. The item's own slug is in `slug` for each kind.
    for (const workspace::TrashItem& item : *items)
        listed.push_back(
            {{"id", item.entry.id},
             {"kind", store::kindWord(item.entry.item.kind)},
             {"name", item.entry.name},
             {"slug", slugOf(item.entry.item)},
             {"where", whereItWas(item.entry)},
             {"seriesSlug", item.entry.item.kind == store::ItemKind::Series
                                ? std::string()
                                : item.entry.item.series},
             {"bookSlug", item.entry.item.kind == store::ItemKind::Chapter ? item.entry.item.book
                                                                           : std::string()},
             {"chapters", item.chapters},
             {"words", item.words},
             {"deletedAt", item.entry.deletedAt}});
    // The replace handler puts U+FFFD in place of bytes that are not valid UTF-8; the default
    // handler would throw, and one bad name would then cost the whole listing.
    return listed.dump(2, ' ', false, Json::error_handler_t::replace) + '\n';
}

Result<std::string> restoreItem(store::Store& store, const std::string& path, std::int64_t id,
                                const std::optional<store::RestoreInto>& into)
{
    if (auto opened = openWorkspaceForChange(store, path); !opened)
        return fail(std::move(opened.error()));
    // Listed before restoring, because the kind is needed for the check below and the name for the
    // closing message.
    auto entries = store::listTrash(store);
    if (!entries)
        return fail(std::move(entries.error()));
    const auto entry = std::ranges::find(*entries, id, &store::TrashEntry::id);
    // Concerns only a chapter with a new place given but no book in it. Without `into` the check
    // is skipped.
    if (entry != entries->end() && into && entry->item.kind == store::ItemKind::Chapter &&
        into->book.empty())
        return fail("a chapter is restored elsewhere into a book: give --series and --book");
    auto restored = store::restoreFromTrash(store, id, into);
    if (!restored)
        return fail(std::move(restored.error()));
    // The path comes from the result of the restore, so it shows where the item is now, which may
    // differ from where it was deleted.
    return fmt::format("Restored {} \"{}\" to {}.\n", store::kindWord(restored->item.kind),
                       entry->name, store::itemPath(restored->item));
}

Result<std::string> emptyTrashNow(store::Store& store, const std::string& path)
{
    if (auto opened = openWorkspaceForChange(store, path); !opened)
        return fail(std::move(opened.error()));
    auto items = store::trashCount(store);
    if (!items)
        return fail(std::move(items.error()));
    // Returns before any deletion, with the same sentence the text listing prints.
    if (*items == 0)
        return std::string("The Trash is empty.\n");
    // The chapters and words have to be added up before emptying, as afterwards there is nothing
    // left to count; a failure here leaves the Trash as it was.
    auto lost = workspace::lossOfDeleting(store, std::nullopt);
    if (!lost)
        return fail(std::move(lost.error()));
    if (auto emptied = store::emptyTrash(store); !emptied)
        return fail(std::move(emptied.error()));
    return fmt::format("Deleted for good: {}, {}, {}.\n", counted(*items, "item", "items"),
                       counted(lost->chapters, "chapter", "chapters"),
                       counted(lost->words, "word", "words"));
}

} // namespace fenn::cli
