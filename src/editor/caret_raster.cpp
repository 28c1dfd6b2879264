#include "editor/caret_raster.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace fenn::editor {
namespace {

// Rows per band of the repaint region: fine enough to follow a slanted bar closely, coarse
// enough to keep the region a handful of rectangles.
constexpr int kBandRows = 16;
// Transparent pixels a joined rectangle may add: about what one more blit costs.
constexpr int kJoinSlack = 512;

int pixelCount(const QRect& rect)
{
    return rect.width() * rect.height();
}

} // namespace

bool worthJoining(const QRect& a, const QRect& b)
{
    return pixelCount(a | b) <= pixelCount(a) + pixelCount(b) + kJoinSlack;
}

void CaretRaster::render(const CaretQuad& quad, const QColor& colour, double opacity,
                         double devicePixelRatio)
{
    const double ratio = devicePixelRatio > 0 ? devicePixelRatio : 1;
    m_opacity = opacity;
    // A shape that only grows fainter (breathing) is dimmed as it is blitted instead of being
    // rasterised again; a new shape is rasterised at its opacity and blitted plainly.
    if (opacity <= 0 || (m_shaped && quad == m_quad && colour == m_colour && ratio == m_ratio &&
                         opacity <= m_bakedOpacity))
        return;
    m_shaped = true;
    m_bakedOpacity = opacity;
    m_quad = quad;
    m_colour = colour;
    m_ratio = ratio;
    m_bounds = QRect();
    m_bands.clear();
    m_region = QRegion();

    CaretQuad device = quad;
    for (QPointF& corner : device)
        corner *= ratio;
    const auto [left, right] = std::ranges::minmax(device, {}, &QPointF::x);
    const auto [top, bottom] = std::ranges::minmax(device, {}, &QPointF::y);
    const QPoint origin(static_cast<int>(std::floor(left.x())),
                        static_cast<int>(std::floor(top.y())));
    const QPoint end(static_cast<int>(std::ceil(right.x())),
                     static_cast<int>(std::ceil(bottom.y())));
    if (end.x() <= origin.x() || end.y() <= origin.y())
        return;
    m_bounds = QRect(origin, QSize(end.x() - origin.x(), end.y() - origin.y()));

    // Two spare columns: an edge on the right bound adds area one column past it.
    m_stride = m_bounds.width() + 2;
    const size_t cells = static_cast<size_t>(m_stride) * static_cast<size_t>(m_bounds.height());
    if (m_area.size() < cells)
        m_area.resize(cells, 0.0F);
    m_rows.assign(static_cast<size_t>(m_bounds.height()), RowCells{});
    for (size_t i = 0; i < device.size(); ++i)
        addEdge(device[i] - QPointF(origin), device[(i + 1) % device.size()] - QPointF(origin));
    fillImage(colour.rgb(), opacity);
}

// Adds the signed area the edge closes off to its right in every pixel it passes, one row at a
// time: within a row the edge is a straight piece, whose area splits exactly over the columns it
// crosses. Summing a row from the left then gives each pixel's coverage.
void CaretRaster::addEdge(QPointF from, QPointF to)
{
    if (from.y() == to.y())
        return;
    float direction = 1;
    if (from.y() > to.y()) {
        std::swap(from, to);
        direction = -1;
    }
    const double width = m_bounds.width();
    const double dxdy = (to.x() - from.x()) / (to.y() - from.y());
    const auto piece = [&](int y, double x, double next, double dy) {
        addPiece(y, std::clamp(std::min(x, next), 0.0, width),
                 std::clamp(std::max(x, next), 0.0, width), static_cast<float>(dy) * direction);
    };
    // The rows the edge starts and ends in may be crossed in part; every row between them whole.
    const int firstRow = static_cast<int>(std::floor(from.y()));
    const int endRow = std::min(m_bounds.height(), static_cast<int>(std::ceil(to.y())));
    const double firstDy = std::min(firstRow + 1.0, to.y()) - from.y();
    double x = from.x() + dxdy * firstDy;
    piece(firstRow, from.x(), x, firstDy);
    int y = firstRow + 1;
    for (; y < endRow - 1; ++y) {
        const double next = x + dxdy;
        piece(y, x, next, 1);
        x = next;
    }
    if (y < endRow)
        piece(y, x, to.x(), to.y() - y);
}

