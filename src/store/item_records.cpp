/*
 * Drops or rekeys the metadata records of an item and its contents, both by walking one shared
 * list of prefixes, so a prefix added there is covered by each. The first failed statement ends
 * the walk, and what earlier ones changed is left to the caller's transaction.
 */
#include "item_records.h"

#include "metadata.h"
#include "word_targets.h"
#include "writing_record.h"

namespace fenn::store {

const std::array<const char*, 4>& itemRecordPrefixes()
{
    static const std::array<const char*, 4> prefixes{kChapterWordsPrefix, kWordTargetPrefix,
                                                     kSeriesExportMetadataPrefix,
                                                     kBookExportMetadataPrefix};
    return prefixes;
}

VoidResult forgetItemRecords(Store& store, const std::string& path)
{
    for (const char* prefix : itemRecordPrefixes()) {
        if (auto done = removeMetadata(store, prefix + path); !done)
            return done;
        // The added "/" spares siblings: "a/b" takes "a/b/c" along but not "a/bc".
        if (auto done = removeMetadataWithPrefix(store, prefix + path + "/"); !done)
            return done;
    }
    return {};
}

VoidResult moveItemRecords(Store& store, const std::string& from, const std::string& to)
{
    for (const char* prefix : itemRecordPrefixes()) {
        // The key itself and the keys below it ("/" and more): the part after the path stays.
        const std::string below = std::string(prefix) + from + "/";
        std::string end = below;
        // "/" raised by one is "0", which ends the range just after the last key below the path.
        end.back() = static_cast<char>(end.back() + 1);
        // SQLite's substr counts from 1: for "word-target:" (12) and "a/b" (3) it starts at 16, so
        // "word-target:a/b/c" keeps "/c" and the item's own key keeps nothing.
        if (auto done =
                storeRun(store,
                         "UPDATE OR REPLACE metadata SET key = ? || substr(key, ?) "
                         "WHERE key = ? OR (key >= ? AND key < ?)",
                         {std::string(prefix) + to,
                          static_cast<std::int64_t>(std::string(prefix).size() + from.size() + 1),
                          std::string(prefix) + from, below, end});
            !done)
            return done;
    }
    return {};
}

} // namespace fenn::store
