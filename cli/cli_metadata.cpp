/*
 * Reads, reports and changes the export metadata kept at workspace, series and book level. Each
 * level has its own record in the store's metadata, and recordKey picks the key from the scope.
 * metadataReport and setMetadataFields both check the scope against the tree with requireScope,
 * then load the record with storedRecord; one resolves it through the levels above, the other
 * edits it and writes it back. metadataAssignment turns a KEY=VALUE argument into the name and
 * value pairs that setMetadataFields takes. The field table kExportMetadataFields drives parsing,
 * printing and removal, so all of them accept the same names.
 */
#include "cli/cli_metadata.h"

#include "cli/cli_workspace.h"
#include "publishing/formats/export_metadata.h"
#include "store/metadata.h"

#include <algorithm>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace fenn::cli {
namespace {

using publishing::ExportMetadata;
using Json = nlohmann::ordered_json;

// The values each submission setting may take; empty for the free-text fields.
std::vector<std::string_view> allowedValues(std::string_view name)
{
    if (name == "paper")
        return {"a4", "letter"};
    if (name == "font")
        return {"times", "courier"};
    if (name == "runningHeader" || name == "wordCount")
        return {"on", "off"};
    if (name == "sceneBreak")
        return {"#", "* * *"};
    return {};
}

std::string recordKey(const MetadataScope& scope)
{
    // The book is tested first because a book's scope has both slugs set. It relies on the rule
    // that a book slug comes only with a series slug, which is dereferenced here unchecked.
    if (scope.bookSlug)
        return publishing::bookExportMetadataKey(*scope.seriesSlug, *scope.bookSlug);
    if (scope.seriesSlug)
        return publishing::seriesExportMetadataKey(*scope.seriesSlug);
    return publishing::kWorkspaceExportMetadataKey;
}

VoidResult requireScope(const store::WorkspaceTree& tree, const MetadataScope& scope)
{
    // The workspace's own record needs nothing in the tree.
    if (!scope.seriesSlug)
        return {};
    if (scope.bookSlug)
        return requireBook(tree, *scope.seriesSlug, *scope.bookSlug);
    if (std::ranges::find(tree.series, *scope.seriesSlug, &store::SeriesNode::slug) ==
        tree.series.end()) {
        // The message lists the slugs that do exist, as "one, two", or "none" for a workspace
        // without series.
        std::string slugs;
        for (const store::SeriesNode& series : tree.series)
            slugs += (slugs.empty() ? "" : ", ") + series.slug;
        return fail(ErrorKind::NotFound,
                    fmt::format("series '{}' not found; series: {}", *scope.seriesSlug,
                                slugs.empty() ? "none" : slugs));
    }
    return {};
}

// The record stored under `key`: empty when there is none. One that cannot be read fails:
// setting fields in it would write over what it holds.
Result<ExportMetadata> storedRecord(store::Store& store, const std::string& key)
{
    auto text = store::getMetadata(store, key);
    if (!text)
        return fail(std::move(text.error()));
    // Having no record is normal and differs from a failed read: the outer result holds the error,
    // the inner optional the absence.
    if (!*text)
        return ExportMetadata{};
    auto parsed = publishing::parseExportMetadata(**text);
    if (!parsed)
        return fail(ErrorKind::Damaged, fmt::format("the export metadata '{}' cannot be read: {}",
                                                    key, parsed.error().message));
    return parsed;
}

std::string lines(const ExportMetadata& record)
{
    std::string text;
    // Each table entry pairs a name with a pointer to a member. The optional is tested and not its
    // text, so a field set to an empty value still prints, as "name=".
    for (const auto& [name, field] : publishing::kExportMetadataFields)
        if (const auto& value = record.*field)
            text += fmt::format("  {}={}\n", name, escapedValue(*value));
    return text;
}

Json jsonOf(const ExportMetadata& record)
{
    // Goes through the stored form and back, so the report shows a record just as it is
    // serialized.
    return Json::parse(publishing::serializeExportMetadata(record));
}

} // namespace

std::string unescapedValue(std::string_view value)
{
    std::string text;
    for (std::size_t at = 0; at < value.size(); ++at) {
        if (value[at] == '\\' && at + 1 < value.size() &&
            (value[at + 1] == 'n' || value[at + 1] == '\\')) {
            text += value[++at] == 'n' ? '\n' : '\\';
            continue;
        }
        text += value[at];
    }
    return text;
}

