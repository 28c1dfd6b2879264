/*
 * Turns a pending rename or delete into what the store and the dialogs need: an address made of
 * slugs, and the titles and messages to show. Each function works from its arguments alone; the
 * rename title builds on the type word and the delete message on the counted text.
 */
#include "item_requests.h"

namespace fenn::shell {

store::ItemAddress itemAddress(const DeleteRequest& request)
{
    switch (request.type) {
    case ItemType::Series:
        return {store::ItemKind::Series, request.slug, {}, {}};
    case ItemType::Book:
        return {store::ItemKind::Book, request.seriesSlug, request.slug, {}};
    case ItemType::Workspace:
    case ItemType::Chapter:
        break;
    }
    // The item's own slug fills the slot of its level, after its parents' slugs. A Workspace
    // request would also end here, so callers must not pass one.
    return {store::ItemKind::Chapter, request.seriesSlug, request.bookSlug, request.slug};
}

QString typeWord(ItemType type)
{
    switch (type) {
    case ItemType::Workspace: return "workspace";
    case ItemType::Series: return "series";
    case ItemType::Book: return "book";
    case ItemType::Chapter: return "chapter";
    }
    return {};
}

QString renameTitle(ItemType type)
{
    QString word = typeWord(type);
    word[0] = word[0].toUpper();
    return "Rename " + word;
}

QString deleteTitle(const QString& name)
{
    return "Move \"" + name + "\" to the Trash?";
}

QString deleteMessage(ItemType type, const workspace::ItemSummary& summary, const QLocale& locale)
{
    if (type == ItemType::Chapter)
        return "It holds " + countedText(summary.held.words, "word", "words", locale) + " and " +
               countedText(summary.snapshots, "saved version", "saved versions", locale) + ".";
    return "It holds " + countedText(summary.held.chapters, "chapter", "chapters", locale) +
           " and " + countedText(summary.held.words, "word", "words", locale) + ".";
}

QString countedText(std::int64_t count, const char* one, const char* many, const QLocale& locale)
{
    // Only exactly 1 takes the singular, so 0 gives "0 words".
    return locale.toString(qint64(count)) + " " + (count == 1 ? one : many);
}

} // namespace fenn::shell
