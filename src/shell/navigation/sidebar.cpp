/*
 * Assembles the sidebar from a header, a scrolling stack of three groups, the Trash row and a
 * footer, and paints the panel behind them. Clicks are passed on as signals for the owner to act
 * on. The resize strip belongs to no layout: resizeEvent places it, and eventFilter turns its
 * mouse events into width requests. The sidebar does not apply those widths itself.
 */
#include "sidebar.h"

#include "shell/widgets/icon_button.h"
#include "shell/widgets/theme.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace fenn::shell {

namespace {

// The strip lies over the content and takes no layout space from it.
constexpr int kStripWidth = 6;

QFrame* separator()
{
    auto* line = new QFrame;
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(theme::css(theme::sidebarBorder)));
    return line;
}

} // namespace

// Widths out of range move to the nearer limit: 150 gives 200 and 600 gives 480.
int clampSidebarWidth(int width) { return std::clamp(width, kSidebarMinWidth, kSidebarMaxWidth); }

// Most children start without a parent and get one when a layout takes them in. The resize strip
// is parented at once because no layout will do it.
Sidebar::Sidebar(QWidget* parent)
    : QWidget(parent), m_header(new QPushButton), m_headerName(new QLabel),
      m_series(new SidebarGroup("Series", "+ Add Series")),
      m_books(new SidebarGroup("Books", "+ Add Book")),
      m_chapters(new SidebarGroup("Chapters", "+ Add Chapter")),
      m_trash(new SidebarEntry("Trash", SidebarEntry::Role::Item)),
      m_settings(new IconButton(":/gear.svg", "Settings")),
      m_toggle(new IconButton(":/sidebar.leading.svg", "Toggle Sidebar")),
      m_resizeStrip(new QWidget(this))
{
    setObjectName("sidebar");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 8);
    layout->setSpacing(0);

    // Header: the workspace name with an up-and-down chevron.
    m_header->setObjectName("workspaceHeader");
    m_header->setCursor(Qt::PointingHandCursor);
    m_header->setFixedHeight(40);
    m_header->setStyleSheet(QStringLiteral("QPushButton#workspaceHeader { background: transparent; border: none; "
                                           "border-radius: 6px; text-align: left; } "
                                           "QPushButton#workspaceHeader:hover { background: %1; }")
                                .arg(theme::css(theme::sidebarAccent)));
    // The button has no text of its own; a layout inside it holds the name and the chevron. Plain
    // labels ignore mouse presses, so a click on either still reaches the button.
    auto* headerRow = new QHBoxLayout(m_header);
    headerRow->setContentsMargins(10, 0, 10, 0);
    m_headerName->setStyleSheet(QStringLiteral("color: %1; font-size: 16px; font-weight: 500;")
                                    .arg(theme::css(theme::sidebarAccentForeground)));
    auto* chevron = new QLabel("\u2195");
    chevron->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(theme::css(theme::mutedForeground)));
    headerRow->addWidget(m_headerName, 1);
    headerRow->addWidget(chevron);
    auto* headerBox = new QHBoxLayout;
    headerBox->setContentsMargins(8, 0, 8, 8);
    headerBox->addWidget(m_header);
    layout->addLayout(headerBox);
    // The point lies 4 px to the right of the header's top right corner, in screen coordinates.
    connect(m_header, &QPushButton::clicked, this,
            [this] { emit workspaceMenuRequested(m_header->mapToGlobal(QPoint(m_header->width() + 4, 0))); });

    // The three groups, scrolling together when they do not fit.
    auto* groups = new QWidget;
    auto* groupsLayout = new QVBoxLayout(groups);
    groupsLayout->setContentsMargins(0, 0, 0, 0);
    groupsLayout->setSpacing(0);
    groupsLayout->addWidget(separator());
    groupsLayout->addWidget(m_series);
    groupsLayout->addWidget(separator());
    groupsLayout->addWidget(m_books);
    groupsLayout->addWidget(separator());
    groupsLayout->addWidget(m_chapters);
    // Takes up spare height, so that short groups stay at the top.
    groupsLayout->addStretch();
    auto* scroll = new QScrollArea;
    scroll->setObjectName("sidebarScroll");
    scroll->setWidget(groups);
    // The groups follow the viewport's width, which gives the rows the visible width to cut their
    // names to.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A scroll area makes its widget fill its own background, which would cover the panel drawn in
    // paintEvent. The second selector reaches that widget, which sits inside the viewport.
    scroll->setStyleSheet("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }");
    // The only stretch in the column: the lists take the free height, which keeps the Trash and
    // the footer at the bottom.
    layout->addWidget(scroll, 1);

    // The Trash, at the foot of the lists.
    layout->addWidget(separator());
    auto* trashBox = new QHBoxLayout;
    trashBox->setContentsMargins(8, 6, 8, 0);
    m_trash->setObjectName("trashEntry");
    trashBox->addWidget(m_trash);
    layout->addLayout(trashBox);
    connect(m_trash, &SidebarEntry::clicked, this, &Sidebar::trashClicked);

    // Footer.
    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(12, 8, 12, 0);
    footer->addWidget(m_settings);
    footer->addStretch();
    footer->addWidget(m_toggle);
    layout->addLayout(footer);
    connect(m_settings, &IconButton::clicked, this, &Sidebar::settingsClicked);
    connect(m_toggle, &IconButton::clicked, this, &Sidebar::toggleClicked);

    m_resizeStrip->setCursor(Qt::SplitHCursor);
    m_resizeStrip->setObjectName("resizeStrip");
    // The strip is a plain QWidget, so its presses, moves and releases are handled in this class's
    // eventFilter.
    m_resizeStrip->installEventFilter(this);
}

