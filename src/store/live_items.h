#pragma once

#include <string>

namespace fenn::store {

// A deleted series, book or chapter is not removed: its rows stay where they are and one row of
// the `trash` table names it (everything inside a trashed book or series goes with it without a
// row of its own). So whatever reads the tree takes only the rows the conditions below let
// through, and the Trash costs a read nothing but those conditions.
enum class ItemKind { Series, Book, Chapter };

// "series", "book", "chapter": the kind as the trash table and the command line name it.
[[nodiscard]] const char* kindWord(ItemKind kind);
// "series", "books", "chapters".
[[nodiscard]] const char* tableOf(ItemKind kind);
// The column naming the parent ("series_id", "book_id"); null for a series.
[[nodiscard]] const char* parentColumnOf(ItemKind kind);

// "<table>.id NOT IN (...)": the kind's rows that are not themselves in the Trash. Together
// along a join from series down to chapters they leave out everything inside the Trash.
[[nodiscard]] std::string notInTrash(ItemKind kind);

} // namespace fenn::store
