/*
 * Shows words against a goal as a line of text with an optional bar; setProgress works out text
 * and fraction, and sizeHint and paintEvent lay them out by the same measures.
 */
#include "goal_meter.h"

#include "shell/widgets/progress_bar.h"
#include "shell/widgets/theme.h"

#include <QPainter>

namespace fenn::shell {

namespace {
constexpr int kGap = 6;
} // namespace

GoalMeter::GoalMeter(const QString& suffix, QWidget* parent) : QWidget(parent), m_suffix(suffix)
{
    QFont small = font();
    small.setPixelSize(12);
    setFont(small);
    // The fixed policy holds the width to sizeHint, so a change of text needs updateGeometry.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    setProgress(0, 0);
}

// Comparing the text is enough, because it contains both numbers whenever there is a goal, and
// without one the goal has no effect on what is drawn.
void GoalMeter::setProgress(std::int64_t words, std::int64_t goal)
{
    const QString text =
        (goal > 0 ? QStringLiteral("%1 / %2").arg(words).arg(goal) : QString::number(words)) +
        QLatin1Char(' ') + m_suffix;
    // Called for every keystroke: most change nothing.
    if (text == m_text)
        return;
    m_hasGoal = goal > 0;
    m_fraction = progressFraction(words, goal);
    m_text = text;
    setAccessibleName(m_text);
    updateGeometry();
    update();
}

QSize GoalMeter::sizeHint() const
{
    const int textWidth = fontMetrics().horizontalAdvance(m_text);
    // Must reserve the same bar and gap that paintEvent skips, or the text is cut off.
    return {(m_hasGoal ? kBarWidth + kGap : 0) + textWidth, fontMetrics().height()};
}

void GoalMeter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    int x = 0;
    if (m_hasGoal) {
        paintProgressBar(painter, QRectF(0, (height() - kBarHeight) / 2.0, kBarWidth, kBarHeight),
                         m_fraction);
        x = kBarWidth + kGap;
    }
    painter.setPen(theme::mutedForeground);
    painter.drawText(rect().adjusted(x, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, m_text);
}

} // namespace fenn::shell