void Sidebar::setWorkspaceName(const QString& name)
{
    // The full name is kept because the label holds only the cut text, which must be cut afresh
    // from the whole name at each new width.
    m_workspaceName = name;
    m_header->setAccessibleName(name);
    m_headerName->setToolTip(name);
    elideWorkspaceName();
}

void Sidebar::setTrashCount(std::int64_t count)
{
    m_trash->setNote(count > 0 ? QString::number(count) : QString());
    m_trash->setAccessibleName(
        count > 0 ? QStringLiteral("Trash, %1 %2").arg(count).arg(count == 1 ? "item" : "items")
                  : QStringLiteral("Trash, empty"));
}

void Sidebar::elideWorkspaceName()
{
    // The margins use 36 px (8 and 10 on either side) and the rest of the 64 is left for the
    // chevron and spacing: a 256 px sidebar gives the name up to 192. The floor of 40 keeps the
    // limit positive when the widget is very narrow.
    m_headerName->setText(m_headerName->fontMetrics().elidedText(m_workspaceName, Qt::ElideRight,
                                                                  std::max(40, width() - 64)));
}

void Sidebar::setOverlay(bool overlay)
{
    m_overlay = overlay;
    // Without the strip no drag can start, so an overlay asks for no widths.
    m_resizeStrip->setVisible(!overlay);
    update();
}

void Sidebar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath panel;
    if (m_overlay) {
        // Sliding in over the page: an opaque panel with square corners.
        painter.fillRect(rect(), theme::background);
        painter.setPen(QPen(theme::sidebarBorder, 1));
        painter.drawLine(rect().topRight(), rect().bottomRight());
        return;
    }
    // Half a pixel inwards, the 1 px outline falls on whole pixels and is not clipped at the
    // widget's edge.
    panel.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    // No background blur in widgets: a faint fill keeps the panel readable over the window.
    painter.fillPath(panel, QColor(255, 255, 255, 6));
    painter.setPen(QPen(theme::sidebarBorder, 1));
    painter.drawPath(panel);
}

void Sidebar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // No layout moves the strip, so it is put back on the right edge at each resize, and raised to
    // get the pointer before the content under it.
    m_resizeStrip->setGeometry(width() - kStripWidth, 0, kStripWidth, height());
    m_resizeStrip->raise();
    elideWorkspaceName();
}

bool Sidebar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_resizeStrip)
        return QWidget::eventFilter(watched, event);
    // Read only in the mouse cases below: other events are no QMouseEvent.
    const auto pointerX = [event] {
        // Screen coordinates are needed because the strip moves along with the sidebar's edge; a
        // position relative to the strip would shift during the drag.
        return int(static_cast<QMouseEvent*>(event)->globalPosition().x());
    };
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_dragging = true;
        // Start width and pointer are noted once and each move is measured from them, so clamping
        // leaves no drift. From 256 with the pointer at 500, moving to 540 asks for 296, to 900
        // for 480 (656 clamped), and back to 540 for 296 again.
        m_dragStartWidth = width();
        m_dragStartX = pointerX();
        // No text selection anywhere while dragging: the pointer is grabbed by the strip.
        QApplication::setOverrideCursor(Qt::SplitHCursor);
        return true;
    case QEvent::MouseMove:
        if (m_dragging)
            emit widthRequested(clampSidebarWidth(m_dragStartWidth + pointerX() - m_dragStartX));
        return true;
    case QEvent::MouseButtonRelease:
        // Qt stacks override cursors, so each one set needs exactly one restore. The release that
        // follows a double-click finds no drag, as the double-click starts none, and must not
        // restore again.
        if (m_dragging) {
            m_dragging = false;
            QApplication::restoreOverrideCursor();
        }
        return true;
    case QEvent::MouseButtonDblClick:
        emit widthResetRequested();
        return true;
    default: return QWidget::eventFilter(watched, event);
    }
}

} // namespace fenn::shell
