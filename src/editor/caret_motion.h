#pragma once

#include <QPointF>
#include <QRectF>
#include <array>

namespace fenn::editor {

// The drawn caret: corners 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left, in pixels of
// the frame it is drawn in.
using CaretQuad = std::array<QPointF, 4>;
using CornerSpeeds = std::array<double, 4>;

inline constexpr double kCaretWidth = 2.5;
inline constexpr double kDefaultCornerSpeed = 20;
inline constexpr double kLongestFrameStep = 0.05;
inline constexpr double kMovingOpacity = 0.6;
inline constexpr double kRestBeforeBreathing = 0.5;

// `value` moved to the nearest device pixel; a ratio of 0 or less counts as 1.
double snapToDevicePixel(double value, double devicePixelRatio);

// The bar the caret should have for a caret rectangle, both in the same coordinates as
// `frameOrigin`, with its edges on device pixels.
CaretQuad caretTarget(const QRectF& caret, const QPointF& frameOrigin, double devicePixelRatio);

// Speeds for a movement of the target: the trailing corner slowest (10 per second), the leading
// one fastest (40), so the bar stretches along the path and closes up behind. A movement shorter
// than 0.001 px gives every corner the default speed.
CornerSpeeds cornerSpeeds(QPointF movement);

// Breathing opacity `seconds` after the caret settled: a sine of period 2 s between 0.3 and 1,
// at its peak when the 0.5 s rest ends, 0.3 one second later, 1 again a second after that.
double breathingOpacity(double seconds);

// How the caret glides toward its target and how bright it is, with time given by the caller so
// the motion is frame-rate independent and testable without a clock.
class CaretMotion
{
public:
    // A new target from a measure; taken at once when there was none or a snap is due.
    void setTarget(const CaretQuad& target);
    // The next target (or the next step) is taken without gliding.
    void requestSnap() { m_snapNext = true; }
    // Advances by `seconds` (capped at the longest frame step) and returns the opacity to draw at.
    double step(double seconds, bool reducedMotion);

    const CaretQuad& corners() const { return m_corners; }
    const CornerSpeeds& speeds() const { return m_speeds; }
    bool hasTarget() const { return m_hasTarget; }
    bool isSettled() const;

private:
    void snap();

    CaretQuad m_corners{};
    CaretQuad m_target{};
    bool m_hasTarget = false;
    QPointF m_lastOrigin;
    CornerSpeeds m_speeds{kDefaultCornerSpeed, kDefaultCornerSpeed, kDefaultCornerSpeed,
                          kDefaultCornerSpeed};
    bool m_snapNext = true;
    double m_breathTime = 0;
    double m_settledTime = 0;
    bool m_wasSettled = false;
};

} // namespace fenn::editor
