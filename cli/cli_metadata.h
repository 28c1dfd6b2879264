#pragma once

#include "host/result.h"
#include "store/store_access.h"
#include "store/workspace_tree.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fenn::cli {

// Which record of export metadata a command reads or sets: the workspace's, a series' or a
// book's.
struct MetadataScope
{
    std::optional<std::string> seriesSlug;
    std::optional<std::string> bookSlug; // only with a series
};

// A field's value as given on the command line: "\n" stands for a line break (the contact
// block's lines) and "\\" for a backslash; the text printed writes them so again.
std::string unescapedValue(std::string_view value);
std::string escapedValue(std::string_view value);

// Parses "KEY=VALUE" for one of the export metadata fields ("author", ..., "paper", "font",
// "runningHeader", "contact", "wordCount", "sceneBreak"); the submission settings must be one of
// their values ("a4"/"letter", "times"/"courier", "on"/"off", "#"/"* * *") or empty. Fails with
// the reason (InvalidInput) otherwise.
[[nodiscard]] Result<std::pair<std::string, std::string>> metadataAssignment(std::string_view text);

// The scope's stored record and, for a series or a book, the record its exports use (resolved
// through the levels above it and the defaults): as "key=value" lines (values escaped as above)
// under "stored:" and "resolved:", or with `json` as {"stored": {...}, "resolved": {...}}. The
// workspace must be open; the series and book must exist in `tree`.
[[nodiscard]] Result<std::string> metadataReport(store::Store& store,
                                                 const store::WorkspaceTree& tree,
                                                 const MetadataScope& scope, bool json);

// Sets the fields in the scope's stored record, in one write; an empty value removes a field
// from a series' or a book's record (it is absent there), and is a value of its own at the
// workspace level. Members of the record this program does not know are kept.
[[nodiscard]] VoidResult
setMetadataFields(store::Store& store, const store::WorkspaceTree& tree, const MetadataScope& scope,
                  const std::vector<std::pair<std::string, std::string>>& fields);

} // namespace fenn::cli
