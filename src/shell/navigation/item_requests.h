#pragma once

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

// "workspace", "series", "book", "chapter".
QString typeWord(ItemType type);

// "Rename Series", "Rename Workspace", ...
QString renameTitle(ItemType type);

// "Delete book?" and "This will permanently delete "Name" and all its chapters. This action
// cannot be undone."
QString deleteTitle(ItemType type);
QString deleteMessage(ItemType type, const QString& name);

} // namespace fenn::shell
