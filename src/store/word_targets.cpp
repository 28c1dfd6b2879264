/*
 * Reads and writes word targets and writing goals as metadata entries. Each target has its own
 * key, while both goals share one JSON record. Reading is lenient about content: unusable values
 * count as not set, and only a failing metadata call becomes an error.
 */
#include "word_targets.h"

#include "host/json_text.h"
#include "host/logging.h"
#include "metadata.h"

#include <algorithm>

namespace fenn::store {

namespace {

// A goal as stored: a positive whole number, anything else none.
std::int64_t goalOf(const nlohmann::ordered_json& record, const char* name)
{
    const auto found = record.find(name);
    // A number written with a fraction is refused even when it is whole: 500 counts, 500.0 does
    // not. A negative one ends as 0 below.
    if (found == record.end() || !found->is_number_integer())
        return 0;
    return std::max<std::int64_t>(0, found->get<std::int64_t>());
}

} // namespace

Result<WordTargets> loadWordTargets(Store& store)
{
    auto entries = getMetadataWithPrefix(store, kWordTargetPrefix);
    if (!entries)
        return fail(std::move(entries.error()));
    WordTargets targets;
    for (auto& [path, value] : *entries)
        if (const auto words = wholeNumberValue(value); words && *words > 0)
            targets.emplace(std::move(path), *words);
    return targets;
}

VoidResult setWordTarget(Store& store, const std::string& path, std::int64_t words)
{
    const std::string key = kWordTargetPrefix + path;
    // No target is kept as a missing entry, not as a stored 0.
    if (words <= 0)
        return removeMetadata(store, key);
    // A target of 50000 for "series/book" is stored as the text "50000" under
    // "word-target:series/book".
    return setMetadata(store, key, std::to_string(words));
}

Result<WritingGoals> loadWritingGoals(Store& store)
{
    auto stored = getMetadata(store, kWritingGoalsKey);
    if (!stored)
        return fail(std::move(stored.error()));
    // The outer result tells whether the read worked, the inner optional whether goals were ever
    // saved.
    if (!*stored)
        return WritingGoals{};
    const auto record = host::parseJsonText(**stored);
    if (!record || !record->is_object()) {
        host::moduleLogger("fenn_store::word_targets")
            ->warn("writing goals {} cannot be read; no goals are set", **stored);
        return WritingGoals{};
    }
    return WritingGoals{goalOf(*record, "daily"), goalOf(*record, "session")};
}

VoidResult saveWritingGoals(Store& store, const WritingGoals& goals)
{
    const nlohmann::ordered_json record{{"daily", goals.daily}, {"session", goals.session}};
    return setMetadata(store, kWritingGoalsKey, record.dump());
}

} // namespace fenn::store
