/*
 * Applies one change to an item's plan, its word target and the shared lists together. The lists
 * are loaded first, so that a new status or label can be tested against them and added to the copy
 * in memory; then the fields given go through setItemPlanField and the target through
 * setWordTarget, and the lists are stored last. All of this runs inside one inTransaction call,
 * and a failing step returns its error from there.
 */
#include "plan_change.h"

#include "plans.h"
#include "store_transaction.h"
#include "word_targets.h"

namespace fenn::store {

Result<PlanLists> applyPlanChange(Store& store, const ItemAddress& item, const PlanChange& change)
{
    // Refused before the transaction opens; a change of the synopsis alone passes.
    if (item.kind == ItemKind::Series && (change.status || change.label || change.target))
        return fail(ErrorKind::InvalidInput,
                    "a series has no status, label or target; its books do");
    // Names are kept as the lists keep them: trimmed.
    const auto trimmed = [](const std::optional<std::string>& name) -> std::optional<std::string> {
        if (!name)
            return std::nullopt;
        const auto first = name->find_first_not_of(" \t\r\n");
        // Blank text becomes an empty name, which still clears the field; only nullopt means leave
        // it as it is.
        if (first == std::string::npos)
            return std::string();
        return name->substr(first, name->find_last_not_of(" \t\r\n") - first + 1);
    };
    const std::optional<std::string> status = trimmed(change.status);
    const std::optional<std::string> label = trimmed(change.label);
    return inTransaction(store, [&]() -> Result<PlanLists> {
        auto lists = loadPlanLists(store);
        if (!lists)
            return fail(std::move(lists.error()));
        bool listsChanged = false;
        // An empty name clears the field and must not join the lists.
        if (status && !status->empty() && !lists->hasStatus(*status)) {
            lists->statuses.push_back(*status);
            listsChanged = true;
        }
        if (label && !label->empty() && !lists->label(*label)) {
            lists->labels.push_back({*label, nextLabelColour(lists->labels)});
            listsChanged = true;
        }
        // The pairs hold references, not copies. The synopsis goes in untrimmed.
        const std::pair<const std::optional<std::string>&, PlanField> fields[] = {
            {status, PlanField::Status},
            {label, PlanField::Label},
            {change.synopsis, PlanField::Synopsis},
        };
        for (const auto& [value, field] : fields)
            if (value)
                if (auto done = setItemPlanField(store, item, field, *value); !done)
                    return fail(std::move(done.error()));
        if (change.target) {
            // Checks the item is there first, as the fields do.
            if (auto id = treeItemId(store, item); !id)
                return fail(std::move(id.error()));
            if (auto done = setWordTarget(store, itemPath(item), *change.target); !done)
                return fail(std::move(done.error()));
        }
        // writePlanLists rather than savePlanLists, because a transaction is already open here.
        if (listsChanged) {
            if (auto done = writePlanLists(store, *lists); !done)
                return fail(std::move(done.error()));
            // Read back as stored: names trimmed.
            auto stored = loadPlanLists(store);
            if (!stored)
                return fail(std::move(stored.error()));
            return *stored;
        }
        return *lists;
    });
}

} // namespace fenn::store
