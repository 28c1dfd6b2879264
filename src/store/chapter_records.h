#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace fenn::store {

// A chapter's stored document as parsed JSON, for checking that a snapshot is JSON.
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

// A snapshot in a chapter's history, its stored document exactly as stored, to be read with the
// document library by whoever lists or shows it.
struct SnapshotRecord
{
    std::int64_t id = 0;
    std::string savedAt; // stored saved_at: UTC, ISO 8601 with milliseconds and a trailing Z
    std::string content;
    std::string label; // why it was taken, when not by a save ("Before replace"); else empty
    bool operator==(const SnapshotRecord&) const = default;
};

} // namespace fenn::store
