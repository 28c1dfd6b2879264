#pragma once

#include "store_access.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace fenn::store {

// The bibles: each series has one, and so has the workspace as a whole, holding entries of a
// kind (a name from the kinds list, plan_lists.h: "Character", "Place", ...), each with a name,
// aliases, a one-line description and a notes page (notes.h). A series' bible goes to the Trash
// with the series; an entry deleted on its own goes to the Trash alone (trash.h). Names are the
// writer's and may be any text; two entries may share one.

struct BibleEntry
{
    std::int64_t id = 0;
    std::string seriesSlug; // the series whose bible holds it; empty for the workspace's
    std::string kind;
    std::string name;
    std::vector<std::string> aliases;
    std::string description;
    bool operator==(const BibleEntry&) const = default;
};

// Every entry of the workspace's bible and of the bibles of the series in the tree, the
// workspace's first, then by series position, each bible by name (letter case aside) and id.
// Bytes that are not UTF-8 read as U+FFFD; aliases whose stored text cannot be read read as none
// and the log says so.
[[nodiscard]] Result<std::vector<BibleEntry>> loadBibleEntries(Store& store);

// The notes of every entry loadBibleEntries lists that has notes, as stored text, by entry id;
// bytes that are not UTF-8 read as U+FFFD (for searching and exporting, never writing back).
[[nodiscard]] Result<std::unordered_map<std::int64_t, std::string>>
loadBibleEntryNotes(Store& store);

// One entry, in a bible of the tree; NotFound otherwise.
[[nodiscard]] Result<BibleEntry> loadBibleEntry(Store& store, std::int64_t id);

// The entry as stored: kind, name and description trimmed and on one line (line breaks become
// spaces), aliases trimmed with the empty ones, repeats and those equal to the name left out.
// Fails with InvalidInput when the name or the kind is empty.
[[nodiscard]] Result<BibleEntry> normalizedEntry(BibleEntry entry);

// Adds `entry` (its id is not read) to the bible of `entry.seriesSlug`, normalized; returns its
// id. A series that is not in the tree fails as the lookups do.
[[nodiscard]] Result<std::int64_t> addBibleEntry(Store& store, const BibleEntry& entry);

// Replaces the kind, name, aliases and description of the entry `entry.id`, normalized; it stays
// in its bible. An id that names no entry in a bible of the tree fails with NotFound.
[[nodiscard]] VoidResult updateBibleEntry(Store& store, const BibleEntry& entry);

} // namespace fenn::store
