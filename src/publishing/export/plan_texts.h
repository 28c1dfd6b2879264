#pragma once

#include "host/result.h"
#include "publishing/export/workspace_archive.h"
#include "store/bible.h"
#include "store/plans.h"
#include "store/store_access.h"

#include <string>

namespace fenn::publishing {

// The plans of the workspace as plain text, for the archive and whoever reads them outside the
// app.

// An item's plan file: "Status: ..." and "Label: ..." lines where set, then "Synopsis" and its
// lines, then "Notes" and the notes' plain text (chapterPlainText), each part after a blank line.
std::string planFileText(const store::ItemPlan& plan, const std::string& notesText);

// An entry's file: its name, "Kind: ...", "Also: " and the aliases where it has any, the
// description, then after a blank line its notes' plain text.
std::string entryFileText(const store::BibleEntry& entry, const std::string& notesText);

// Every item's plan and every bible's entries in the tree, read from the store. Notes whose
// stored text cannot be read fail it (Damaged), naming whose notes they are.
[[nodiscard]] Result<ArchivePlanTexts> readArchivePlanTexts(store::Store& store);

} // namespace fenn::publishing
