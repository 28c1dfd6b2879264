#pragma once

#include "editor/caret_motion.h"

#include <QColor>
#include <QImage>
#include <QRegion>
#include <array>
#include <vector>

namespace fenn::editor {

// Whether one rectangle over both `a` and `b` is cheaper to repaint or blit than the two: true
// when it adds at most a few hundred pixels, about what one more blit or region costs.
bool worthJoining(const QRect& a, const QRect& b);

// The caret quadrilateral rasterised by hand into a small premultiplied image, so that a frame
// costs one blit of the pixels near the bar. Kept because the frame budget (2 % of a 60 Hz
// frame, 333 us) is missed without it: over the longest glide at a device pixel ratio of 2,
// QPainter's antialiased drawConvexPolygon of the stretched mid-glide quad took 1-8 ms a frame
// (99th percentile 3.8 ms), this raster 9 us median and 0.26 ms at the 99th percentile
// (bench_caret, release build, two busy cores). Coverage is the exact area of each pixel inside
// the quad; where the outline crosses itself, overlapping parts count once, as with an odd-even
// fill.
class CaretRaster
{
public:
    // Draws `quad` (logical pixels) in `colour` at `opacity`, at `devicePixelRatio` device
    // pixels per logical pixel. Rasterises only when the quad, colour or ratio changed.
    void render(const CaretQuad& quad, const QColor& colour, double opacity,
                double devicePixelRatio);

    // Blits the last rendering; paints nothing after an empty one.
    void paint(class QPainter& painter) const;

    // The logical pixels the last rendering touches, as a few bands: what has to be repainted
    // where the bar appears or leaves.
    const QRegion& region() const;

private:
    void addEdge(QPointF from, QPointF to);
    void addPiece(int y, double x0, double x1, float d);
    void fillImage(QRgb colour, double opacity);
    void fillRow(int y, int left, int right);
    // A band of device pixels in logical pixels.
    QRectF logical(const QRect& band) const;

    CaretQuad m_quad{};
    QColor m_colour;
    double m_opacity = 0;
    bool m_shaped = false;
    double m_bakedOpacity = 0; // the opacity the image was rasterised at
    double m_ratio = 0;
    // Device-pixel bounds of the last rendering, relative to which the buffers are laid out.
    QRect m_bounds;
    // Signed area added per pixel by the outline; a running sum along a row gives the coverage.
    std::vector<float> m_area;
    int m_stride = 0;
    // The buffer columns each edge touched, per row (each of the four edges crosses a row at
    // most once), by first column. Between them the coverage holds and the row is filled
    // without summing.
    struct Span
    {
        int first;
        int last;
    };
    struct RowCells
    {
        std::array<Span, 4> spans;
        int count;
    };
    std::vector<RowCells> m_rows;
    std::array<QRgb, 256> m_shades{};
    QRgb m_shadeColour = 0;
    double m_shadeOpacity = -1;
    std::vector<QRgb> m_pixels; // grows, never shrinks; m_bounds.size() of it is used
    QImage m_image;             // m_pixels seen as rows of m_bounds.width() pixels
    // What is blitted, in device pixels: bands of rows cut to the columns drawn in them, a band
    // joined to the one above where that adds few transparent pixels.
    std::vector<QRect> m_bands;
    QRegion m_region;
};

} // namespace fenn::editor
