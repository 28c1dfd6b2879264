#include "editor/caret_raster.h"

#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>

namespace fenn::editor {
namespace {

// Rows per band of the repaint region: fine enough to follow a slanted bar closely, coarse
// enough to keep the region a handful of rectangles.
constexpr int kBandRows = 16;

} // namespace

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
    m_rows.assign(static_cast<size_t>(m_bounds.height()), RowParts{});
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
    double direction = 1;
    if (from.y() > to.y()) {
        std::swap(from, to);
        direction = -1;
    }
    const double width = m_bounds.width();
    const double dxdy = (to.x() - from.x()) / (to.y() - from.y());
    double x = from.x();
    const int lastRow = std::min(m_bounds.height(), static_cast<int>(std::ceil(to.y())));
    for (int y = static_cast<int>(std::floor(from.y())); y < lastRow; ++y) {
        const double dy = std::min(y + 1.0, to.y()) - std::max(static_cast<double>(y), from.y());
        const double next = x + dxdy * dy;
        const double d = dy * direction;
        const double x0 = std::clamp(std::min(x, next), 0.0, width);
        const double x1 = std::clamp(std::max(x, next), 0.0, width);
        const double x0Floor = std::floor(x0);
        const int first = static_cast<int>(x0Floor);
        const int last = static_cast<int>(std::ceil(x1));
        float* row = m_area.data() + static_cast<ptrdiff_t>(y) * m_stride;
        if (last <= first + 1) {
            // Within one column: the area left of the piece's mid-point goes to that column, the
            // rest to the next one.
            const double middle = 0.5 * (x0 + x1) - x0Floor;
            row[first] += static_cast<float>(d - d * middle);
            row[first + 1] += static_cast<float>(d * middle);
        } else {
            const double slope = 1 / (x1 - x0);
            const double x0Fraction = x0 - x0Floor;
            const double firstArea = 0.5 * slope * (1 - x0Fraction) * (1 - x0Fraction);
            const double x1Fraction = x1 - last + 1;
            const double lastArea = 0.5 * slope * x1Fraction * x1Fraction;
            row[first] += static_cast<float>(d * firstArea);
            if (last == first + 2) {
                row[first + 1] += static_cast<float>(d * (1 - firstArea - lastArea));
            } else {
                const double secondArea = slope * (1.5 - x0Fraction);
                row[first + 1] += static_cast<float>(d * (secondArea - firstArea));
                for (int column = first + 2; column < last - 1; ++column)
                    row[column] += static_cast<float>(d * slope);
                const double beforeLast = secondArea + (last - first - 3) * slope;
                row[last - 1] += static_cast<float>(d * (1 - beforeLast - lastArea));
            }
            row[last] += static_cast<float>(d * lastArea);
        }
        RowParts& parts = m_rows[static_cast<size_t>(y)];
        parts.columns[static_cast<size_t>(parts.count++)] = {first, std::max(last, first + 1)};
        x = next;
    }
}

void CaretRaster::fillImage(QRgb colour, double opacity)
{
    const int width = m_bounds.width();
    const int height = m_bounds.height();
    if (m_image.width() < width || m_image.height() < height)
        m_image = QImage(std::max(width, m_image.width()), std::max(height, m_image.height()),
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
    const auto shade = [this](float sum) {
        return m_shades[static_cast<size_t>(std::min(1.0F, std::abs(sum)) * 255 + 0.5F)];
    };
    uchar* const bits = m_image.bits();
    const qsizetype bytesPerLine = m_image.bytesPerLine();
    m_bands.clear();
    for (int top = 0; top < height; top += kBandRows) {
        const int bottom = std::min(height, top + kBandRows);
        // Only columns an edge passed through need summing; between them the coverage holds.
        int bandLeft = width;
        int bandRight = -1;
        for (int y = top; y < bottom; ++y) {
            RowParts& parts = m_rows[static_cast<size_t>(y)];
            std::sort(parts.columns.begin(), parts.columns.begin() + parts.count);
            if (parts.count > 0) {
                bandLeft = std::min(bandLeft, parts.columns[0].first);
                for (int i = 0; i < parts.count; ++i)
                    bandRight = std::max(bandRight, parts.columns[static_cast<size_t>(i)].second);
            }
        }
        bandRight = std::min(bandRight, width - 1);
        if (bandLeft > bandRight)
            continue;
        for (int y = top; y < bottom; ++y) {
            auto* pixels = reinterpret_cast<QRgb*>(bits + y * bytesPerLine);
            float* area = m_area.data() + static_cast<ptrdiff_t>(y) * m_stride;
            const RowParts& parts = m_rows[static_cast<size_t>(y)];
            float sum = 0;
            int column = bandLeft;
            for (int i = 0; i < parts.count; ++i) {
                const auto [first, last] = parts.columns[static_cast<size_t>(i)];
                const int from = std::max(first, column);
                if (column < from && column <= bandRight)
                    std::fill(pixels + column, pixels + std::min(from, bandRight + 1), shade(sum));
                for (int x = from; x <= last; ++x) {
                    sum += area[x];
                    area[x] = 0;
                    if (x <= bandRight)
                        pixels[x] = shade(sum);
                }
                column = std::max(column, last + 1);
            }
            if (column <= bandRight)
                std::fill(pixels + column, pixels + bandRight + 1, 0U);
        }
        // A band straight below one of the same width continues it (an upright bar is one).
        if (!m_bands.empty() && m_bands.back().bottom() == top - 1 &&
            m_bands.back().left() == bandLeft && m_bands.back().right() == bandRight)
            m_bands.back().setBottom(bottom - 1);
        else
            m_bands.emplace_back(QPoint(bandLeft, top), QPoint(bandRight, bottom - 1));
    }
    std::vector<QRect> logical;
    logical.reserve(m_bands.size());
    for (const QRect& rows : m_bands) {
        const QRectF device(rows.translated(m_bounds.topLeft()));
        logical.push_back(
            QRectF(device.topLeft() / m_ratio, device.size() / m_ratio).toAlignedRect());
    }
    // Bands follow each other downwards without overlapping, the form QRegion keeps itself.
    if (m_ratio == 1)
        m_region.setRects(logical.data(), static_cast<int>(logical.size()));
    else
        for (const QRect& rect : logical)
            m_region += rect;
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
    for (const QRect& band : m_bands) {
        const QRectF device(band.translated(m_bounds.topLeft()));
        painter.drawImage(QRectF(device.topLeft() / m_ratio, device.size() / m_ratio), m_image,
                          QRectF(band));
    }
}

} // namespace fenn::editor
