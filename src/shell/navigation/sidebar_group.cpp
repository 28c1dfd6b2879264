/*
 * Keeps a collapsible list of rows under a header button. The list layout holds the item rows in
 * order and, last, one add row that is made in the constructor and stays. The slugs run parallel
 * to the item rows, and setItems rebuilds both together, so a position found in one is valid in
 * the other. Clicks are reported by slug, menu and delete requests by index.
 */
#include "sidebar_group.h"

#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace fenn::shell {

SidebarGroup::SidebarGroup(const QString& label, const QString& addText, QWidget* parent)
    : QWidget(parent), m_label(label), m_header(new QToolButton), m_list(new QWidget),
      m_listLayout(new QVBoxLayout(m_list))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(2);
    m_header->setObjectName("groupLabel");
    m_header->setAutoRaise(true);
    m_header->setCursor(Qt::PointingHandCursor);
    m_header->setStyleSheet("QToolButton#groupLabel { color: rgba(255, 255, 255, 0.56); font-size: 12px; "
                            "font-weight: 500; border: none; padding: 4px 8px; }");
    layout->addWidget(m_header, 0, Qt::AlignLeft);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(1);
    layout->addWidget(m_list);

    auto* add = new SidebarEntry(addText, SidebarEntry::Role::Add);
    m_listLayout->addWidget(add);
    connect(add, &SidebarEntry::clicked, this, &SidebarGroup::addClicked);
    connect(m_header, &QToolButton::clicked, this, [this] { setExpanded(!m_expanded); });
    updateLabel();
}

void SidebarGroup::setItems(const std::vector<Item>& items, const std::string& selectedSlug)
{
    // Everything but the trailing add entry is rebuilt.
    std::optional<int> focused;
    // The bound leaves out the add row, which outlives the rebuild and keeps its focus by itself.
    for (int i = 0; i + 1 < m_listLayout->count(); ++i)
        if (m_listLayout->itemAt(i)->widget()->hasFocus())
            focused = i;
    // Rows go from the front until only the add row, the last one, remains.
    while (m_listLayout->count() > 1)
        delete m_listLayout->takeAt(0)->widget();
    m_slugs.clear();
    int index = 0;
    for (const auto& item : items) {
        auto* entry = new SidebarEntry(QString::fromStdString(item.name), SidebarEntry::Role::Item);
        entry->setSelected(item.slug == selectedSlug);
        m_listLayout->insertWidget(index, entry);
        m_slugs.push_back(item.slug);
        // The slug is copied into the handler because the caller's list may be gone by the time of
        // a click.
        connect(entry, &SidebarEntry::clicked, this, [this, slug = item.slug] { emit itemClicked(slug); });
        // The index stays right until the next setItems, which deletes the row and this connection
        // with it.
        connect(entry, &SidebarEntry::contextMenuRequested, this,
                [this, index](const QPoint& at) { emit itemContextMenuRequested(index, at); });
        connect(entry, &SidebarEntry::deleteRequested, this,
                [this, index] { emit itemDeleteRequested(index); });
        ++index;
    }
    // Deleting the focused row drops the focus, so the row now in its place gets it, or the last
    // one: position 2 with two rows left gives 1. With no items, position 0 is the add row.
    if (focused)
        m_listLayout->itemAt(index > 0 ? std::min(*focused, index - 1) : 0)->widget()->setFocus();
}

void SidebarGroup::setProgress(const std::string& slug, std::optional<double> fraction,
                               const QString& toolTip)
{
    const auto found = std::find(m_slugs.begin(), m_slugs.end(), slug);
    if (found == m_slugs.end())
        return;
    auto* entry =
        static_cast<SidebarEntry*>(m_listLayout->itemAt(int(found - m_slugs.begin()))->widget());
    // This lives in the row alone, so after setItems the new rows have no bar or tooltip until
    // they are set again.
    entry->setProgress(fraction);
    entry->setToolTip(toolTip);
}

void SidebarGroup::setExpanded(bool expanded)
{
    m_expanded = expanded;
    m_list->setVisible(expanded);
    updateLabel();
}

void SidebarGroup::focusSelected()
{
    // The add row is among the entries, so the list has at least one, and with nothing selected
    // front() can take the focus.
    const QList<SidebarEntry*> all = entries();
    const auto selected = std::find_if(
        all.begin(), all.end(), [](const SidebarEntry* entry) { return entry->isSelected(); });
    (selected == all.end() ? all.front() : *selected)->setFocus();
}

QList<SidebarEntry*> SidebarGroup::entries() const
{
    QList<SidebarEntry*> result;
    for (int i = 0; i < m_listLayout->count(); ++i)
        result << static_cast<SidebarEntry*>(m_listLayout->itemAt(i)->widget());
    return result;
}

void SidebarGroup::updateLabel()
{
    // A chevron after the label: right while closed, down while open.
    m_header->setText(m_label + (m_expanded ? "  \u2304" : "  \u203A"));
    // The accessible name leaves out the chevron, which is part of the visible text.
    m_header->setAccessibleName(m_label);
}

} // namespace fenn::shell
