#pragma once

#include <QRectF>
#include <optional>

namespace fenn::editor {

// How far the editor scrolls itself, from the caret rectangle and the visible area, both in the
// same coordinates. A positive offset scrolls down (the scroll position grows by it).

// Typewriter mode: the offset that brings the caret's middle to the area's middle; none within
// the 2 px dead band or for a caret of no height.
std::optional<double> centringOffset(const QRectF& caret, double areaTop, double areaHeight);

// Normal mode: the offset that keeps the caret two of its own heights away from the area's top
// and bottom edges; none when it already is, or for a caret of no height.
std::optional<double> keepInViewOffset(const QRectF& caret, double areaTop, double areaHeight);

struct ScrollRange
{
    int minimum = 0;
    int maximum = 0;
    bool operator==(const ScrollRange&) const = default;
};

// The empty space above the first line and below the last in typewriter mode: half the window.
int typewriterPadding(int windowHeight);

// The scroll range of a document `documentHeight` tall in a viewport `viewportHeight` tall with
// `padding` of empty space at both ends (0 in normal mode).
ScrollRange paddedScrollRange(int documentHeight, int viewportHeight, int padding);

} // namespace fenn::editor
