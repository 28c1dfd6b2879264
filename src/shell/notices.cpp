/*
 * Stacks notices in a column at the bottom of the parent window. The layout doubles as the list of
 * what is shown: item 0 is the warning while m_warning is set, and the timed notices follow,
 * oldest first. Adding or removing one changes the column's size hint, which place() turns into a
 * new geometry, as it does when the window is resized.
 */
#include "notices.h"

#include "theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QVBoxLayout>

namespace fenn::shell {

namespace {

// A check mark in a circle, drawn in the notice's text colour.
QPixmap successIcon()
{
    // Painted on 32 by 32 device pixels but addressed as 16 by 16, so the lines stay sharp on
    // high-density screens. The circle's 1.5 wide pen reaches from 0.25 to 15.75, just inside the
    // pixmap.
    const qreal ratio = 2.0;
    QPixmap pixmap(QSize(16, 16) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme::popoverForeground, 1.5));
    painter.drawEllipse(QRectF(1, 1, 14, 14));
    painter.drawPolyline(QPolygonF({QPointF(4.8, 8.2), QPointF(7, 10.4), QPointF(11.2, 5.8)}));
    return pixmap;
}

// An exclamation mark in a circle, for the lasting warning.
QPixmap warningIcon()
{
    const qreal ratio = 2.0;
    QPixmap pixmap(QSize(16, 16) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme::popoverForeground, 1.5));
    painter.drawEllipse(QRectF(1, 1, 14, 14));
    painter.drawLine(QPointF(8, 4.5), QPointF(8, 9));
    painter.drawPoint(QPointF(8, 11.5));
    return pixmap;
}

// One notice: an icon and a line of text on a rounded plate.
QWidget* makeNotice(const QString& text, const QColor& fill, const QPixmap& icon,
                    const char* textName)
{
    // Has no parent yet: it belongs to the caller until it is added to a layout. The object name
    // keeps the plate's fill and border from reaching the labels inside.
    auto* notice = new QWidget;
    notice->setObjectName("notice");
    notice->setAttribute(Qt::WA_StyledBackground);
    notice->setStyleSheet(
        QStringLiteral("QWidget#notice { background: %1; border: 1px solid %2; "
                       "border-radius: 8px; } QLabel { color: %3; font-size: 13px; }")
            .arg(theme::css(fill), theme::css(theme::border),
                 theme::css(theme::popoverForeground)));
    auto* row = new QHBoxLayout(notice);
    row->setContentsMargins(14, 10, 16, 10);
    row->setSpacing(8);
    auto* iconLabel = new QLabel;
    iconLabel->setPixmap(icon);
    auto* label = new QLabel(text);
    // warningText() and shownTexts() find labels by this name, which keeps the two kinds apart.
    label->setObjectName(textName);
    row->addWidget(iconLabel);
    row->addWidget(label);
    return notice;
}

} // namespace

Notices::Notices(QWidget* window) : QWidget(window)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    window->installEventFilter(this);
    place();
}

void Notices::show(const QString& text, Fill fill)
{
    auto* list = static_cast<QVBoxLayout*>(layout());
    // With the warning and three notices the layout holds 4 items, so 3 count as shown and item 1,
    // the oldest notice, goes before the new one is added.
    const int shown = list->count() - (m_warning ? 1 : 0);
    if (shown >= kMaxShown)
        delete list->itemAt(m_warning ? 1 : 0)->widget();

    const QColor& fillColour = fill == Fill::WindowBackground ? theme::background : theme::popover;
    auto* notice = makeNotice(text, fillColour, successIcon(), "noticeText");
    list->addWidget(notice, 0, Qt::AlignHCenter);
    // The notice is also the timer's context, so one deleted early to make room takes its pending
    // call with it.
    QTimer::singleShot(kDurationMs, notice, [notice] { notice->deleteLater(); });

    QWidget::show();
    raise();
    place();
}

void Notices::setWarning(const QString& text)
{
    // Deleted at once rather than later, so that the layout never holds two warnings and the index
    // used in show() stays right.
    delete m_warning;
    m_warning = nullptr;
    if (!text.isEmpty()) {
        m_warning = makeNotice(text, theme::popover, warningIcon(), "warningText");
        static_cast<QVBoxLayout*>(layout())->insertWidget(0, m_warning, 0, Qt::AlignHCenter);
        QWidget::show();
        raise();
    }
    place();
}

QString Notices::warningText() const
{
    return m_warning ? m_warning->findChild<QLabel*>("warningText")->text() : QString();
}

QStringList Notices::shownTexts() const
{
    QStringList texts;
    for (const auto* label : findChildren<QLabel*>("noticeText"))
        texts << label->text();
    return texts;
}

bool Notices::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

bool Notices::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::LayoutRequest)
        place();
    return handled;
}

void Notices::place()
{
    if (!parentWidget())
        return;
    adjustSize();
    const QRect area = parentWidget()->rect();
    const QSize size = sizeHint();
    // In an 800 by 600 window, a 200 by 40 stack lands at x = 399 - 100 = 299 and y = 599 - 40 -
    // 24 = 535.
    setGeometry(area.center().x() - size.width() / 2, area.bottom() - size.height() - 24,
                size.width(), size.height());
}

} // namespace fenn::shell
