/*
 * Paints one sidebar row by hand and reports what the user does with it. The setters store state
 * and ask for a repaint; paintEvent derives the background, colours, note and bar from that state
 * and the pointer's position. Ordinary clicks come from QAbstractButton, while menu and delete
 * requests are sent for the Item role alone.
 */
#include "sidebar_entry.h"

#include "shell/widgets/progress_bar.h"
#include "shell/widgets/theme.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace fenn::shell {

SidebarEntry::SidebarEntry(const QString& text, Role role, QWidget* parent)
    : QAbstractButton(parent), m_role(role)
{
    setText(text);
    setAccessibleName(text);
    // Brings a repaint when the pointer enters or leaves, which the underMouse checks in
    // paintEvent depend on.
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont entryFont = font();
    entryFont.setPixelSize(14);
    setFont(entryFont);
}

void SidebarEntry::setSelected(bool selected)
{
    m_selected = selected;
    QFont entryFont = font();
    entryFont.setWeight(selected ? QFont::Medium : QFont::Normal);
    setFont(entryFont);
    update();
}

void SidebarEntry::setProgress(std::optional<double> fraction)
{
    if (fraction == m_progress)
        return;
    m_progress = fraction;
    update();
}

void SidebarEntry::setNote(const QString& note)
{
    m_note = note;
    update();
}

// The size policy fixes the height at 32; the width is only a hint, and rows stretch to fill the
// list.
QSize SidebarEntry::sizeHint() const { return {120, 32}; }

void SidebarEntry::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_selected || underMouse()) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 6, 6);
        painter.fillPath(shape, theme::sidebarAccent);
    }
    // An Add row stays muted even when hovered; only its background changes.
    const QColor colour = m_role == Role::Add ? theme::mutedForeground
                          : (m_selected || underMouse()) ? theme::sidebarAccentForeground
                                                         : theme::sidebarForeground;
    painter.setPen(colour);
    // With a bar, the name moves up to leave it room below, inside the same row.
    QRect textArea = rect().adjusted(8, 0, -8, m_progress ? -5 : 0);
    if (!m_note.isEmpty()) {
        painter.save();
        painter.setPen(theme::mutedForeground);
        painter.drawText(textArea, Qt::AlignVCenter | Qt::AlignRight, m_note);
        painter.restore();
        // The name gets what the note leaves, less a gap of 8: in a 200 px row the area is 184
        // wide, and a 20 px note leaves 156.
        textArea.setRight(textArea.right() - fontMetrics().horizontalAdvance(m_note) - 8);
    }
    painter.drawText(textArea, Qt::AlignVCenter | Qt::AlignLeft,
                     fontMetrics().elidedText(text(), Qt::ElideRight, textArea.width()));
    if (m_progress)
        paintProgressBar(painter, QRectF(8, height() - 8, width() - 16, 2), *m_progress);
}

void SidebarEntry::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_role == Role::Item)
        emit contextMenuRequested(event->globalPos());
}

void SidebarEntry::keyPressEvent(QKeyEvent* event)
{
    // Backspace counts too, as it is what the main delete key sends on a Mac. Other keys go on to
    // QAbstractButton, so Space still clicks.
    if (m_role == Role::Item &&
        (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)) {
        emit deleteRequested();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

} // namespace fenn::shell
