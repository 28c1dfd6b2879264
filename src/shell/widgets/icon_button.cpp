/*
 * Draws an SVG as a single-colour icon that grows and brightens under the pointer, first into an
 * off-screen image and then onto the button.
 */
#include "icon_button.h"

#include "theme.h"

#include <QPainter>
#include <QSvgRenderer>

namespace fenn::shell {

namespace {
constexpr int kIconSize = 18;
}

IconButton::IconButton(const QString& svgResource, const QString& accessibleName, QWidget* parent)
    : QAbstractButton(parent), m_resource(svgResource)
{
    setAccessibleName(accessibleName);
    setToolTip(accessibleName);
    // Makes Qt repaint when the pointer enters or leaves, without which the hover look would not
    // follow it.
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

QSize IconButton::sizeHint() const { return {28, 28}; }

void IconButton::paintEvent(QPaintEvent*)
{
    const bool hovered = underMouse();
    const qreal side = hovered ? kIconSize * 1.15 : kIconSize;
    // The image is sized in device pixels to stay sharp: hovered at ratio 2, 18 * 1.15 = 20.7
    // gives 41 pixels a side.
    const qreal ratio = devicePixelRatioF();

    // Render the drawing, then fill its shape with the text colour.
    QImage image(QSize(int(side * ratio), int(side * ratio)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter svgPainter(&image);
        QSvgRenderer(m_resource).render(&svgPainter);
        // SourceIn keeps the drawing's opacity and replaces its colour, so the transparent ground
        // stays clear.
        svgPainter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        svgPainter.fillRect(image.rect(), theme::sidebarForeground);
    }
    // Set after the drawing, so that the SVG and the fill above work in plain pixels.
    image.setDevicePixelRatio(ratio);

    QPainter painter(this);
    painter.setOpacity(hovered ? 1.0 : 0.5);
    const QPointF origin((width() - side) / 2, (height() - side) / 2);
    painter.drawImage(origin, image);
}

} // namespace fenn::shell
