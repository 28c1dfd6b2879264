#pragma once

#include "item_requests.h"
#include "workspace/trash_contents.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace fenn::shell {

// The texts of the Trash in the window; numbers are written in `locale`.

// The notice after a delete, "Moved "Chapter 1" to the Trash", and after a restore from the
// Trash list, "Restored "Chapter 1"".
QString movedToTrashText(const QString& name);
QString restoredText(const QString& name);

// Before one entry is deleted for good: "Delete "Chapter 1" permanently?" and "Its 149 words will
// be lost. This cannot be undone." ("Its 12 chapters and 34,210 words ..." for a book or series).
QString deleteForGoodTitle(const QString& name);
QString deleteForGoodMessage(store::ItemKind kind, const workspace::WordsInChapters& lost,
                             const QLocale& locale = {});

// Before the Trash is emptied: "Empty the Trash?" and "Its 3 items will be deleted for good: 12
// chapters and 34,210 words. This cannot be undone."
QString emptyTrashTitle();
QString emptyTrashMessage(std::int64_t items, const workspace::WordsInChapters& lost,
                          const QLocale& locale = {});

// One row of the Trash list: "Chapter", "Chapter 1", "Series 1 › Book 1" (a book: its series; a
// series: nothing), "149 words", "5m ago".
struct TrashRowTexts
{
    QString kind;
    QString name;
    QString where;
    QString words;
    QString deleted;
};
TrashRowTexts trashRowTexts(const workspace::TrashItem& item, const QDateTime& now,
                            const QLocale& locale = {});

} // namespace fenn::shell
