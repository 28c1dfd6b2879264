#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <cstdint>

namespace fenn::shell {

// How long ago a snapshot was saved, by whole elapsed minutes and hours (not calendar days):
// "Just now", "5m ago", "3h ago", "Yesterday 3:07 PM" (24 to under 48 hours), then "Mar 5 3:07 PM".
// Times of day and dates are local and written in `locale`.
QString relativeSnapshotTime(const QDateTime& savedAt, const QDateTime& now, const QLocale& locale);

// "1,234 words" with the locale's thousands separators ("1 words" too).
QString snapshotWordCount(std::int64_t count, const QLocale& locale);

// A stored `savedAt` ("2025-03-05T14:07:09.123Z") as a UTC moment; invalid when unreadable.
QDateTime parseSavedAt(const std::string& savedAt);

} // namespace fenn::shell