// One row's piece of an edge, from column x0 to x1 (x0 <= x1, both within the bounds) over a
// height of `d` (signed by the edge's direction).
void CaretRaster::addPiece(int y, double x0, double x1, float d)
{
    // Both are at least 0, where truncating is rounding down.
    const int first = static_cast<int>(x0);
    const int x1Whole = static_cast<int>(x1);
    const int last = x1Whole + (x1Whole < x1 ? 1 : 0);
    float* row = m_area.data() + static_cast<ptrdiff_t>(y) * m_stride;
    if (last <= first + 1) {
        // Within one column: the area left of the piece's mid-point goes to that column, the
        // rest to the next one.
        const auto middle = static_cast<float>(0.5 * (x0 + x1) - first);
        row[first] += d - d * middle;
        row[first + 1] += d * middle;
    } else {
        const double slope = 1 / (x1 - x0);
        const double x0Fraction = x0 - first;
        const double firstArea = 0.5 * slope * (1 - x0Fraction) * (1 - x0Fraction);
        const double x1Fraction = x1 - last + 1;
        const double lastArea = 0.5 * slope * x1Fraction * x1Fraction;
        row[first] += d * static_cast<float>(firstArea);
        if (last == first + 2) {
            row[first + 1] += d * static_cast<float>(1 - firstArea - lastArea);
        } else {
            const double secondArea = slope * (1.5 - x0Fraction);
            row[first + 1] += d * static_cast<float>(secondArea - firstArea);
            const float middle = d * static_cast<float>(slope);
            for (int column = first + 2; column < last - 1; ++column)
                row[column] += middle;
            const double beforeLast = secondArea + (last - first - 3) * slope;
            row[last - 1] += d * static_cast<float>(1 - beforeLast - lastArea);
        }
        row[last] += d * static_cast<float>(lastArea);
    }
    // Kept sorted by first column as they come: at most four, mostly two.
    RowCells& cells = m_rows[static_cast<size_t>(y)];
    int at = cells.count++;
    for (; at > 0 && cells.spans[static_cast<size_t>(at - 1)].first > first; --at)
        cells.spans[static_cast<size_t>(at)] = cells.spans[static_cast<size_t>(at - 1)];
    cells.spans[static_cast<size_t>(at)] = {first, std::max(last, first + 1)};
}

