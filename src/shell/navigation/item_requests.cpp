#include "item_requests.h"

namespace fenn::shell {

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

QString deleteTitle(ItemType type) { return "Delete " + typeWord(type) + "?"; }

QString deleteMessage(ItemType type, const QString& name)
{
    QString tail;
    if (type == ItemType::Series)
        tail = " and all its books and chapters";
    else if (type == ItemType::Book)
        tail = " and all its chapters";
    return "This will permanently delete \"" + name + "\"" + tail + ". This action cannot be undone.";
}

} // namespace fenn::shell
