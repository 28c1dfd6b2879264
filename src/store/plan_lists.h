#pragma once

#include "store_access.h"

#include <string>
#include <vector>

namespace fenn::store {

// The writer's lists the plans choose from, kept in the workspace's metadata ("plan-lists") so
// they travel with the file: the statuses of books and chapters, the coloured labels, and the
// kinds of bible entries. Names are the writer's and may be any text; items keep the names they
// carry when the lists change (plans.h).

inline constexpr const char* kPlanListsKey = "plan-lists";

struct PlanLabel
{
    std::string name;
    std::string colour; // "#rrggbb"
    bool operator==(const PlanLabel&) const = default;
};

struct PlanLists
{
    std::vector<std::string> statuses;
    std::vector<PlanLabel> labels;
    std::vector<std::string> kinds;
    bool operator==(const PlanLists&) const = default;

    bool hasStatus(const std::string& name) const;
    const PlanLabel* label(const std::string& name) const;
    bool hasKind(const std::string& name) const;
};

// "To Do", "First Draft", "Revised", "Final"; no labels; "Character", "Place", "Thing", "Note".
[[nodiscard]] PlanLists defaultPlanLists();

// The lists as stored, each one never stored the default. A list that cannot be read is the
// default and the log says so; its stored text stays as it is until the lists are saved, when it
// is kept under "plan-lists-damaged:" and the UTC time. Names are read as savePlanLists leaves
// them; a label colour that is no "#rrggbb" reads as the next free colour of the palette.
[[nodiscard]] Result<PlanLists> loadPlanLists(Store& store);

// Stores the lists with each name trimmed; empty names and repeats (the later of two) are left
// out. One transaction; writePlanLists does the same inside the caller's.
[[nodiscard]] VoidResult savePlanLists(Store& store, const PlanLists& lists);
[[nodiscard]] VoidResult writePlanLists(Store& store, const PlanLists& lists);

// The colour for a new label: the first of the palette that no label has, or the palette's
// colours in turn when all are taken.
[[nodiscard]] std::string nextLabelColour(const std::vector<PlanLabel>& labels);

} // namespace fenn::store
