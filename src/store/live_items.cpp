/*
 * Supplies the fixed words from which statements about series, books and chapters are put
 * together, and the condition that hides trashed rows.
 */
#include "live_items.h"

namespace fenn::store {

// notInTrash compares these words with trash.kind, so a changed word would no longer match rows
// already stored.
const char* kindWord(ItemKind kind)
{
    switch (kind) {
    case ItemKind::Series:
        return "series";
    case ItemKind::Book:
        return "book";
    case ItemKind::Chapter:
        return "chapter";
    }
    return "";
}

const char* tableOf(ItemKind kind)
{
    switch (kind) {
    case ItemKind::Series:
        return "series";
    case ItemKind::Book:
        return "books";
    case ItemKind::Chapter:
        return "chapters";
    }
    return "";
}

const char* parentColumnOf(ItemKind kind)
{
    switch (kind) {
    case ItemKind::Series:
        return nullptr;
    case ItemKind::Book:
        return "series_id";
    case ItemKind::Chapter:
        return "book_id";
    }
    return nullptr;
}

// The condition names the table itself, so a statement using it must not give that table an alias.
std::string notInTrash(ItemKind kind)
{
    // The subquery does not depend on the row, so SQLite reads it once per statement.
    return std::string(tableOf(kind)) + ".id NOT IN (SELECT item_id FROM trash WHERE kind = '" +
           kindWord(kind) + "')";
}

} // namespace fenn::store
