#pragma once

#include "sidebar_entry.h"

#include <QWidget>

#include <string>
#include <vector>

class QVBoxLayout;
class QToolButton;

namespace fenn::shell {

// One collapsible sidebar group ("Series", "Books", "Chapters"): its label toggles it; it lists
// the given items with the selected one highlighted, then the add entry.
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
    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);

    // The entry widgets in order, the add entry last (for tests and accessibility checks).
    QList<SidebarEntry*> entries() const;

signals:
    void itemClicked(const std::string& slug);
    void itemContextMenuRequested(int index, const QPoint& globalPosition);
    void addClicked();

private:
    void updateLabel();
    QString m_label;
    QToolButton* m_header;
    QWidget* m_list;
    QVBoxLayout* m_listLayout;
    bool m_expanded = true;
};

} // namespace fenn::shell
