/*
 * Builds notices as child widgets in a vertical layout and keeps that stack sized and placed over
 * the window. The calls that show a notice build its plate, then hand it to one shared step that
 * makes room, starts its timer and brings the stack to the front; the lasting warning goes
 * straight into the first row, with no timer. Deleting a notice also takes it out of the layout
 * and clears the guarded undo pointer. The mouse attribute does not follow that pointer by itself,
 * so it has to be set again after such a deletion.
 */
#include "notices.h"

#include "shell/widgets/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace fenn::shell {

namespace {

constexpr int kMaxTextWidth = 520;

// A check mark in a circle, drawn in the notice's text colour.
QPixmap successIcon()
{
    // 32 x 32 real pixels at a ratio of 2: the painter still works in 16 x 16 coordinates, and the
    // lines stay sharp on dense screens.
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

// An exclamation mark in a circle in the danger colour, for failures and the lasting warning.
QPixmap warningIcon()
{
    const qreal ratio = 2.0;
    QPixmap pixmap(QSize(16, 16) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme::destructiveText, 1.5));
    painter.drawEllipse(QRectF(1, 1, 14, 14));
    painter.drawLine(QPointF(8, 4.5), QPointF(8, 9));
    painter.drawPoint(QPointF(8, 11.5));
    return pixmap;
}

enum class Look { Success, Warning };

// One notice: an icon and its text on a rounded plate; a warning has a border in the danger
// colour. Long texts wrap.
QWidget* makeNotice(const QString& text, const QColor& fill, Look look, const char* textName)
{
    // Has no parent yet; the stack takes ownership once a caller adds it to the layout.
    auto* notice = new QWidget;
    notice->setObjectName("notice");
    notice->setAttribute(Qt::WA_StyledBackground);
    notice->setStyleSheet(
        QStringLiteral("QWidget#notice { background: %1; border: 1px solid %2; "
                       "border-radius: 8px; } QLabel { color: %3; font-size: 13px; }")
            .arg(theme::css(fill),
                 theme::css(look == Look::Warning ? theme::destructive : theme::border),
                 theme::css(theme::popoverForeground)));
    auto* row = new QHBoxLayout(notice);
    row->setContentsMargins(14, 10, 16, 10);
    row->setSpacing(8);
    auto* iconLabel = new QLabel;
    iconLabel->setPixmap(look == Look::Warning ? warningIcon() : successIcon());
    iconLabel->setAlignment(Qt::AlignTop);
    auto* label = new QLabel(text);
    // The name sorts the notices: shownTexts(), shownFailures() and warningText() find their
    // labels by it.
    label->setObjectName(textName);
    // Texts can hold file names, so characters that look like markup are shown as they are.
    label->setTextFormat(Qt::PlainText);
    // A text 700 px wide wraps at 520; a shorter one keeps its natural width.
    if (label->sizeHint().width() > kMaxTextWidth) {
        label->setWordWrap(true);
        label->setFixedWidth(kMaxTextWidth);
    }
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
    // A child widget is not told when its parent is resized, so the window's events are watched.
    window->installEventFilter(this);
    place();
}

void Notices::show(const QString& text, Fill fill)
{
    const QColor& fillColour = fill == Fill::WindowBackground ? theme::background : theme::popover;
    add(makeNotice(text, fillColour, Look::Success, "noticeText"), kDurationMs);
}

void Notices::showFailure(const QString& text)
{
    add(makeNotice(text, theme::popover, Look::Warning, "failureText"), kFailureDurationMs);
}

void Notices::showUndoable(const QString& text)
{
    // Goes first, so that the old undoable notice does not count towards the limit in add() and
    // push out another one.
    dismissUndoable();
    QWidget* notice = makeNotice(text, theme::popover, Look::Success, "noticeText");
    auto* undo = new QPushButton("Undo");
    undo->setObjectName("noticeAction");
    undo->setCursor(Qt::PointingHandCursor);
    undo->setStyleSheet(QStringLiteral("QPushButton#noticeAction { background: transparent; "
                                       "color: %1; border: none; font-size: 13px; "
                                       "font-weight: 500; padding: 0 0 0 8px; }")
                            .arg(theme::css(theme::primary)));
    static_cast<QHBoxLayout*>(notice->layout())->addWidget(undo);
    connect(undo, &QPushButton::clicked, this, [this] {
        // Dismissed before the signal: a handler that shows a new undoable notice would otherwise
        // lose it here.
        dismissUndoable();
        emit undoRequested();
    });
    m_undoable = notice;
    add(notice, kUndoableDurationMs);
    // Its time up, it goes as dismissed, so that clicks pass through again; a notice replaced
    // before takes its timer with it.
    QTimer::singleShot(kUndoableDurationMs, notice, [this] { dismissUndoable(); });
    passClicksThrough();
}

void Notices::dismissUndoable()
{
    delete m_undoable.data();
    passClicksThrough();
    place();
}

QPushButton* Notices::undoButton() const
{
    return m_undoable ? m_undoable->findChild<QPushButton*>("noticeAction") : nullptr;
}

void Notices::passClicksThrough()
{
    setAttribute(Qt::WA_TransparentForMouseEvents, !undoableShown());
}

void Notices::add(QWidget* notice, int durationMs)
{
    auto* list = static_cast<QVBoxLayout*>(layout());
    // The warning takes a row but no place in the limit: with it and three notices the layout
    // holds 4 items, shown is 3, and the oldest notice, at index 1, makes room.
    const int shown = list->count() - (m_warning ? 1 : 0);
    if (shown >= kMaxShown) {
        delete list->itemAt(m_warning ? 1 : 0)->widget();
        // The notice dropped may have been the one with the button.
        passClicksThrough();
    }
    list->addWidget(notice, 0, Qt::AlignHCenter);
    QTimer::singleShot(durationMs, notice, [notice] { notice->deleteLater(); });

    // Qualified, because this class's own show() hides the one without arguments.
    QWidget::show();
    raise();
    place();
}

void Notices::setArea(const QRect& area)
{
    m_area = area;
    place();
}

void Notices::setWarning(const QString& text)
{
    // A plain pointer, unlike m_undoable, so it must be reset by hand.
    delete m_warning;
    m_warning = nullptr;
    if (!text.isEmpty()) {
        m_warning = makeNotice(text, theme::popover, Look::Warning, "warningText");
        // Row 0 is where add() expects the warning when it picks the oldest notice.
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

QStringList Notices::shownFailures() const
{
    QStringList texts;
    for (const auto* label : findChildren<QLabel*>("failureText"))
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
    const QRect area = m_area.value_or(parentWidget()->rect());
    // Without an area, in a 1200 x 720 window, a 200 x 40 stack gets x = 599 - 100 = 499 and y =
    // 719 - 40 - 24 = 655.
    const int margin = m_area ? 16 : 24;
    const QSize size = sizeHint();
    setGeometry(area.center().x() - size.width() / 2, area.bottom() - size.height() - margin,
                size.width(), size.height());
}

} // namespace fenn::shell
