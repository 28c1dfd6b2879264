#pragma once

#include "sibling_positions.h"
#include "store_access.h"

#include <cstdint>
#include <string>

namespace fenn::store {

// The INSERT statements of the structure operations. Each new parent gets its first child, so
// a series always holds "Book 1" > "Chapter 1" and a book "Chapter 1"; callers run them inside
// one transaction so a parent never stands without that child.

[[nodiscard]] Result<std::int64_t> insertSeries(Store& store, const std::string& name,
                                                const std::string& slug, std::int64_t position);
[[nodiscard]] Result<std::int64_t> insertBook(Store& store, std::int64_t seriesId,
                                              const std::string& name, const std::string& slug,
                                              std::int64_t position);
[[nodiscard]] VoidResult insertChapter(Store& store, std::int64_t bookId, const std::string& name,
                                       const std::string& slug, std::int64_t position);

// A new item's name as stored, its slug unique among its siblings, and the next free position
// (the number of siblings in the tree), from one read of the siblings. Siblings in the Trash keep
// their slugs, so that each can be restored under its own: a new item never takes one.
struct NewItem
{
    std::string name;
    std::string slug;
    std::int64_t position = 0;
};
[[nodiscard]] Result<NewItem> newItem(Store& store, const std::string& name,
                                      const SiblingList& siblings);

// "Chapter 1" / "chapter-1" at position 0 of a new book.
[[nodiscard]] VoidResult seedFirstChapter(Store& store, std::int64_t bookId);
// "Book 1" / "book-1" at position 0 of a new series, with its first chapter.
[[nodiscard]] VoidResult seedFirstBook(Store& store, std::int64_t seriesId);

} // namespace fenn::store
