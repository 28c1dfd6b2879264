/*
 * Computes where the caret bar should stand and eases its four corners there at separate speeds,
 * so the bar stretches while it travels. setTarget() stores the goal, and step(), called once per
 * frame, moves the corners and returns the opacity to draw at. Before the first target, step()
 * moves nothing and returns 1.
 */
#include "editor/caret_motion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace fenn::editor {
namespace {

constexpr std::array<double, 4> kSpeedsByRank{10, 16, 26, 40};
constexpr double kSettleDistance = 0.5;
constexpr double kDirectionChangeSquared = 0.25;
constexpr double kBreathsPerSecond = 0.5;
constexpr double kDimmestBreath = 0.3;

} // namespace

double snapToDevicePixel(double value, double devicePixelRatio)
{
    const double ratio = devicePixelRatio > 0 ? devicePixelRatio : 1;
    // At ratio 2, 10.3 becomes 20.6, rounds to 21 and gives 10.5.
    return std::round(value * ratio) / ratio;
}

CaretQuad caretTarget(const QRectF& caret, const QPointF& frameOrigin, double devicePixelRatio)
{
    // The bar is centred on the caret rectangle, then each edge is rounded by itself: at ratio 1,
    // a centre of 100.5 gives edges 99.25 and 101.75, which land on 99 and 102.
    const double centre = caret.left() + caret.width() / 2 - frameOrigin.x();
    const double x0 = snapToDevicePixel(centre - kCaretWidth / 2, devicePixelRatio);
    const double x1 = snapToDevicePixel(centre + kCaretWidth / 2, devicePixelRatio);
    const double y0 = snapToDevicePixel(caret.top() - frameOrigin.y(), devicePixelRatio);
    const double y1 = snapToDevicePixel(caret.bottom() - frameOrigin.y(), devicePixelRatio);
    return {QPointF(x0, y0), QPointF(x1, y0), QPointF(x1, y1), QPointF(x0, y1)};
}

CornerSpeeds cornerSpeeds(QPointF movement)
{
    const double length = std::hypot(movement.x(), movement.y());
    if (length < 0.001)
        return {kDefaultCornerSpeed, kDefaultCornerSpeed, kDefaultCornerSpeed, kDefaultCornerSpeed};
    const double ux = movement.x() / length;
    const double uy = movement.y() / length;
    // How far each corner points along the movement. Moving right gives -1, 1, 1, -1, so the
    // stable sort yields corners 0, 3, 1, 2, which get speeds 10, 16, 26 and 40.
    const std::array<double, 4> lead{-ux - uy, ux - uy, ux + uy, -ux + uy};
    std::array<int, 4> order{0, 1, 2, 3};
    std::ranges::stable_sort(order, [&](int a, int b) { return lead[a] < lead[b]; });
    CornerSpeeds speeds{};
    for (int rank = 0; rank < 4; ++rank)
        speeds[order[rank]] = kSpeedsByRank[rank];
    return speeds;
}

double breathingOpacity(double seconds)
{
    const double wave = (std::sin(2 * std::numbers::pi * kBreathsPerSecond * seconds) + 1) / 2;
    return kDimmestBreath + (1 - kDimmestBreath) * wave;
}

void CaretMotion::setTarget(const CaretQuad& target)
{
    const bool first = !m_hasTarget;
    m_target = target;
    m_hasTarget = true;
    if (first || m_snapNext)
        snap();
}

void CaretMotion::snap()
{
    m_corners = m_target;
    m_lastOrigin = m_target[0];
    m_speeds.fill(kDefaultCornerSpeed);
    m_snapNext = false;
    m_breathTime = 0;
    m_settledTime = 0;
    m_wasSettled = false;
}

bool CaretMotion::isSettled() const
{
    for (int i = 0; i < 4; ++i) {
        if (std::abs(m_corners[i].x() - m_target[i].x()) > kSettleDistance ||
            std::abs(m_corners[i].y() - m_target[i].y()) > kSettleDistance)
            return false;
    }
    return true;
}

double CaretMotion::step(double seconds, bool reducedMotion)
{
    if (!m_hasTarget)
        return 1;
    const double dt = std::clamp(seconds, 0.0, kLongestFrameStep);
    if (reducedMotion || m_snapNext) {
        snap();
    } else {
        const QPointF moved = m_target[0] - m_lastOrigin;
        // m_lastOrigin moves on only past half a pixel, so small drifts add up until they count as
        // a movement.
        if (QPointF::dotProduct(moved, moved) > kDirectionChangeSquared) {
            m_speeds = cornerSpeeds(moved);
            m_lastOrigin = m_target[0];
        }
        // Exponential easing: two steps of half the time cover the same ground as one whole step.
        // At speed 20, 0.016 s closes about 27% of the gap.
        for (int i = 0; i < 4; ++i)
            m_corners[i] += (m_target[i] - m_corners[i]) * (1 - std::exp(-m_speeds[i] * dt));
    }
    if (reducedMotion)
        return 1;
    m_breathTime += dt;
    if (!isSettled()) {
        m_wasSettled = false;
        return kMovingOpacity;
    }
    // The first settled frame restarts both clocks, so the breath is near its peak when the rest
    // ends.
    if (!m_wasSettled) {
        m_wasSettled = true;
        m_settledTime = 0;
        m_breathTime = 0;
    }
    m_settledTime += dt;
    if (m_settledTime < kRestBeforeBreathing)
        return 1;
    return breathingOpacity(m_breathTime);
}

} // namespace fenn::editor
