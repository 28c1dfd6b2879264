/*
 * Computes how much of a word goal is reached and paints that share as a rounded bar over its
 * track.
 */
#include "progress_bar.h"

#include "theme.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace fenn::shell {

double progressFraction(std::int64_t words, std::int64_t goal)
{
    // Also keeps the division below from a zero goal. With a goal of 1000, 1500 words are clamped
    // to 1.
    if (goal <= 0)
        return 0;
    return std::clamp(double(words) / double(goal), 0.0, 1.0);
}

void paintProgressBar(QPainter& painter, const QRectF& bar, double fraction)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const qreal radius = bar.height() / 2;
    painter.setBrush(theme::border);
    painter.drawRoundedRect(bar, radius, radius);
    // At 0 only the track shows, since the minimum width below would otherwise draw a dot.
    if (fraction > 0) {
        QRectF done = bar;
        // Never thinner than its own height, so a first word shows as a dot.
        done.setWidth(std::max(bar.height(), bar.width() * fraction));
        painter.setBrush(theme::primary);
        painter.drawRoundedRect(done, radius, radius);
    }
    painter.restore();
}

} // namespace fenn::shell
