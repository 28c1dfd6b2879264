/*
 * Pure arithmetic for scrolling: two functions turn a caret rectangle and a visible area into a
 * relative scroll, two more give the padding and the scroll range. Nothing is kept between calls.
 */
#include "editor/scroll_decisions.h"

#include <algorithm>
#include <cmath>

namespace fenn::editor {
namespace {

constexpr double kDeadBand = 2;
constexpr double kLinesFromEdge = 2;

} // namespace

std::optional<double> centringOffset(const QRectF& caret, double areaTop, double areaHeight)
{
    if (caret.height() <= 0)
        return std::nullopt;
    const double offset = (caret.top() + caret.height() / 2) - (areaTop + areaHeight / 2);
    if (std::abs(offset) < kDeadBand)
        return std::nullopt;
    return offset;
}

std::optional<double> keepInViewOffset(const QRectF& caret, double areaTop, double areaHeight)
{
    if (caret.height() <= 0)
        return std::nullopt;
    const double margin = kLinesFromEdge * caret.height();
    const double areaBottom = areaTop + areaHeight;
    // The bottom edge is tested first and wins in an area too short for both margins. A 20 px
    // caret has a margin of 40, so a bottom of 590 in an area ending at 600 gives 30.
    if (caret.bottom() > areaBottom - margin)
        return caret.bottom() - areaBottom + margin;
    if (caret.top() < areaTop + margin)
        return caret.top() - (areaTop + margin);
    return std::nullopt;
}

int typewriterPadding(int windowHeight)
{
    return std::max(0, windowHeight / 2);
}

ScrollRange paddedScrollRange(int documentHeight, int viewportHeight, int padding)
{
    const int minimum = -padding;
    // A document shorter than the viewport gets an empty range, not an inverted one.
    return {minimum, std::max(minimum, documentHeight + padding - viewportHeight)};
}

} // namespace fenn::editor
