/*
 * Draws caret shapes with CaretRaster and compares them pixel by pixel with QPainter's antialiased
 * fill of the same outline. Each shape is first rendered into the raster with its colour, opacity
 * and pixel ratio, then painted onto a transparent image; the raster also reports the region it
 * touched. The tests cover single shapes, one raster reused for many, and a render that leaves
 * nothing to draw.
 */
#include "editor/caret_raster.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace fenn::editor {
namespace {

const QColor kCaretColour(0x22, 0xd3, 0xee);

// The quad as QPainter's own antialiased fill draws it, the look the raster has to keep.
QImage painterReference(const CaretQuad& quad, double opacity, QSize size, double ratio)
{
    // Sized in device pixels. With the ratio set before the painter is opened, drawing still uses
    // logical coordinates.
    QImage image((QSizeF(size) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen would draw an outline around the fill and make the shape wider.
    painter.setPen(Qt::NoPen);
    QColor colour = kCaretColour;
    colour.setAlphaF(static_cast<float>(opacity));
    painter.setBrush(colour);
    painter.drawConvexPolygon(quad.data(), 4);
    return image;
}

QImage rastered(const CaretRaster& raster, QSize size, double ratio)
{
    QImage image((QSizeF(size) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    // A new QImage holds undefined pixels, which would otherwise count as differences.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    raster.paint(painter);
    return image;
}

// The largest difference, not an average, so a single wrong pixel is enough to fail. Both images
// must have the same size, as only the first one's is used.
int largestChannelDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest =
                std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return largest;
}

TEST(CaretRasterTest, LooksLikeThePaintersAntialiasedFill)
{
    struct Case
    {
        const char* name;
        CaretQuad quad;
        double opacity;
        double ratio;
    };
    // The crossed outline has two edges that meet at (35, 25), which makes it two triangles. The
    // thin shape is 0.4 by 0.3 inside one pixel, so it covers 0.12 of it and should leave an alpha
    // of about 31 of 255.
    const Case cases[] = {
        {"bar at rest", {{{40, 20}, {42.5, 20}, {42.5, 49}, {40, 49}}}, 1, 1},
        {"breathing bar off the pixel grid",
         {{{40.3, 20.6}, {42.8, 20.6}, {42.8, 49.6}, {40.3, 49.6}}},
         0.45,
         1},
        {"long slanted glide",
         {{{121.8, 108.0}, {232.6, 196.5}, {306.7, 286.4}, {165.5, 172.9}}},
         0.6,
         1},
        {"glide up and left", {{{20.2, 10.4}, {24.0, 11.0}, {160.5, 150.7}, {90.1, 60.3}}}, 0.6, 1},
        {"crossed outline", {{{10, 10}, {60, 40}, {60, 10}, {10, 40}}}, 0.6, 1},
        {"tall bar leaning mid-glide",
         {{{35.6, 98.9}, {37.9, 137.2}, {38.9, 278.3}, {36.4, 214.0}}},
         0.6,
         1},
        {"thinner than a pixel", {{{5.2, 5.1}, {5.6, 5.1}, {5.6, 5.4}, {5.2, 5.4}}}, 1, 1},
        {"slanted glide at ratio 2",
         {{{30.25, 12.5}, {80.5, 60.25}, {95.75, 90.5}, {33.0, 41.5}}},
         0.6,
         2},
    };
    // Large enough for every shape above, the furthest corner being at x 306.7 and y 286.4.
    const QSize size(320, 300);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CaretRaster raster;
        raster.render(c.quad, kCaretColour, c.opacity, c.ratio);
        const QImage ours = rastered(raster, size, c.ratio);
        const QImage reference = painterReference(c.quad, c.opacity, size, c.ratio);
        EXPECT_LE(largestChannelDifference(ours, reference), 3);
        // Everything drawn lies in the region reported for repainting.
        const QRegion region = raster.region();
        // The region is in logical coordinates, so pixel positions are divided by the ratio: at
        // ratio 2 pixel 61 belongs to 30.
        int outside = 0;
        for (int y = 0; y < reference.height(); ++y)
            for (int x = 0; x < reference.width(); ++x)
                outside += qAlpha(ours.pixel(x, y)) != 0 &&
                           !region.contains(QPoint(static_cast<int>(x / c.ratio),
                                                   static_cast<int>(y / c.ratio)));
        EXPECT_EQ(outside, 0);
        // Without this, a region covering the whole image would pass the check above.
        EXPECT_LT(region.boundingRect().width() * region.boundingRect().height(),
                  size.width() * size.height());
    }
}

// One raster draws a glide's worth of shapes, large ones before small ones, as the overlay's does:
// nothing a shape leaves in the reused buffers may show in the next.
TEST(CaretRasterTest, EachShapeIsDrawnAloneWhenTheBuffersAreReused)
{
    const CaretQuad shapes[] = {
        {{{121.8, 108.0}, {232.6, 196.5}, {306.7, 286.4}, {165.5, 172.9}}},
        {{{35.6, 98.9}, {37.9, 137.2}, {38.9, 278.3}, {36.4, 214.0}}},
        {{{10, 10}, {60, 40}, {60, 10}, {10, 40}}},
        {{{38.8, 481.0}, {41.0, 498.0}, {41.0, 522.0}, {39.0, 521.9}}},
        {{{40, 20}, {42.5, 20}, {42.5, 49}, {40, 49}}},
    };
    // Taller than in the test above because the fourth shape reaches down to y 522.
    const QSize size(320, 540);
    // Kept outside the loop on purpose: a raster made anew for each shape would have no old
    // buffers to leak from.
    CaretRaster raster;
    for (size_t i = 0; i < std::size(shapes); ++i) {
        SCOPED_TRACE(i);
        raster.render(shapes[i], kCaretColour, 0.6, 1);
        EXPECT_LE(largestChannelDifference(rastered(raster, size, 1),
                                           painterReference(shapes[i], 0.6, size, 1)),
                  3);
    }
}

TEST(CaretRasterTest, NothingIsDrawnAtZeroOpacity)
{
    CaretRaster raster;
    const CaretQuad bar{{{40, 20}, {42.5, 20}, {42.5, 49}, {40, 49}}};
    // Drawn visibly first, so that the second render has a region to clear and the empty result is
    // not just the initial state.
    raster.render(bar, kCaretColour, 1, 1);
    ASSERT_FALSE(raster.region().isEmpty());
    raster.render(bar, kCaretColour, 0, 1);
    EXPECT_TRUE(raster.region().isEmpty());
    const QImage image = rastered(raster, QSize(60, 60), 1);
    // An exact comparison works here, since both images should be left fully transparent.
    EXPECT_EQ(image, painterReference(bar, 0, QSize(60, 60), 1));
}

} // namespace
} // namespace fenn::editor
