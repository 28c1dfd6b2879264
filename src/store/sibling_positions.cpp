/*
 * Keeps sibling rows in order by rewriting their position column, for a whole table or for the
 * children of one parent. Table and column names are formatted into the SQL, while ids and
 * positions are bound. Neither operation starts a transaction, so updates made before a failure
 * stay unless the caller has one open to roll back.
 */
#include "sibling_positions.h"

#include "sql_rows.h"

#include <fmt/format.h>

namespace fenn::store {

namespace {

// The keyword is "WHERE" when this is the only condition and "AND" when it follows another, as in
// " AND book_id = ?".
std::string parentFilter(const SiblingList& siblings, const char* keyword)
{
    return siblings.parentColumn ? fmt::format(" {} {} = ?", keyword, siblings.parentColumn)
                                 : std::string();
}

// `params` followed by the parent id when the list has a parent: the filter comes last.
SqlParams withParent(const SiblingList& siblings, SqlParams params)
{
    if (siblings.parentColumn)
        params.push_back(siblings.parentId);
    return params;
}

VoidResult setPosition(Store& store, const SiblingList& siblings, std::int64_t id,
                       std::int64_t position)
{
    return storeRun(store, fmt::format("UPDATE {} SET position = ? WHERE id = ?", siblings.table),
                    {position, id});
}

} // namespace

VoidResult renumberPositions(Store& store, const SiblingList& siblings)
{
    auto rows = storeQuery(store,
                           fmt::format("SELECT id, position FROM {}{} ORDER BY position, id",
                                       siblings.table, parentFilter(siblings, "WHERE")),
                           withParent(siblings, {}));
    if (!rows)
        return fail(std::move(rows.error()));
    // Positions 0, 2, 3 become 0, 1, 2 with two updates, as the first row already matches.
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

VoidResult swapPositions(Store& store, const SiblingList& siblings, std::int64_t id,
                         std::int64_t position, std::int64_t step)
{
    // The match is exact, so a gap in the positions looks like the end of the list and nothing
    // moves.
    const std::int64_t target = position + step;
    auto rows = storeQuery(store,
                           fmt::format("SELECT id FROM {} WHERE position = ?{}", siblings.table,
                                       parentFilter(siblings, "AND")),
                           withParent(siblings, {target}));
    if (!rows)
        return fail(std::move(rows.error()));
    const auto neighbour = firstInteger(*rows);
    if (!neighbour)
        return {};
    // The neighbour's id was read before this update, because afterwards both rows briefly share
    // the target position. With position 2 and step -1, this row takes 1 and the neighbour takes
    // 2.
    if (auto moved = setPosition(store, siblings, id, target); !moved)
        return moved;
    return setPosition(store, siblings, *neighbour, position);
}

} // namespace fenn::store
