#pragma once

#include "plan_lists.h"
#include "store_access.h"
#include "trash.h"

#include <cstdint>
#include <optional>
#include <string>

namespace fenn::store {

// A change of an item's plan and target as the command line makes it: only what is given
// changes; the empty text clears a field and a target of 0 removes it.
struct PlanChange
{
    std::optional<std::string> status;
    std::optional<std::string> label;
    std::optional<std::string> synopsis;
    std::optional<std::int64_t> target;
};

// Makes the whole change in one transaction, or nothing of it; a status and a label are trimmed
// as the lists keep their names. A status or label that the lists do not hold joins them (a
// label with the next free colour), so the name given is one the window offers. A series has no
// status, label or target (InvalidInput); an item not in the tree fails as the lookups do.
// Returns the lists as they are afterwards.
[[nodiscard]] Result<PlanLists> applyPlanChange(Store& store, const ItemAddress& item,
                                                const PlanChange& change);

} // namespace fenn::store
