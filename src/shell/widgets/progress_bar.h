#pragma once

#include <QRectF>
#include <cstdint>

class QPainter;

namespace fenn::shell {

// How far `words` have come towards `goal`, from 0 to 1 (1 once it is met); 0 without a goal.
double progressFraction(std::int64_t words, std::int64_t goal);

// A thin progress bar: a faint track, the part done filled in the primary colour.
void paintProgressBar(QPainter& painter, const QRectF& bar, double fraction);

} // namespace fenn::shell