// Reverses unescapedValue, except that carriage returns are dropped: a value with \r\n line ends
// prints with \n alone. Doubling backslashes keeps a typed backslash and n distinct from a line
// break.
std::string escapedValue(std::string_view value)
{
    std::string text;
    for (const char c : value) {
        if (c == '\n')
            text += "\\n";
        else if (c == '\\')
            text += "\\\\";
        else if (c != '\r')
            text += c;
    }
    return text;
}

Result<std::pair<std::string, std::string>> metadataAssignment(std::string_view text)
{
    // Only the first equals sign splits, so "author=A=B" gives the value "A=B". Without one,
    // substr takes the whole text as the name and the npos test below refuses it, before equals +
    // 1 could wrap round to 0.
    const auto equals = text.find('=');
    const std::string name(text.substr(0, equals));
    const bool known = std::ranges::any_of(publishing::kExportMetadataFields,
                                           [&](const auto& field) { return field.first == name; });
    if (equals == std::string_view::npos || !known) {
        std::string names;
        for (const auto& [field, member] : publishing::kExportMetadataFields)
            names += (names.empty() ? "" : ", ") + std::string(field);
        return fail(ErrorKind::InvalidInput,
                    fmt::format("--set takes KEY=VALUE with a KEY of {}", names));
    }
    std::string value = unescapedValue(text.substr(equals + 1));
    const auto allowed = allowedValues(name);
    // Free-text fields have no list and pass. An empty value passes for every field, because
    // setMetadataFields uses it to remove a field.
    if (!allowed.empty() && !value.empty() && std::ranges::find(allowed, value) == allowed.end()) {
        std::string values;
        for (const std::string_view one : allowed)
            values += (values.empty() ? "'" : ", '") + std::string(one) + "'";
        return fail(ErrorKind::InvalidInput,
                    fmt::format("{} is one of {} (or empty)", name, values));
    }
    return std::pair{name, std::move(value)};
}

Result<std::string> metadataReport(store::Store& store, const store::WorkspaceTree& tree,
                                   const MetadataScope& scope, bool json)
{
    if (auto present = requireScope(tree, scope); !present)
        return fail(std::move(present.error()));
    auto stored = storedRecord(store, recordKey(scope));
    if (!stored)
        return fail(std::move(stored.error()));
    // Stays unset at workspace level, where no level lies above, and the report then has no
    // resolved part.
    std::optional<ExportMetadata> resolved;
    if (scope.seriesSlug) {
        auto workspace = storedRecord(store, publishing::kWorkspaceExportMetadataKey);
        if (!workspace)
            return fail(std::move(workspace.error()));
        // For a series, stored is already the series' record. For a book, stored is the book's, so
        // the series' record is read separately and the book level is filled from stored; a series
        // passes an empty book record instead.
        ExportMetadata series = *stored;
        if (scope.bookSlug) {
            auto ofSeries =
                storedRecord(store, publishing::seriesExportMetadataKey(*scope.seriesSlug));
            if (!ofSeries)
                return fail(std::move(ofSeries.error()));
            series = *ofSeries;
        }
        resolved = publishing::resolveExportMetadata(*workspace, series,
                                                     scope.bookSlug ? *stored : ExportMetadata{});
    }
    if (json) {
        Json report = Json::object();
        report["stored"] = jsonOf(*stored);
        if (resolved)
            report["resolved"] = jsonOf(*resolved);
        return report.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    }
    std::string text = "stored:\n" + lines(*stored);
    if (resolved)
        text += "resolved:\n" + lines(*resolved);
    return text;
}

VoidResult setMetadataFields(store::Store& store, const store::WorkspaceTree& tree,
                             const MetadataScope& scope,
                             const std::vector<std::pair<std::string, std::string>>& fields)
{
    if (auto present = requireScope(tree, scope); !present)
        return present;
    const std::string key = recordKey(scope);
    auto record = storedRecord(store, key);
    if (!record)
        return fail(std::move(record.error()));
    for (const auto& [name, value] : fields) {
        // Below the workspace, an absent field lets the level above show through, so an empty
        // value clears the optional instead of storing an empty text that would count as set. The
        // loop finds the member by its name in the field table.
        if (value.empty() && scope.seriesSlug) {
            for (const auto& [field, member] : publishing::kExportMetadataFields)
                if (field == name)
                    (*record).*member = std::nullopt;
            continue;
        }
        publishing::setExportMetadataField(*record, name, value);
    }
    // Everything is written at once after the last field is applied, so a failure before this
    // point leaves the stored record as it was.
    return store::setMetadata(store, key, publishing::serializeExportMetadata(*record));
}

} // namespace fenn::cli