void CaretRaster::fillImage(QRgb colour, double opacity)
{
    const int width = m_bounds.width();
    const int height = m_bounds.height();
    // Rows follow each other without gaps, however wide an earlier shape was: a tall thin bar
    // then spans a few memory pages instead of one per row.
    const size_t pixelsNeeded = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (m_pixels.size() < pixelsNeeded)
        m_pixels.resize(pixelsNeeded);
    // The image is only a view of the buffer, made again when the row width changes; it may
    // have more rows than this shape, since bands are blitted from it by their own rectangles.
    const auto rows = static_cast<int>(m_pixels.size() / static_cast<size_t>(width));
    if (m_image.width() != width || m_image.height() != rows ||
        m_image.constBits() != reinterpret_cast<const uchar*>(m_pixels.data()))
        m_image = QImage(reinterpret_cast<uchar*>(m_pixels.data()), width, rows,
                         static_cast<qsizetype>(width) * sizeof(QRgb),
                         QImage::Format_ARGB32_Premultiplied);
    // One premultiplied pixel per coverage step, so that the row loop only sums and looks up.
    // The table is kept while the colour and opacity stay, as they do through a glide.
    if (colour != m_shadeColour || opacity != m_shadeOpacity) {
        m_shadeColour = colour;
        m_shadeOpacity = opacity;
        for (size_t level = 0; level < m_shades.size(); ++level)
            m_shades[level] =
                qPremultiply(qRgba(qRed(colour), qGreen(colour), qBlue(colour),
                                   static_cast<int>(static_cast<double>(level) * opacity + 0.5)));
    }
    // The rows are cut into bands, each as wide as the cells its rows touched. A band joins the
    // one above when that adds little transparent area, because every blit costs more than a
    // few hundred pixels: a thin bar, upright or slanted a little, becomes one rectangle.
    for (int top = 0; top < height; top += kBandRows) {
        const int bottom = std::min(height, top + kBandRows);
        int left = width - 1;
        int right = -1;
        for (int y = top; y < bottom; ++y) {
            const RowCells& cells = m_rows[static_cast<size_t>(y)];
            if (cells.count > 0)
                left = std::min(left, cells.spans[0].first);
            for (int i = 0; i < cells.count; ++i)
                right = std::max(right, cells.spans[static_cast<size_t>(i)].last);
        }
        if (right < 0)
            continue;
        const QRect band(QPoint(left, top), QPoint(std::min(right, width - 1), bottom - 1));
        if (!m_bands.empty() && m_bands.back().bottom() == top - 1 &&
            worthJoining(m_bands.back(), band)) {
            m_bands.back() |= band;
            continue;
        }
        m_bands.push_back(band);
    }
    for (QRect& band : m_bands) {
        for (int y = band.top(); y <= band.bottom(); ++y)
            fillRow(y, band.left(), band.right());
        band.translate(m_bounds.topLeft());
    }
    // Bands follow each other downwards without overlapping, the form QRegion keeps itself; at
    // another ratio their logical rectangles may share a row, so they are united instead.
    if (m_ratio == 1)
        m_region.setRects(m_bands.data(), static_cast<int>(m_bands.size()));
    else
        for (const QRect& band : m_bands)
            m_region += logical(band).toAlignedRect();
}

// Sums the cells the edges touched and fills the stretches between them with the coverage they
// hold: inside the bar that is full, outside it nothing. Every touched cell is cleared for the
// next shape, also those past `right` that only close the row.
void CaretRaster::fillRow(int y, int left, int right)
{
    QRgb* pixels = m_pixels.data() + static_cast<ptrdiff_t>(y) * m_bounds.width();
    float* area = m_area.data() + static_cast<ptrdiff_t>(y) * m_stride;
    const auto shade = [this](float sum) {
        const auto level = static_cast<int>(std::abs(sum) * 255 + 0.5F);
        return m_shades[static_cast<size_t>(std::min(level, 255))];
    };
    const RowCells& cells = m_rows[static_cast<size_t>(y)];
    float sum = 0;
    int x = left;
    for (int i = 0; i < cells.count; ++i) {
        const auto [first, last] = cells.spans[static_cast<size_t>(i)];
        if (x < first) {
            const int end = std::min(first, right + 1);
            if (x < end)
                std::fill(pixels + x, pixels + end, shade(sum));
            x = first;
        }
        for (const int drawn = std::min(last, right); x <= drawn; ++x) {
            sum += area[x];
            area[x] = 0;
            pixels[x] = shade(sum);
        }
        for (; x <= last; ++x)
            area[x] = 0;
    }
    if (x <= right)
        std::fill(pixels + x, pixels + right + 1, 0U);
}

QRectF CaretRaster::logical(const QRect& band) const
{
    return QRectF(QPointF(band.topLeft()) / m_ratio, QSizeF(band.size()) / m_ratio);
}

const QRegion& CaretRaster::region() const
{
    static const QRegion nothing;
    return m_opacity > 0 ? m_region : nothing;
}

void CaretRaster::paint(QPainter& painter) const
{
    if (m_opacity <= 0)
        return;
    // Painter opacity on an image is one blend with a constant factor, not a layer.
    if (m_opacity < m_bakedOpacity)
        painter.setOpacity(m_opacity / m_bakedOpacity);
    // Band by band: the pixels between the bands are transparent and need no blending.
    for (const QRect& band : m_bands)
        painter.drawImage(logical(band), m_image, band.translated(-m_bounds.topLeft()));
}

} // namespace fenn::editor
