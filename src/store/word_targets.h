#pragma once

#include "store_access.h"

#include <cstdint>
#include <map>
#include <string>

namespace fenn::store {

// The writer's targets, kept in the workspace's metadata table so they travel with the file: a
// word target per book and, where wanted, per chapter ("word-target:" and the item's path), and
// the daily and writing-session goals ("writing-goals").

inline constexpr const char* kWordTargetPrefix = "word-target:";
inline constexpr const char* kWritingGoalsKey = "writing-goals";

// Target words by item path: a book's ("series/book") or a chapter's ("series/book/chapter").
using WordTargets = std::map<std::string, std::int64_t>;

// Every target set; one that is not a positive whole number counts as none.
[[nodiscard]] Result<WordTargets> loadWordTargets(Store& store);

// Sets the target of the item at `path`; 0 or less removes it.
[[nodiscard]] VoidResult setWordTarget(Store& store, const std::string& path, std::int64_t words);

// Words per day and per writing session (from opening the workspace to closing it); 0 is no goal.
struct WritingGoals
{
    std::int64_t daily = 0;
    std::int64_t session = 0;
    bool operator==(const WritingGoals&) const = default;
};

// The goals set, or none; a stored value that cannot be read counts as none and is logged.
[[nodiscard]] Result<WritingGoals> loadWritingGoals(Store& store);
[[nodiscard]] VoidResult saveWritingGoals(Store& store, const WritingGoals& goals);

} // namespace fenn::store
