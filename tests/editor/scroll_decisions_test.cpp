/*
 * Checks the arithmetic that decides how far to scroll, using plain numbers and no widget. The
 * offset functions take a caret rectangle with the area's top and height, and return the distance
 * to scroll, positive for down, or nothing when no move is needed. paddedScrollRange() gives the
 * limits of the scroll bar.
 */
#include "editor/scroll_decisions.h"

#include <gtest/gtest.h>

namespace fenn::editor {
namespace {

// An area 400 px tall at the top of its coordinates; a caret 20 px tall.
constexpr double kArea = 400;

QRectF caretAt(double top, double height = 20)
{
    return QRectF(10, top, 1, height);
}

TEST(ScrollDecisionsTest, CentringBringsTheCaretMiddleToTheAreaMiddle)
{
    struct Row
    {
        const char* name;
        QRectF caret;
        std::optional<double> offset;
    };
    // The offset is the caret's middle minus the area's middle: a caret at 350 has its middle at
    // 360, and 360 - 200 = 160. Less than 2 px asks for no move.
    const Row rows[] = {
        {"at the middle", caretAt(190), std::nullopt},
        {"inside the dead band", caretAt(191.9), std::nullopt},
        {"at the edge of the dead band", caretAt(192), 2.0},
        {"below", caretAt(350), 160.0},
        {"above", caretAt(-50), -240.0},
        {"no height", caretAt(350, 0), std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(centringOffset(row.caret, 0, kArea), row.offset);
    }
    EXPECT_EQ(centringOffset(caretAt(350), 100, kArea), 60.0) << "measured from the area's top";
}

TEST(ScrollDecisionsTest, NormalModeKeepsTwoLinesFromEitherEdge)
{
    struct Row
    {
        const char* name;
        QRectF caret;
        std::optional<double> offset;
    };
    // Two 20 px lines make a margin of 40, so the caret must stay between 40 and 360. At 375 it
    // ends at 395, which is 35 too low; at 5 it is 35 too high.
    const Row rows[] = {
        {"well inside", caretAt(200), std::nullopt},
        {"exactly two lines above the bottom", caretAt(340), std::nullopt},
        {"in the last line", caretAt(375), 35.0},
        {"below the area", caretAt(420), 80.0},
        {"exactly two lines below the top", caretAt(40), std::nullopt},
        {"in the first line", caretAt(5), -35.0},
        {"no height", caretAt(390, 0), std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(keepInViewOffset(row.caret, 0, kArea), row.offset);
    }
}

TEST(ScrollDecisionsTest, TypewriterPaddingAddsHalfAWindowAtBothEnds)
{
    EXPECT_EQ(typewriterPadding(801), 400);
    struct Row
    {
        const char* name;
        int document, viewport, padding;
        ScrollRange range;
    };
    // The minimum is -padding and the maximum is document - viewport + padding, but not below the
    // minimum. The tiny row gives 10 - 500 + 300 = -190; the normal short row would give -300 and
    // stays at 0.
    const Row rows[] = {
        {"normal, long", 1000, 400, 0, {0, 600}},
        {"normal, short", 100, 400, 0, {0, 0}},
        {"typewriter, long", 1000, 400, 300, {-300, 900}},
        {"typewriter, short", 100, 400, 300, {-300, 0}},
        {"typewriter, tiny", 10, 500, 300, {-300, -190}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ScrollRange range = paddedScrollRange(row.document, row.viewport, row.padding);
        EXPECT_EQ(range.minimum, row.range.minimum);
        EXPECT_EQ(range.maximum, row.range.maximum);
    }
}

} // namespace
} // namespace fenn::editor
