/*
 * Keeps the children of one parent in an order counted from 0: it closes gaps, opens a place for a
 * row, or swaps two neighbours. The three operations share one filter whose parent placeholder
 * stands last, so withParent appends the parent id after a statement's own parameters. Single rows
 * are then written by id through setPosition. No transaction is opened here, so a caller that must
 * not be left with half the writes has to run these inside one.
 */
#include "sibling_positions.h"

#include "sql_rows.h"

#include <algorithm>
#include <fmt/format.h>

namespace fenn::store {

namespace {

// " AND <parent> = ?" when the list has a parent; the siblings not in the Trash either way.
std::string siblingFilter(const SiblingList& siblings)
{
    const char* parent = parentColumnOf(siblings.kind);
    return notInTrash(siblings.kind) +
           (parent ? fmt::format(" AND {} = ?", parent) : std::string());
}

// `params` followed by the parent id when the list has a parent: the filter comes last.
SqlParams withParent(const SiblingList& siblings, SqlParams params)
{
    if (parentColumnOf(siblings.kind))
        params.push_back(siblings.parentId);
    return params;
}

VoidResult setPosition(Store& store, const SiblingList& siblings, std::int64_t id,
                       std::int64_t position)
{
    return storeRun(store,
                    fmt::format("UPDATE {} SET position = ? WHERE id = ?", tableOf(siblings.kind)),
                    {position, id});
}

} // namespace

VoidResult renumberPositions(Store& store, const SiblingList& siblings)
{
    auto rows = storeQuery(store,
                           fmt::format("SELECT id, position FROM {} WHERE {} ORDER BY position, id",
                                       tableOf(siblings.kind), siblingFilter(siblings)),
                           withParent(siblings, {}));
    if (!rows)
        return fail(std::move(rows.error()));
    // Rows at 0, 1 and 3 cost one write: the first two match, and the third goes from 3 to 2.
    std::int64_t wanted = 0;
    for (const auto& row : *rows) {
        // Rows already in place are left alone: a delete near the end touches few rows.
        if (row[1] != SqlValue(wanted)) {
            if (auto done = setPosition(store, siblings, integerOf(row[0]), wanted); !done)
                return done;
        }
        ++wanted;
    }
    return {};
}

VoidResult placeAmong(Store& store, const SiblingList& siblings, std::int64_t id,
                      std::int64_t position)
{
    const char* table = tableOf(siblings.kind);
    auto count = storeQuery(
        store, fmt::format("SELECT count(*) FROM {} WHERE {}", table, siblingFilter(siblings)),
        withParent(siblings, {}));
    if (!count)
        return fail(std::move(count.error()));
    // With three siblings the range is 0 to 3: 9 becomes 3, the place after the last, and -1
    // becomes 0.
    const std::int64_t place =
        std::clamp<std::int64_t>(position, 0, firstInteger(*count).value_or(0));
    // Room is made before the row is written: for place 1 among siblings at 0, 1 and 2, the last
    // two go to 2 and 3. The filter passes over the row itself while it is in the Trash.
    if (auto moved = storeRun(store,
                              fmt::format("UPDATE {} SET position = position + 1 "
                                          "WHERE position >= ? AND {}",
                                          table, siblingFilter(siblings)),
                              withParent(siblings, {place}));
        !moved)
        return moved;
    return setPosition(store, siblings, id, place);
}

VoidResult swapPositions(Store& store, const SiblingList& siblings, std::int64_t id,
                         std::int64_t position, std::int64_t step)
{
    const std::int64_t target = position + step;
    // The neighbour has to be found before either write; after the first one, the moved row would
    // match the target position too.
    auto rows = storeQuery(store,
                           fmt::format("SELECT id FROM {} WHERE position = ? AND {}",
                                       tableOf(siblings.kind), siblingFilter(siblings)),
                           withParent(siblings, {target}));
    if (!rows)
        return fail(std::move(rows.error()));
    const auto neighbour = firstInteger(*rows);
    if (!neighbour)
        return {};
    if (auto moved = setPosition(store, siblings, id, target); !moved)
        return moved;
    return setPosition(store, siblings, *neighbour, position);
}

} // namespace fenn::store
