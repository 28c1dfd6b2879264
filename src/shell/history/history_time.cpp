/*
 * Words a snapshot's age and size for display and parses its stored time, in functions without
 * state that write in the caller's locale.
 */
#include "history_time.h"

namespace fenn::shell {

namespace {

QString timeOfDay(const QDateTime& local, const QLocale& locale)
{
    return locale.toString(local.time(), QLocale::ShortFormat);
}

} // namespace

QString relativeSnapshotTime(const QDateTime& savedAt, const QDateTime& now, const QLocale& locale)
{
    const qint64 elapsed = savedAt.msecsTo(now);
    const qint64 minutes = elapsed / 60'000;
    const qint64 hours = elapsed / 3'600'000;
    // A savedAt later than now gives a negative count and also lands here. For 90 minutes,
    // 5,400,000 ms, this test and the next fail, hours is 1, and the text is "1h ago".
    if (minutes < 1)
        return "Just now";
    if (minutes < 60)
        return QString::number(minutes) + "m ago";
    if (hours < 24)
        return QString::number(hours) + "h ago";
    const QDateTime local = savedAt.toLocalTime();
    if (elapsed / 86'400'000 == 1)
        return "Yesterday " + timeOfDay(local, locale);
    return locale.toString(local.date(), "MMM d") + " " + timeOfDay(local, locale);
}

QString snapshotWordCount(std::int64_t count, const QLocale& locale)
{
    QLocale grouped = locale;
    // Clears this one flag on a copy, so the caller's other number options stay in force.
    grouped.setNumberOptions(grouped.numberOptions() & ~QLocale::OmitGroupSeparator);
    return grouped.toString(qlonglong(count)) + " words";
}

QDateTime parseSavedAt(const std::string& savedAt)
{
    QDateTime moment = QDateTime::fromString(QString::fromStdString(savedAt), Qt::ISODateWithMs);
    return moment.toUTC();
}

} // namespace fenn::shell
