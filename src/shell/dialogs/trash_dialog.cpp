/*
 * Lists deleted entries and emits a request for whatever the user wants done with them, changing
 * nothing itself. showItems() is the way in: it replaces the entries, rebuilds the rows and opens
 * the overlay if need be. Each row carries the index of its entry in m_items, and selectedItem()
 * uses that to get from the selection back to the entry. After acting on a request the owner has
 * to call showItems() again for the list to change.
 */
#include "trash_dialog.h"

#include "shell/navigation/trash_texts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <utility>

namespace fenn::shell {

namespace {

constexpr int kWidth = 720;
constexpr int kListHeight = 320;
// The order has to match the header labels, the column count and the texts given to each row in
// showItems().
enum Column { KindColumn, NameColumn, WhereColumn, WordsColumn, DeletedColumn };

} // namespace

TrashDialog::TrashDialog(QWidget* window)
    : ModalOverlay(window), m_list(new QTreeWidget),
      m_emptyNote(new QLabel("The Trash is empty. What you delete waits here until you empty it.")),
      m_restore(new QPushButton("Restore")), m_delete(new QPushButton("Delete Permanently\u2026")),
      m_empty(new QPushButton("Empty Trash\u2026"))
{
    setAccessibleName("Trash");
    panel()->setFixedWidth(kWidth);
    auto* layout = new QVBoxLayout(panel());
    // No margins here, so the header bar reaches the panel's edges; the body below brings its own.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QPushButton* close = addHeader(layout, new QLabel("Trash"));

    auto* body = new QVBoxLayout;
    body->setContentsMargins(20, 12, 20, 20);
    body->setSpacing(12);
    m_list->setObjectName("trashList");
    m_list->setColumnCount(5);
    m_list->setHeaderLabels({"Kind", "Name", "Where", "Words", "Deleted"});
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setFrameShape(QFrame::NoFrame);
    // At most one row is selected, which is why selectedItem() can take the first.
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setFixedHeight(kListHeight);
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionsMovable(false);
    // Room for "Chapter", "1,000,000 words" and "Yesterday 12:59 PM" whatever the rows hold.
    for (const auto& [column, width] :
         {std::pair{KindColumn, 84}, std::pair{WordsColumn, 120}, std::pair{DeletedColumn, 150}}) {
        m_list->header()->setSectionResizeMode(column, QHeaderView::Fixed);
        m_list->header()->resizeSection(column, width);
    }
    // These two share what is left: 720 less 40 for the margins and 354 for the fixed columns is
    // 326, so about 163 each, and less when a scroll bar shows.
    for (const int column : {NameColumn, WhereColumn})
        m_list->header()->setSectionResizeMode(column, QHeaderView::Stretch);
    m_emptyNote->setObjectName("dialogText");
    m_emptyNote->setAlignment(Qt::AlignCenter);
    // As high as the list it replaces, so the panel keeps its size when the last entry goes.
    m_emptyNote->setFixedHeight(kListHeight);
    body->addWidget(m_list);
    body->addWidget(m_emptyNote);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    m_empty->setObjectName("outlineButton");
    m_delete->setObjectName("destructiveButton");
    m_restore->setObjectName("primaryButton");
    buttons->addWidget(m_empty);
    // Keeps "Empty Trash…" on the left, apart from the two buttons that act on the selected row.
    buttons->addStretch();
    buttons->addWidget(m_delete);
    buttons->addWidget(m_restore);
    body->addLayout(buttons);
    layout->addLayout(body);

    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &TrashDialog::updateButtons);
    // Activating a row, by keyboard or mouse as the platform has it, does the same as "Restore".
    // The signal passes a local copy of the entry, so a slot may call showItems() and replace
    // m_items while it still uses its argument.
    connect(m_list, &QTreeWidget::itemActivated, this, [this] {
        if (const auto item = selectedItem())
            emit restoreRequested(*item);
    });
    connect(m_restore, &QPushButton::clicked, this, [this] {
        if (const auto item = selectedItem())
            emit restoreRequested(*item);
    });
    connect(m_delete, &QPushButton::clicked, this, [this] {
        if (const auto item = selectedItem())
            emit deleteRequested(*item);
    });
    connect(m_empty, &QPushButton::clicked, this, &TrashDialog::emptyRequested);
    connect(close, &QPushButton::clicked, this, &TrashDialog::dismissed);
    connect(this, &ModalOverlay::escapePressed, this, &TrashDialog::dismissed);
    connect(this, &ModalOverlay::backdropClicked, this, &TrashDialog::dismissed);
}

void TrashDialog::showItems(std::vector<workspace::TrashItem> items, const QDateTime& now)
{
    m_items = std::move(items);
    m_list->clear();
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const TrashRowTexts texts = trashRowTexts(m_items[i], now);
        auto* row = new QTreeWidgetItem(
            m_list, {texts.kind, texts.name, texts.where, texts.words, texts.deleted});
        // The third row holds 2, for example. The index is valid only until m_items is next
        // replaced, which is why the rows are rebuilt with it.
        row->setData(KindColumn, Qt::UserRole, qulonglong(i));
        row->setTextAlignment(WordsColumn, Qt::AlignRight | Qt::AlignVCenter);
        // The two stretched columns can cut their text short, so the tooltips give it in full.
        row->setToolTip(NameColumn, texts.name);
        row->setToolTip(WhereColumn, texts.where);
    }
    // Exactly one of the list and the note is shown.
    m_list->setVisible(!m_items.empty());
    m_emptyNote->setVisible(m_items.empty());
    // Selects the first row as well as making it current, so "Restore" works straight away.
    if (!m_items.empty())
        m_list->setCurrentItem(m_list->topLevelItem(0));
    // Called directly because "Empty Trash…" depends on the entries, and an empty list need not
    // report a change of selection.
    updateButtons();
    // A refresh while the dialog is showing skips this. The focus is set afterwards, since open()
    // gives it to the overlay.
    if (!isVisible())
        open();
    // The hidden list cannot take the keyboard, so the overlay keeps it and Escape still works.
    if (m_items.empty())
        setFocus();
    else
        m_list->setFocus();
}

std::optional<workspace::TrashItem> TrashDialog::selectedItem() const
{
    const auto selected = m_list->selectedItems();
    if (selected.isEmpty())
        return std::nullopt;
    const auto index = selected.front()->data(KindColumn, Qt::UserRole).toULongLong();
    // Guards against a row whose index lies beyond the current entries, as an old row's can
    // between the replacing of m_items and the clearing of the list.
    return index < m_items.size() ? std::optional(m_items[index]) : std::nullopt;
}

void TrashDialog::updateButtons()
{
    const bool selected = !m_list->selectedItems().isEmpty();
    m_restore->setEnabled(selected);
    m_delete->setEnabled(selected);
    m_empty->setEnabled(!m_items.empty());
}

} // namespace fenn::shell
