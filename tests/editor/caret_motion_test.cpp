/*
 * Checks the caret's glide from one place to the next by driving CaretMotion with made-up time
 * steps, so nothing depends on a real clock. A target is set as four corners, each step moves
 * every corner by its own speed and returns the opacity to draw with, and the tests read both
 * back. Speeds depend on the direction of travel, which stretches the caret while it moves. Once
 * settled, it rests at full opacity and then breathes.
 */
#include "editor/caret_motion.h"

#include <cmath>
#include <gtest/gtest.h>

namespace fenn::editor {
namespace {

// Built with caretTarget, so the bars have the same rounding to pixels as real targets.
CaretQuad barAt(double x, double top, double bottom)
{
    return caretTarget(QRectF(x, top, 1, bottom - top), QPointF(0, 0), 1);
}

TEST(CaretMotionTest, CornerSpeedsFollowTheDirectionOfTravel)
{
    struct Row
    {
        const char* name;
        QPointF movement;
        CornerSpeeds speeds;
    };
    // Speeds are listed from the top left corner clockwise. The corner furthest ahead gets 40 and
    // the one furthest behind 10; corners level with each other are ranked in list order. Going
    // straight down, the top corners get 10 and 16 and the bottom ones 26 and 40. A movement as
    // small as 0.0005 has no direction, so all four get 20.
    const Row rows[] = {
        {"straight down", {0, 30}, {10, 16, 26, 40}},
        {"straight up", {0, -30}, {26, 40, 10, 16}},
        {"right", {30, 0}, {10, 26, 40, 16}},
        {"left", {-30, 0}, {26, 10, 16, 40}},
        {"down and right", {30, 30}, {10, 16, 40, 26}},
        {"up and left", {-30, -30}, {40, 16, 10, 26}},
        {"no movement", {0.0005, 0}, {20, 20, 20, 20}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(cornerSpeeds(row.movement), row.speeds);
    }
}

TEST(CaretMotionTest, TargetEdgesFallOnDevicePixels)
{
    struct Row
    {
        const char* name;
        double ratio;
        double x0, x1, y0, y1;
    };
    // Caret at x 10.3 (width 1, centre 10.8), from y 20.2 to 38.8.
    const Row rows[] = {
        {"ratio 1", 1, 10, 12, 20, 39},
        {"ratio 2", 2, 9.5, 12, 20, 39},
        {"no ratio counts as 1", 0, 10, 12, 20, 39},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const CaretQuad quad = caretTarget(QRectF(10.3, 20.2, 1, 18.6), QPointF(0, 0), row.ratio);
        EXPECT_EQ(quad[0], QPointF(row.x0, row.y0));
        EXPECT_EQ(quad[1], QPointF(row.x1, row.y0));
        EXPECT_EQ(quad[2], QPointF(row.x1, row.y1));
        EXPECT_EQ(quad[3], QPointF(row.x0, row.y1));
    }
    // The offset is subtracted: 110.3 and 70.2 less 100 and 50 is the caret of the rows above,
    // with the same corner.
    const CaretQuad shifted = caretTarget(QRectF(110.3, 70.2, 1, 18.6), QPointF(100, 50), 1);
    EXPECT_EQ(shifted[0], QPointF(10, 20));
}

TEST(CaretMotionTest, EachCornerApproachesExponentiallyAtItsSpeed)
{
    CaretMotion motion;
    motion.setTarget(barAt(50, 0, 20));
    EXPECT_EQ(motion.corners(), barAt(50, 0, 20)) << "the first target is taken at once";
    motion.step(0, false);

    motion.setTarget(barAt(50, 100, 120));
    EXPECT_EQ(motion.corners(), barAt(50, 0, 20)) << "a click glides";
    const double dt = 0.02;
    const double opacity = motion.step(dt, false);
    EXPECT_EQ(opacity, kMovingOpacity);
    const CornerSpeeds down{10, 16, 26, 40};
    EXPECT_EQ(motion.speeds(), down);
    const CaretQuad start = barAt(50, 0, 20);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // Of the 100 to go, the top left corner at speed 10 covers 1 - e^-0.2, about 18.1, while
        // the bottom left at 40 covers 1 - e^-0.8, about 55.1.
        const double expected = start[i].y() + 100 * (1 - std::exp(-down[i] * dt));
        EXPECT_NEAR(motion.corners()[i].y(), expected, 1e-9);
        EXPECT_EQ(motion.corners()[i].x(), start[i].x());
    }
}

TEST(CaretMotionTest, AStalledFrameCountsAsTheLongestStep)
{
    CaretMotion stalled;
    CaretMotion capped;
    for (CaretMotion* motion : {&stalled, &capped}) {
        motion->setTarget(barAt(0, 0, 20));
        motion->step(0, false);
        motion->setTarget(barAt(0, 300, 320));
    }
    // Two seconds would nearly finish the glide; the cap keeps a stalled frame from making the
    // caret jump.
    stalled.step(2.0, false);
    capped.step(kLongestFrameStep, false);
    EXPECT_EQ(stalled.corners(), capped.corners());
    // 0.05 is written out instead of the constant, so a change to the cap shows up here: the top
    // left corner has gone about 118 of 300.
    EXPECT_NEAR(stalled.corners()[0].y(), 300 * (1 - std::exp(-10 * 0.05)), 1e-9);
}

TEST(CaretMotionTest, SnapsInsteadOfGlidingWhenAskedOrWithReducedMotion)
{
    CaretMotion typed;
    typed.setTarget(barAt(0, 0, 20));
    typed.step(0.02, false);
    // Has to come before the target it applies to, which is then taken at once, without waiting
    // for a step.
    typed.requestSnap();
    typed.setTarget(barAt(40, 0, 20));
    EXPECT_EQ(typed.corners(), barAt(40, 0, 20));
    EXPECT_EQ(typed.step(0.02, false), 1.0) << "full opacity right after a keystroke";

    CaretMotion reduced;
    reduced.setTarget(barAt(0, 0, 20));
    // Reduced motion is passed to the step and not to setTarget, so it is the step that has to end
    // this glide.
    reduced.setTarget(barAt(0, 200, 220));
    EXPECT_EQ(reduced.step(0.02, true), 1.0);
    EXPECT_EQ(reduced.corners(), barAt(0, 200, 220));
}

TEST(CaretMotionTest, RestsAtFullOpacityThenBreathesFromThePeak)
{
    CaretMotion motion;
    motion.setTarget(barAt(0, 0, 20));
    motion.step(0, false); // settles at once: the rest starts at 0
    struct Row
    {
        const char* name;
        double at;
        double opacity;
    };
    // Rest lasts 0.5 s, then opacity swings between 1 and 0.3 every 2 s, passing 0.65 halfway. The
    // time runs on from row to row, so the rows have to stay in ascending order.
    const Row rows[] = {
        {"resting", 0.25, 1},   {"rest ends at the peak", 0.5, 1},
        {"falling", 1.0, 0.65}, {"dimmest", 1.5, 0.3},
        {"rising", 2.0, 0.65},  {"peak again", 2.5, 1},
    };
    double now = 0;
    const double dt = 0.01;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        double opacity = 1;
        // The small margin absorbs the rounding error of adding 0.01 many times, which could
        // otherwise cause one step too many.
        while (now < row.at - 1e-9) {
            opacity = motion.step(dt, false);
            now += dt;
        }
        EXPECT_NEAR(opacity, row.opacity, 0.01);
    }
}

TEST(CaretMotionTest, DimsWhileMovingAndSettlesWithinTheRankSpeeds)
{
    CaretMotion motion;
    motion.setTarget(barAt(0, 0, 20));
    motion.step(0, false);
    motion.setTarget(barAt(0, 200, 220));
    double seconds = 0;
    // Settling is checked before the opacity is, so the step that arrives is not held to the
    // moving opacity.
    for (double opacity = motion.step(1.0 / 60, false); !motion.isSettled();
         opacity = motion.step(1.0 / 60, false)) {
        EXPECT_EQ(opacity, kMovingOpacity);
        seconds += 1.0 / 60;
        // Also ends the loop if the caret never settles. After 1 s the slowest corner would have
        // 200 * e^-10, about 0.009, left to go.
        ASSERT_LT(seconds, 1.0) << "the slowest corner (10 per second) settles within 1 s";
    }
    EXPECT_EQ(motion.step(1.0 / 60, false), 1.0) << "full opacity once settled";
}

} // namespace
} // namespace fenn::editor
