#pragma once

#include "store/store_access.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fenn::workspace {

// A snapshot as the history list shows it: when it was taken, why (when not by a save), and its
// words, counted from its stored text by the one rule the editor counts by.
struct HistoryEntry
{
    std::int64_t id = 0;
    std::string savedAt; // stored saved_at: UTC, ISO 8601 with milliseconds and a trailing Z
    std::int64_t wordCount = 0;
    bool readable = true; // false when no reader understands its text (its word count is then 0)
    std::string label;    // why it was taken, when not by a save ("Before replace"); else empty
    bool operator==(const HistoryEntry&) const = default;
};

// The chapter's snapshots, newest first; one whose text cannot be read is listed as not readable.
[[nodiscard]] Result<std::vector<HistoryEntry>> listChapterHistory(store::Store& store,
                                                                   const std::string& seriesSlug,
                                                                   const std::string& bookSlug,
                                                                   const std::string& chapterSlug);

} // namespace fenn::workspace
