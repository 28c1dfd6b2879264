#pragma once

#include "workspace/trash_contents.h"

#include <QLocale>
#include <QString>
#include <string>

namespace fenn::shell {

enum class ItemType { Workspace, Series, Book, Chapter };

// An open rename dialog: which item, and the name it had when the dialog opened.
struct RenameRequest
{
    ItemType type;
    std::string slug;       // not for the workspace
    std::string seriesSlug; // books and chapters
    std::string bookSlug;   // chapters
    std::string currentName;
};

// An open delete confirmation.
struct DeleteRequest
{
    ItemType type; // never Workspace
    std::string slug;
    std::string seriesSlug;
    std::string bookSlug;
    std::string name;
};

// The item a delete request names, as the store addresses it.
store::ItemAddress itemAddress(const DeleteRequest& request);

// "workspace", "series", "book", "chapter".
QString typeWord(ItemType type);

// "Rename Series", "Rename Workspace", ...
QString renameTitle(ItemType type);

// The delete confirmation: "Move "Chapter 1" to the Trash?" and what goes with it: "It holds 149
// words and 6 saved versions." for a chapter, "It holds 12 chapters and 34,210 words." for a book
// or series (numbers in `locale`).
QString deleteTitle(const QString& name);
// "1 word", "34,210 words": the count in `locale` and the word for it.
QString countedText(std::int64_t count, const char* one, const char* many, const QLocale& locale);
QString deleteMessage(ItemType type, const workspace::ItemSummary& summary,
                      const QLocale& locale = {});

} // namespace fenn::shell
