#pragma once

#include <QMenu>

#include <functional>

class QWidgetAction;

namespace fenn::shell {

// The handlers an entry kind offers; an entry whose handler is empty is not shown.
struct ItemMenuHandlers
{
    std::function<void()> onRename;
    std::function<void()> onDelete;
    std::function<void()> onMoveUp;
    std::function<void()> onMoveDown;
    std::function<void()> onMetadata;
    std::function<void()> onExportEpub;
    std::function<void()> onExportDocx;
    std::function<void()> onExportPdf;
    std::function<void()> onRestore;
    std::function<void()> onSetTarget; // shown after "Metadata..."
};

// The context menu of a series, book or chapter entry at `index` of a list of `count`.
// "Move Up" is disabled for the first entry, "Move Down" for the last; "Delete" is drawn in
// the destructive colour.
class ItemContextMenu : public QMenu
{
    Q_OBJECT
public:
    ItemContextMenu(int index, int count, ItemMenuHandlers handlers, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidgetAction* destructiveEntry(const QString& text, const std::function<void()>& handler);
    QWidgetAction* m_destructive = nullptr;
};

} // namespace fenn::shell
