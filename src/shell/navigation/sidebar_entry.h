#pragma once

#include <QAbstractButton>
#include <optional>

namespace fenn::shell {

// One 32 px sidebar row: a name cut with an ellipsis when too long, highlighted while selected
// or hovered, and on the right a quiet note when it has one (the Trash's count). An item with a
// word target shows a thin bar under its name for how far it has come. Right-clicks are
// reported, never turned into clicks; so is the Delete key on an item.
class SidebarEntry : public QAbstractButton
{
    Q_OBJECT
public:
    enum class Role { Item, Add };

    SidebarEntry(const QString& text, Role role, QWidget* parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    // How much of the item's target is met, 0 to 1; nothing without a target (no bar).
    void setProgress(std::optional<double> fraction);
    std::optional<double> progress() const { return m_progress; }
    void setNote(const QString& note);
    QString note() const { return m_note; }
    QSize sizeHint() const override;

signals:
    void contextMenuRequested(const QPoint& globalPosition);
    void deleteRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Role m_role;
    bool m_selected = false;
    std::optional<double> m_progress;
    QString m_note;
};

} // namespace fenn::shell
