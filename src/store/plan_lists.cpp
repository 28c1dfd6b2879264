/*
 * Reads and writes the lists of statuses, labels and kinds as one JSON object under a single
 * metadata key. Loading starts from the defaults and replaces each list whose stored form can be
 * read; writing cleans the lists and dumps them. Both directions pass through cleanNames and
 * cleanLabels, so the same rules for trimming, repeats and colours hold on either side. namesIn
 * and labelsIn decide what counts as readable, both for loading and for setting a damaged text
 * aside before it is replaced.
 */
#include "plan_lists.h"

#include "host/json_text.h"
#include "host/logging.h"
#include "metadata.h"
#include "store_transaction.h"

#include <QDateTime>
#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <set>

namespace fenn::store {

namespace {

using Json = nlohmann::ordered_json;

// Distinct on the dark window and on the ivory card alike.
constexpr std::array<const char*, 8> kPalette{"#e11d48", "#f59e0b", "#10b981", "#0ea5e9",
                                              "#8b5cf6", "#ec4899", "#84cc16", "#64748b"};

// Text of nothing but blanks gives the empty string, which the cleaning below drops. In " To Do "
// the first kept character is at 1 and the last at 5, so five characters are taken.
std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

bool isColour(const std::string& text)
{
    // The size is tested first, so text[0] is read only when there are seven characters. The cast
    // is needed because isxdigit is undefined for a negative char.
    return text.size() == 7 && text[0] == '#' &&
           std::all_of(text.begin() + 1, text.end(),
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

// The set finds repeats and the vector keeps the order, so the first of two equal names holds its
// place: {"A", " B", "B", ""} becomes {"A", "B"}. Names are compared exactly, so case matters.
std::vector<std::string> cleanNames(const std::vector<std::string>& names)
{
    std::vector<std::string> clean;
    std::set<std::string> seen;
    for (const std::string& name : names) {
        std::string kept = trimmed(name);
        if (!kept.empty() && seen.insert(kept).second)
            clean.push_back(std::move(kept));
    }
    return clean;
}

// A colour that fails isColour is replaced by one chosen against the labels kept so far: a first
// label with "red" gets "#e11d48", and a second with no colour gets "#f59e0b".
std::vector<PlanLabel> cleanLabels(const std::vector<PlanLabel>& labels)
{
    std::vector<PlanLabel> clean;
    std::set<std::string> seen;
    for (const PlanLabel& label : labels) {
        std::string name = trimmed(label.name);
        if (name.empty() || !seen.insert(name).second)
            continue;
        clean.push_back(
            {std::move(name), isColour(label.colour) ? label.colour : nextLabelColour(clean)});
    }
    return clean;
}

// One list of names as stored; nothing when the member is missing or not a list of texts.
std::optional<std::vector<std::string>> namesIn(const Json& record, const char* member)
{
    const auto found = record.find(member);
    if (found == record.end() || !found->is_array())
        return std::nullopt;
    std::vector<std::string> names;
    for (const Json& name : *found) {
        // One entry that is not text rejects the whole list, so a partly read list is never
        // returned.
        if (!name.is_string())
            return std::nullopt;
        names.push_back(name.get<std::string>());
    }
    return names;
}

std::optional<std::vector<PlanLabel>> labelsIn(const Json& record)
{
    const auto found = record.find("labels");
    if (found == record.end() || !found->is_array())
        return std::nullopt;
    std::vector<PlanLabel> labels;
    for (const Json& label : *found) {
        // contains has to come before operator[], which must not be given a missing key on a const
        // object.
        if (!label.is_object() || !label.contains("name") || !label["name"].is_string())
            return std::nullopt;
        // A missing colour, or one that is not text, does not reject the list: it becomes empty
        // and cleanLabels fills it in.
        const auto colour = label.find("colour");
        labels.push_back({label["name"].get<std::string>(),
                          colour != label.end() && colour->is_string() ? colour->get<std::string>()
                                                                       : std::string()});
    }
    return labels;
}

void warn(const std::string& what, const std::string& stored)
{
    host::moduleLogger("fenn_store::plan_lists")
        ->warn("{} of the plan lists {} cannot be read; the default is used", what, stored);
}

} // namespace

bool PlanLists::hasStatus(const std::string& name) const
{
    return std::ranges::find(statuses, name) != statuses.end();
}

// The pointer leads into this object's own vector, so it holds only until labels is changed or
// destroyed; null when no label has exactly this name.
const PlanLabel* PlanLists::label(const std::string& name) const
{
    const auto found = std::ranges::find(labels, name, &PlanLabel::name);
    return found == labels.end() ? nullptr : &*found;
}

bool PlanLists::hasKind(const std::string& name) const
{
    return std::ranges::find(kinds, name) != kinds.end();
}

PlanLists defaultPlanLists()
{
    return {
        {"To Do", "First Draft", "Revised", "Final"}, {}, {"Character", "Place", "Thing", "Note"}};
}

std::string nextLabelColour(const std::vector<PlanLabel>& labels)
{
    for (const char* colour : kPalette)
        if (std::ranges::find(labels, std::string(colour), &PlanLabel::colour) == labels.end())
            return colour;
    // Reached only with eight labels or more, since every palette colour is taken: eight give
    // index 0, nine give index 1.
    return kPalette[labels.size() % kPalette.size()];
}

Result<PlanLists> loadPlanLists(Store& store)
{
    auto stored = getMetadata(store, kPlanListsKey);
    if (!stored)
        return fail(std::move(stored.error()));
    PlanLists lists = defaultPlanLists();
    if (!*stored)
        return lists;
    const auto record = host::parseJsonText(**stored);
    if (!record || !record->is_object()) {
        warn("every list", **stored);
        return lists;
    }
    // An empty stored array is readable and gives an empty list, not the default. A missing member
    // keeps the default silently; a malformed one keeps it with a warning.
    if (const auto statuses = namesIn(*record, "statuses"))
        lists.statuses = cleanNames(*statuses);
    else if (record->contains("statuses"))
        warn("the statuses", **stored);
    if (const auto labels = labelsIn(*record))
        lists.labels = cleanLabels(*labels);
    else if (record->contains("labels"))
        warn("the labels", **stored);
    if (const auto kinds = namesIn(*record, "kinds"))
        lists.kinds = cleanNames(*kinds);
    else if (record->contains("kinds"))
        warn("the kinds", **stored);
    return lists;
}

VoidResult savePlanLists(Store& store, const PlanLists& lists)
{
    // Setting a damaged text aside and storing the new lists belong in the same transaction.
    return inTransaction(store, [&] { return writePlanLists(store, lists); });
}

VoidResult writePlanLists(Store& store, const PlanLists& lists)
{
    Json labels = Json::array();
    for (const PlanLabel& label : cleanLabels(lists.labels))
        labels.push_back({{"name", label.name}, {"colour", label.colour}});
    const Json record{{"statuses", cleanNames(lists.statuses)},
                      {"labels", std::move(labels)},
                      {"kinds", cleanNames(lists.kinds)}};
    // A stored text this program cannot read is kept, not written over.
    {
        auto stored = getMetadata(store, kPlanListsKey);
        if (!stored)
            return fail(std::move(stored.error()));
        if (*stored) {
            const auto parsed = host::parseJsonText(**stored);
            // Stricter than loading: a missing list counts as damaged here too, so a stored
            // {"statuses": []} is set aside whole.
            if (!parsed || !parsed->is_object() || !namesIn(*parsed, "statuses") ||
                !labelsIn(*parsed) || !namesIn(*parsed, "kinds")) {
                const std::string key =
                    std::string(kPlanListsKey) + "-damaged:" +
                    QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
                // If the copy cannot be kept, the write stops here, before the old text is
                // replaced.
                if (auto kept = setMetadata(store, key, **stored); !kept)
                    return kept;
            }
        }
    }
    return setMetadata(store, kPlanListsKey, record.dump());
}

} // namespace fenn::store
