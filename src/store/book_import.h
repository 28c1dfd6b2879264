#pragma once

#include "store_access.h"
#include "workspace_tree.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace fenn::host {
class JobProgress;
}

namespace fenn::store {

// Adds the chapters of a book brought in whole (an import), each with its stored document text,
// in order at positions 0, 1, 2, ... of a book that has none yet. Slugs are made unique as the
// store's own rule makes them (base, base-2, base-3, ...) without rescanning every sibling for
// every chapter, so a book of thousands of same-named chapters is built in linear time. Runs no
// transaction of its own: its caller's covers the whole book.
class ChapterInserter
{
public:
    ChapterInserter(Store& store, std::int64_t bookId) : m_store(store), m_bookId(bookId) {}

    // `name` is stored trimmed; `content` is the chapter's stored document text.
    [[nodiscard]] VoidResult add(const std::string& name, std::string content);

private:
    std::string uniqueSlug(const std::string& base);

    Store& m_store;
    std::int64_t m_bookId;
    std::int64_t m_position = 0;
    std::unordered_set<std::string> m_taken;
    std::unordered_map<std::string, long long> m_nextSuffix;
};

struct FilledChapter
{
    std::string name;
    std::string content; // stored document text
};

// Where an imported book goes: the series `seriesSlug`, or, when that is empty, a new series
// named `newSeriesName` placed last (holding only the imported book, no "Book 1").
struct BookDestination
{
    std::string seriesSlug;
    std::string newSeriesName;
};

struct AddedBook
{
    WorkspaceTree tree;
    std::string seriesSlug;
    std::string bookSlug;
};

// Adds one book named `bookName` (trimmed, its slug unique in the series, placed last) holding
// `chapters` in order to the open workspace, in one transaction: the whole book and its series,
// or, on any failure ("series '<slug>' not found" included), nothing at all. Returns the tree
// read inside the same transaction and the new book's slugs. With `progress` the chapters added
// are reported, and a request to stop adds nothing (host::cancelledError()).
[[nodiscard]] Result<AddedBook> addFilledBook(Store& store, const BookDestination& destination,
                                              const std::string& bookName,
                                              const std::vector<FilledChapter>& chapters,
                                              host::JobProgress* progress = nullptr);

} // namespace fenn::store
