#include "item_context_menu.h"

#include "shell/widgets/theme.h"

#include <QEvent>
#include <QLabel>
#include <QWidgetAction>

namespace fenn::shell {

namespace {

QAction* addEntry(QMenu& menu, const QString& text, const std::function<void()>& handler)
{
    QAction* action = menu.addAction(text);
    QObject::connect(action, &QAction::triggered, &menu, [handler] { handler(); });
    return action;
}

} // namespace

ItemContextMenu::ItemContextMenu(int index, int count, ItemMenuHandlers handlers, QWidget* parent)
    : QMenu(parent)
{
    setMinimumWidth(160);
    addEntry(*this, "Rename", handlers.onRename);
    if (handlers.onMetadata)
        addEntry(*this, "Metadata...", handlers.onMetadata);
    if (handlers.onSetTarget)
        addEntry(*this, QStringLiteral("Set Target\u2026"), handlers.onSetTarget);
    addSeparator();
    addEntry(*this, "Move Up", handlers.onMoveUp)->setEnabled(index > 0);
    addEntry(*this, "Move Down", handlers.onMoveDown)->setEnabled(index < count - 1);
    if (handlers.onExportEpub || handlers.onExportDocx || handlers.onExportPdf) {
        addSeparator();
        if (handlers.onExportEpub)
            addEntry(*this, "Export as EPUB", handlers.onExportEpub);
        if (handlers.onExportDocx)
            addEntry(*this, "Export as DOCX", handlers.onExportDocx);
        if (handlers.onExportPdf)
            addEntry(*this, "Export as PDF", handlers.onExportPdf);
    }
    if (handlers.onRestore) {
        addSeparator();
        addEntry(*this, "Restore Chapter...", handlers.onRestore);
    }
    addSeparator();
    addAction(destructiveEntry("Delete", handlers.onDelete));
}

QWidgetAction* ItemContextMenu::destructiveEntry(const QString& text, const std::function<void()>& handler)
{
    // Style sheets colour menu items by state only, so this one entry is a widget of its own
    // that keeps the destructive colour also when highlighted.
    auto* label = new QLabel(text);
    label->setObjectName("destructiveEntry");
    // A label styled by a style sheet counts as framed and would indent its text by half an "x";
    // the entry's text starts where its siblings' text starts.
    label->setIndent(0);
    label->setAttribute(Qt::WA_Hover);
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; padding: 6px 24px 6px 10px; border-radius: 4px; }"
                                        "QLabel:hover { background: %2; }")
                             .arg(theme::css(theme::destructive), theme::css(theme::accent)));
    auto* action = new QWidgetAction(this);
    action->setText(text);
    action->setDefaultWidget(label);
    connect(action, &QAction::triggered, this, [handler] { handler(); });
    label->installEventFilter(this);
    m_destructive = action;
    return action;
}

bool ItemContextMenu::eventFilter(QObject* watched, QEvent* event)
{
    if (m_destructive && watched == m_destructive->defaultWidget() &&
        event->type() == QEvent::MouseButtonRelease) {
        m_destructive->trigger();
        close();
        return true;
    }
    return QMenu::eventFilter(watched, event);
}

} // namespace fenn::shell
