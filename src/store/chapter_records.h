#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace fenn::store {

// A snapshot's stored document as parsed JSON, for counting its words.
using ChapterContent = nlohmann::ordered_json;

// A chapter with its stored document: the JSON text exactly as stored ("null" for a chapter that
// was never saved), read with the document library by whoever shows or exports it.
struct ChapterRecord
{
    std::string name;
    std::string slug;
    std::string content;
    bool operator==(const ChapterRecord&) const = default;
};

// A chapter of the whole workspace, for the archive and for search: where it sits, its, its
// book's and its series' names, and its stored document.
struct WorkspaceChapterRecord
{
    std::string seriesSlug;
    std::string bookSlug;
    std::string chapterSlug;
    std::string chapterName;
    std::string bookName;
    std::string seriesName;
    std::string content;
    bool operator==(const WorkspaceChapterRecord&) const = default;
};

struct HistoryEntry
{
    std::int64_t id = 0;
    std::string savedAt; // stored saved_at: UTC, ISO 8601 with milliseconds and a trailing Z
    std::int64_t wordCount = 0;
    bool readable = true; // false when the stored text cannot be read (its word count is then 0)
    std::string label;    // why it was taken, when not by a save ("Before replace"); else empty
    bool operator==(const HistoryEntry&) const = default;
};

} // namespace fenn::store
