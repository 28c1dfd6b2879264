#pragma once

#include "store_access.h"

#include <array>
#include <string>

namespace fenn::store {

// The workspace's records of one item kept in its metadata table under the item's path (a series
// slug, "series/book" or "series/book/chapter", see item_path.h) after a prefix: the kept word
// counts ("chapter-words:"), the word targets ("word-target:") and the export metadata of series
// and books ("export-metadata:series:", "export-metadata:book:"). An item's records, and those of
// everything inside it, are the keys of a prefix followed by its path or by its path and "/".

inline constexpr const char* kSeriesExportMetadataPrefix = "export-metadata:series:";
inline constexpr const char* kBookExportMetadataPrefix = "export-metadata:book:";

// Every prefix records of an item are kept under.
[[nodiscard]] const std::array<const char*, 4>& itemRecordPrefixes();

// Inside the caller's transaction: drops the records of the item at `path` and of everything
// inside it, so that an item made later under the same slugs starts without them.
[[nodiscard]] VoidResult forgetItemRecords(Store& store, const std::string& path);

// Inside the caller's transaction: the records of the item at `from` and of everything inside it
// are kept under `to` instead (an item restored into another parent, under a new path). A record
// already under `to` is replaced.
[[nodiscard]] VoidResult moveItemRecords(Store& store, const std::string& from,
                                         const std::string& to);

} // namespace fenn::store
