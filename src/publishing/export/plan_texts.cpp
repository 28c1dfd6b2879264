/*
 * Turns the plans, notes and bible entries of a store into plain texts for an archive. Item texts
 * are keyed by path and built in two passes, first the items that have notes and then the
 * remaining plans. Bible entries are grouped by series slug, their notes matched by entry id. The
 * first failure ends the reading, so a caller gets either all the texts or an error.
 */
#include "publishing/export/plan_texts.h"

#include "document/chapter_reader.h"
#include "store/item_path.h"

#include <fmt/format.h>

namespace fenn::publishing {

namespace {

// The plain text of a notes page, or why it cannot be read.
Result<std::string> notesPlainText(const std::string& stored, const std::string& whose)
{
    // The stored word "null" means no notes and gives an empty text, not a damaged page.
    if (stored == "null")
        return std::string();
    auto nodes = document::readChapterNodes(stored);
    if (!nodes)
        return fail(ErrorKind::Damaged, fmt::format("the notes of '{}' cannot be read: {}", whose,
                                                    nodes.error().message));
    return chapterPlainText(*nodes);
}

// Puts one blank line between parts; an empty part adds nothing, so no stray separators appear.
void appendPart(std::string& text, const std::string& part)
{
    if (part.empty())
        return;
    if (!text.empty())
        text += "\n\n";
    text += part;
}

} // namespace

// Empty fields leave out their heading too. Status "Draft", label "Red", no synopsis and notes
// "Check dates" give "Status: Draft", "Label: Red", a blank line, "Notes", "Check dates". With
// everything empty the result is empty, which readArchivePlanTexts relies on to skip an item.
std::string planFileText(const store::ItemPlan& plan, const std::string& notesText)
{
    std::string fields;
    if (!plan.status.empty())
        fields += "Status: " + plan.status;
    if (!plan.label.empty())
        fields += (fields.empty() ? "" : "\n") + ("Label: " + plan.label);
    std::string text = fields;
    appendPart(text, plan.synopsis.empty() ? std::string() : "Synopsis\n" + plan.synopsis);
    appendPart(text, notesText.empty() ? std::string() : "Notes\n" + notesText);
    return text;
}

// Name and kind are written even when the rest is empty, so an entry always has a text. Aliases
// "Al" and "Bo" become "Also: Al, Bo"; the notes follow a blank line, without a heading.
std::string entryFileText(const store::BibleEntry& entry, const std::string& notesText)
{
    std::string text = entry.name + "\nKind: " + entry.kind;
    if (!entry.aliases.empty()) {
        text += "\nAlso: ";
        for (std::size_t i = 0; i < entry.aliases.size(); ++i)
            text += (i ? ", " : "") + entry.aliases[i];
    }
    if (!entry.description.empty())
        text += "\n" + entry.description;
    appendPart(text, notesText);
    return text;
}

Result<ArchivePlanTexts> readArchivePlanTexts(store::Store& store)
{
    ArchivePlanTexts texts;
    auto plans = store::loadItemPlans(store);
    if (!plans)
        return fail(std::move(plans.error()));
    // The items with notes; those with a status, label or synopsis only come after.
    auto read = store::forEachPlanText(store, {}, {}, [&](store::PlanText& text) -> VoidResult {
        const std::string path = store::itemPath(text.item);
        auto notes = notesPlainText(text.notes, path);
        if (!notes)
            return fail(std::move(notes.error()));
        // Notes may exist for an item without a plan; a default plan then leaves just the notes
        // section.
        const auto plan = plans->find(path);
        // A page emptied again is no file.
        if (std::string file =
                planFileText(plan == plans->end() ? store::ItemPlan{} : plan->second, *notes);
            !file.empty())
            texts.items[path] = std::move(file);
        return {};
    });
    if (!read)
        return fail(std::move(read.error()));
    // Items already present hold their notes as well, so writing them again from the plan alone
    // would lose those.
    for (const auto& [path, plan] : *plans)
        if (!texts.items.contains(path))
            texts.items[path] = planFileText(plan, {});
    auto entries = store::loadBibleEntries(store);
    if (!entries)
        return fail(std::move(entries.error()));
    auto entryNotes = store::loadBibleEntryNotes(store);
    if (!entryNotes)
        return fail(std::move(entryNotes.error()));
    for (const store::BibleEntry& entry : *entries) {
        const auto stored = entryNotes->find(entry.id);
        // An entry without stored notes is passed as "null" and so reads as empty.
        auto notes =
            notesPlainText(stored == entryNotes->end() ? "null" : stored->second, entry.name);
        if (!notes)
            return fail(std::move(notes.error()));
        texts.bibles[entry.seriesSlug].push_back(
            {entry.kind, entry.name, entryFileText(entry, *notes)});
    }
    return texts;
}

} // namespace fenn::publishing
