#pragma once

#include "host/result.h"

#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace fenn::publishing {

// Bibliographic data of an exported book and the submission settings of its manuscript, kept
// for the workspace, each series and each book. A field is absent or holds a string; at the
// workspace level an empty string is a value of its own, at the series and book levels it counts
// as absent.
struct ExportMetadata
{
    std::optional<std::string> author;
    std::optional<std::string> publisher;
    std::optional<std::string> language;
    std::optional<std::string> description;
    std::optional<std::string> subject;
    std::optional<std::string> rights;
    // The manuscript's submission settings (manuscript_format.h reads them): "a4" or "letter";
    // "times" or "courier"; the running header and the title page's word count "on" or "off";
    // the title page's contact block, one line per line; the scene-break mark "#" or "* * *".
    // Absent, each leaves its part of the manuscript as it is without it.
    std::optional<std::string> paper;
    std::optional<std::string> font;
    std::optional<std::string> runningHeader;
    std::optional<std::string> contact;
    std::optional<std::string> wordCount;
    std::optional<std::string> sceneBreak;
    // Members of a stored record with other names, written back unchanged.
    nlohmann::ordered_json otherMembers = nlohmann::ordered_json::object();
    bool operator==(const ExportMetadata&) const = default;
};

using ExportMetadataField = std::optional<std::string> ExportMetadata::*;

// The fields in their fixed order, with their stored member names: the six bibliographic ones,
// then the submission settings.
inline constexpr std::array<std::pair<std::string_view, ExportMetadataField>, 12>
    kExportMetadataFields{{
        {"author", &ExportMetadata::author},
        {"publisher", &ExportMetadata::publisher},
        {"language", &ExportMetadata::language},
        {"description", &ExportMetadata::description},
        {"subject", &ExportMetadata::subject},
        {"rights", &ExportMetadata::rights},
        {"paper", &ExportMetadata::paper},
        {"font", &ExportMetadata::font},
        {"runningHeader", &ExportMetadata::runningHeader},
        {"contact", &ExportMetadata::contact},
        {"wordCount", &ExportMetadata::wordCount},
        {"sceneBreak", &ExportMetadata::sceneBreak},
    }};
inline constexpr std::size_t kBibliographicFieldCount = 6;

// Sets the field stored as `name` ("author" ...); other names change nothing.
void setExportMetadataField(ExportMetadata& metadata, std::string_view name, std::string value);

inline constexpr const char* kWorkspaceExportMetadataKey = "export-metadata";

// "export-metadata:series:" and the slug.
std::string seriesExportMetadataKey(std::string_view seriesSlug);
// "export-metadata:book:", the series slug, "/" and the book slug.
std::string bookExportMetadataKey(std::string_view seriesSlug, std::string_view bookSlug);

// The built-in defaults: only `language` = "en".
ExportMetadata defaultExportMetadata();

// Reads a stored record: a JSON object whose known members, when strings, are the fields;
// every other member is carried along. A known member that is not a string counts as absent.
// Fails on text that is not a JSON object.
[[nodiscard]] Result<ExportMetadata> parseExportMetadata(std::string_view storedText);

// The stored text: the present fields (empty strings included) in their fixed order, then the
// carried members; absent fields are omitted, never null.
std::string serializeExportMetadata(const ExportMetadata& metadata);

// The record one book is exported with. Per field, the book's non-empty value wins, then the
// series' non-empty value, then the workspace value even when empty, then the built-in default.
ExportMetadata resolveExportMetadata(const ExportMetadata& workspace, const ExportMetadata& series,
                                     const ExportMetadata& book);

// What the DOCX and EPUB writers receive: the resolved record with `author` "Unknown" and
// `language` "en" where they are absent; empty strings are passed on unchanged.
ExportMetadata withWriterFallbacks(ExportMetadata resolved);

} // namespace fenn::publishing
