/*
 * Lays a dimmed layer over a window and turns Escape and presses outside the panel into signals.
 * An event filter on the parent keeps the layer's size in step through followParent(), which
 * open() also calls before showing it. The static helpers build the button row and header that
 * derived dialogs put into their panel.
 */
#include "modal_overlay.h"

#include "shell/widgets/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace fenn::shell {

// The window becomes the parent and gets the event filter, so it must not be null. The overlay
// stays hidden until open().
ModalOverlay::ModalOverlay(QWidget* window) : QWidget(window), m_panel(new QWidget(this))
{
    m_panel->setObjectName("dialogPanel");
    m_panel->setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_panel, 0, Qt::AlignCenter);
    // A click on the backdrop then keeps the keyboard here, so Escape still arrives.
    setFocusPolicy(Qt::StrongFocus);
    hide();
    window->installEventFilter(this);
    followParent();
}

ModalOverlay::Buttons ModalOverlay::addButtonRow(QBoxLayout* layout, const QString& primaryText, int topMargin)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, topMargin, 0, 0);
    row->setSpacing(8);
    // The stretch comes first and pushes both buttons to the right.
    row->addStretch();
    Buttons buttons{new QPushButton("Cancel"), new QPushButton(primaryText)};
    buttons.cancel->setObjectName("outlineButton");
    buttons.primary->setObjectName("primaryButton");
    row->addWidget(buttons.cancel);
    row->addWidget(buttons.primary);
    layout->addLayout(row);
    return buttons;
}

QPushButton* ModalOverlay::addHeader(QBoxLayout* layout, QLabel* title)
{
    auto* header = new QWidget;
    header->setObjectName("dialogHeader");
    header->setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(20, 12, 20, 12);
    title->setObjectName("dialogTitle");
    row->addWidget(title, 1);
    auto* close = new QPushButton(QStringLiteral("\u00D7"));
    close->setObjectName("closeButton");
    close->setAccessibleName("Close");
    close->setFixedSize(24, 24);
    row->addWidget(close);
    layout->addWidget(header);
    return close;
}

void ModalOverlay::anchorPanelTop(int top)
{
    // Only the top margin changes; with `top` at 80 the panel starts 80 pixels down and grows
    // downwards from there.
    layout()->setAlignment(m_panel, Qt::AlignHCenter | Qt::AlignTop);
    const QMargins margins = layout()->contentsMargins();
    layout()->setContentsMargins(margins.left(), top, margins.right(), margins.bottom());
}

void ModalOverlay::open()
{
    followParent();
    show();
    // Siblings created after the overlay would otherwise lie above it.
    raise();
    setFocus();
}

bool ModalOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        followParent();
    // The event is only observed and goes on to the window, which still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void ModalOverlay::followParent()
{
    // rect() starts at 0,0, as a child's coordinates need; the parent's geometry() would add the
    // parent's own offset.
    if (parentWidget())
        setGeometry(parentWidget()->rect());
}

void ModalOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), theme::backdrop);
}

void ModalOverlay::mousePressEvent(QMouseEvent* event)
{
    // Presses that the panel's children ignore climb up to here as well, so the position decides.
    if (!m_panel->geometry().contains(event->position().toPoint()))
        emit backdropClicked();
}

void ModalOverlay::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        emit escapePressed();
        return;
    }
    // Other keys take the default path.
    QWidget::keyPressEvent(event);
}

} // namespace fenn::shell
