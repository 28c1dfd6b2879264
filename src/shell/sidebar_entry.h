#pragma once

#include <QAbstractButton>

namespace fenn::shell {

// One 32 px sidebar row: a name cut with an ellipsis when too long, highlighted while selected
// or hovered. Right-clicks are reported, never turned into clicks.
class SidebarEntry : public QAbstractButton
{
    Q_OBJECT
public:
    enum class Role { Item, Add };

    SidebarEntry(const QString& text, Role role, QWidget* parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    QSize sizeHint() const override;

signals:
    void contextMenuRequested(const QPoint& globalPosition);

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    Role m_role;
    bool m_selected = false;
};

} // namespace fenn::shell
