#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace fenn::store {

// A chapter's stored document as parsed JSON: a chapter document object, or null for a chapter
// that was never saved. Member order is kept, so what is read is written back unchanged.
using ChapterContent = nlohmann::ordered_json;

struct ChapterRecord
{
    std::string name;
    std::string slug;
    ChapterContent content;
    bool operator==(const ChapterRecord&) const = default;
};

struct HistoryEntry
{
    std::int64_t id = 0;
    std::string savedAt; // stored saved_at: UTC, ISO 8601 with milliseconds and a trailing Z
    std::int64_t wordCount = 0;
    bool readable = true; // false when the stored text cannot be read (its word count is then 0)
    bool operator==(const HistoryEntry&) const = default;
};

} // namespace fenn::store
