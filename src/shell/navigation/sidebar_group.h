#pragma once

#include "sidebar_entry.h"

#include <QWidget>
#include <optional>
#include <string>
#include <vector>

class QVBoxLayout;
class QToolButton;

namespace fenn::shell {

// One collapsible sidebar group ("Series", "Books", "Chapters"): its label toggles it; it lists
// the given items with the selected one highlighted, then the add entry. The keyboard focus on
// an entry stays on the row it was on when the items change (after a delete, the next item).
class SidebarGroup : public QWidget
{
    Q_OBJECT
public:
    struct Item
    {
        std::string name;
        std::string slug;
    };

    SidebarGroup(const QString& label, const QString& addText, QWidget* parent = nullptr);

    void setItems(const std::vector<Item>& items, const std::string& selectedSlug);
    // The target bar of the item with this slug (see SidebarEntry::setProgress), and what its
    // tool tip says.
    void setProgress(const std::string& slug, std::optional<double> fraction,
                     const QString& toolTip);
    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);

    // Gives the keyboard focus to the selected entry, else the first (the add entry when the
    // list is empty).
    void focusSelected();

    // The entry widgets in order, the add entry last (for tests and accessibility checks).
    QList<SidebarEntry*> entries() const;

signals:
    void itemClicked(const std::string& slug);
    void itemContextMenuRequested(int index, const QPoint& globalPosition);
    // The Delete key on the item at `index`.
    void itemDeleteRequested(int index);
    void addClicked();

private:
    void updateLabel();
    QString m_label;
    QToolButton* m_header;
    QWidget* m_list;
    QVBoxLayout* m_listLayout;
    std::vector<std::string> m_slugs; // of the item entries, in order
    bool m_expanded = true;
};

} // namespace fenn::shell
