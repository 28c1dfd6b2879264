/*
 * Builds the English sentences and row texts that the window shows for the Trash. Counts go
 * through countedText, which gets the singular, the plural and the locale, and names are put in
 * quotes by one helper. The functions keep no state: the same arguments give the same text.
 */
#include "trash_texts.h"

#include "shell/history/history_time.h"

namespace fenn::shell {

namespace {

QString quoted(const QString& name)
{
    return "\"" + name + "\"";
}

QString chaptersAndWords(const workspace::WordsInChapters& held, const QLocale& locale)
{
    return countedText(held.chapters, "chapter", "chapters", locale) + " and " +
           countedText(held.words, "word", "words", locale);
}

} // namespace

QString movedToTrashText(const QString& name)
{
    return "Moved " + quoted(name) + " to the Trash";
}

QString restoredText(const QString& name)
{
    return "Restored " + quoted(name);
}

QString deleteForGoodTitle(const QString& name)
{
    return "Delete " + quoted(name) + " permanently?";
}

QString deleteForGoodMessage(store::ItemKind kind, const workspace::WordsInChapters& lost,
                             const QLocale& locale)
{
    // A chapter has no chapters to count, so only its words are named; a book or series names both
    // numbers.
    const QString what = kind == store::ItemKind::Chapter
                             ? countedText(lost.words, "word", "words", locale)
                             : chaptersAndWords(lost, locale);
    return "Its " + what + " will be lost. This cannot be undone.";
}

QString emptyTrashTitle()
{
    return "Empty the Trash?";
}

QString emptyTrashMessage(std::int64_t items, const workspace::WordsInChapters& lost,
                          const QLocale& locale)
{
    return "Its " + countedText(items, "item", "items", locale) +
           " will be deleted for good: " + chaptersAndWords(lost, locale) +
           ". This cannot be undone.";
}

// The caller passes in `now`, so the rows of one list can share the same moment for their ages.
TrashRowTexts trashRowTexts(const workspace::TrashItem& item, const QDateTime& now,
                            const QLocale& locale)
{
    const store::TrashEntry& entry = item.entry;
    QString kind = store::kindWord(entry.item.kind);
    // Relies on kindWord returning at least one letter, as the first one is written in place.
    kind[0] = kind[0].toUpper();
    QString where;
    if (entry.item.kind == store::ItemKind::Book)
        where = QString::fromStdString(entry.seriesName);
    else if (entry.item.kind == store::ItemKind::Chapter)
        where = QString::fromStdString(entry.seriesName) + " \u203A " +
                QString::fromStdString(entry.bookName);
    // The values fill TrashRowTexts by position, so this order must match its fields.
    return {kind, QString::fromStdString(entry.name), where,
            countedText(item.words, "word", "words", locale),
            relativeSnapshotTime(parseSavedAt(entry.deletedAt), now, locale)};
}

} // namespace fenn::shell
