/*
 * Reads, writes and merges export metadata records. Parsing, serialising, overlaying and setting
 * by name all walk kExportMetadataFields, which pairs a stored name with a member pointer, so a
 * field missing from that table is ignored by all of them. Stored texts are parsed into records,
 * the three levels are laid over the defaults from broadest to narrowest, and
 * withWriterFallbacks() fills what is still absent.
 */
#include "publishing/formats/export_metadata.h"

#include "host/json_text.h"
#include "store/item_path.h"
#include "store/item_records.h"

#include <fmt/format.h>

namespace fenn::publishing {
namespace {

using Json = nlohmann::ordered_json;

bool isKnownField(std::string_view name)
{
    for (const auto& [fieldName, field] : kExportMetadataFields)
        if (fieldName == name)
            return true;
    return false;
}

// Overlays the present fields of `from`; `skipEmpty` leaves empty strings out as if absent.
void overlay(ExportMetadata& into, const ExportMetadata& from, bool skipEmpty)
{
    // A later overlay wins over an earlier one, so the order of calls sets the precedence.
    // otherMembers is not in the table and so does not pass through a merge.
    for (const auto& [name, field] : kExportMetadataFields) {
        const auto& value = from.*field;
        if (value && !(skipEmpty && value->empty()))
            into.*field = value;
    }
}

} // namespace

void setExportMetadataField(ExportMetadata& metadata, std::string_view name, std::string value)
{
    // The names in the table are distinct, so `value` is moved from at most once.
    for (const auto& [field, member] : kExportMetadataFields)
        if (field == name)
            metadata.*member = std::move(value);
}

std::string seriesExportMetadataKey(std::string_view seriesSlug)
{
    // Under the store's prefix of item records: the store moves it with a series or book restored
    // elsewhere and drops it with one deleted for good.
    return store::kSeriesExportMetadataPrefix + std::string(seriesSlug);
}

std::string bookExportMetadataKey(std::string_view seriesSlug, std::string_view bookSlug)
{
    return store::kBookExportMetadataPrefix +
           store::bookPath(std::string(seriesSlug), std::string(bookSlug));
}

ExportMetadata defaultExportMetadata()
{
    ExportMetadata metadata;
    metadata.language = "en";
    return metadata;
}

Result<ExportMetadata> parseExportMetadata(std::string_view storedText)
{
    auto parsed = host::parseJsonText(storedText);
    if (!parsed)
        return fail(fmt::format("export metadata is not JSON: {}", parsed.error().message));
    Json& stored = *parsed;
    if (!stored.is_object())
        return fail("export metadata is not a JSON object");
    ExportMetadata metadata;
    for (auto& [name, value] : stored.items()) {
        if (!isKnownField(name)) {
            metadata.otherMembers[name] = std::move(value);
            continue;
        }
        // A known name with a value of another type sets nothing and is not carried along either:
        // {"author": 5} leaves author absent, and the next serialising omits it.
        for (const auto& [fieldName, field] : kExportMetadataFields)
            if (fieldName == name && value.is_string())
                metadata.*field = value.get<std::string>();
    }
    return metadata;
}

std::string serializeExportMetadata(const ExportMetadata& metadata)
{
    Json stored = Json::object();
    // Tests whether the optional is set, not whether its text is empty, so an empty string is
    // stored and survives a round trip.
    for (const auto& [name, field] : kExportMetadataFields)
        if (const auto& value = metadata.*field)
            stored[std::string(name)] = *value;
    for (const auto& [name, value] : metadata.otherMembers.items())
        stored[name] = value;
    // With the default handler, dump() throws on invalid UTF-8; `replace` writes the replacement
    // character instead.
    return stored.dump(-1, ' ', false, Json::error_handler_t::replace);
}

ExportMetadata resolveExportMetadata(const ExportMetadata& workspace, const ExportMetadata& series,
                                     const ExportMetadata& book)
{
    ExportMetadata resolved = defaultExportMetadata();
    // Only the workspace level may blank a value. With author "A" here, "" in the series and "B"
    // in the book the result is "B"; without the book's value it is "A", as the series' empty
    // string is skipped.
    overlay(resolved, workspace, false);
    overlay(resolved, series, true);
    overlay(resolved, book, true);
    return resolved;
}

ExportMetadata withWriterFallbacks(ExportMetadata resolved)
{
    if (!resolved.author)
        resolved.author = "Unknown";
    // A record from resolveExportMetadata() already has a language, since overlaying never clears
    // a field; this serves records built another way.
    if (!resolved.language)
        resolved.language = "en";
    return resolved;
}

} // namespace fenn::publishing
