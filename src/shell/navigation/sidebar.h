#pragma once

#include "sidebar_group.h"

#include <QWidget>

class QPushButton;
class QLabel;

namespace fenn::shell {

class IconButton;

// Width rules of the docked sidebar.
inline constexpr int kSidebarDefaultWidth = 256;
inline constexpr int kSidebarMinWidth = 200;
inline constexpr int kSidebarMaxWidth = 480;
int clampSidebarWidth(int width);

// The sidebar's content: the workspace header button, the "Series", "Books" and "Chapters"
// groups, the "Trash" entry with how many items it holds, and the footer with the settings and
// sidebar toggle buttons. In docked mode a 6 px
// strip on its right edge asks for new widths while dragged and for the default width on a
// double-click; the window decides.
class Sidebar : public QWidget
{
    Q_OBJECT
public:
    explicit Sidebar(QWidget* parent = nullptr);

    void setWorkspaceName(const QString& name);
    // The number beside "Trash"; none while it is empty.
    void setTrashCount(std::int64_t count);
    // Overlay mode (narrow windows): an opaque panel over the page, without the resize strip.
    void setOverlay(bool overlay);

    SidebarGroup* seriesGroup() const { return m_series; }
    SidebarGroup* booksGroup() const { return m_books; }
    SidebarGroup* chaptersGroup() const { return m_chapters; }
    SidebarEntry* trashEntry() const { return m_trash; }
    QPushButton* headerButton() const { return m_header; }
    IconButton* settingsButton() const { return m_settings; }
    IconButton* toggleButton() const { return m_toggle; }

signals:
    // The workspace menu opens to the right of the header button, aligned with its top.
    void workspaceMenuRequested(const QPoint& globalTopRight);
    void settingsClicked();
    void trashClicked();
    void toggleClicked();
    void widthRequested(int width);
    void widthResetRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void elideWorkspaceName();
    QString m_workspaceName;
    QPushButton* m_header;
    QLabel* m_headerName;
    SidebarGroup* m_series;
    SidebarGroup* m_books;
    SidebarGroup* m_chapters;
    SidebarEntry* m_trash;
    IconButton* m_settings;
    IconButton* m_toggle;
    QWidget* m_resizeStrip;
    bool m_overlay = false;
    int m_dragStartWidth = 0;
    int m_dragStartX = 0;
    bool m_dragging = false;
};

} // namespace fenn::shell
