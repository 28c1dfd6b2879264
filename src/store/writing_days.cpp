/*
 * Works on a map of calendar days to net words: it picks the day an instant belongs to, adds words
 * to a day, turns the map into JSON text and back, and counts streaks. Parsing adds through the
 * same function as saves do, so neither leaves a zero or negative day behind.
 */
#include "writing_days.h"

#include "host/json_text.h"

#include <algorithm>
#include <fmt/format.h>

namespace fenn::store {

QDate writingDay(const QDateTime& instant, const QTimeZone& zone)
{
    return instant.toTimeZone(zone).date();
}

QDate currentWritingDay()
{
    return writingDay(QDateTime::currentDateTimeUtc(), QTimeZone::systemTimeZone());
}

void addWrittenWords(WritingDays& days, QDate day, std::int64_t words)
{
    if (words == 0)
        return;
    const auto found = days.find(day);
    const std::int64_t before = found == days.end() ? 0 : found->second;
    // With 300 words before, -100 stores 200, while -500 stops at 0 and the day's entry is erased.
    const std::int64_t after = std::max<std::int64_t>(0, before + words);
    if (after > 0)
        days[day] = after;
    else if (found != days.end())
        days.erase(found);
}

std::string serializeWritingDays(const WritingDays& days)
{
    nlohmann::ordered_json record = nlohmann::ordered_json::object();
    for (const auto& [day, words] : days)
        record[day.toString(Qt::ISODate).toStdString()] = words;
    return record.dump();
}

ReadWritingDays parseWritingDays(std::string_view stored)
{
    ReadWritingDays read;
    const auto parsed = host::parseJsonText(stored);
    if (!parsed || !parsed->is_object()) {
        read.problems.push_back(parsed ? "the record is not a JSON object"
                                       : "the record is not JSON: " + parsed.error().message);
        return read;
    }
    for (const auto& [key, value] : parsed->items()) {
        const QDate day = QDate::fromString(QString::fromStdString(key), Qt::ISODate);
        // Fractions such as 812.5 are refused as well as negatives; a stored 0 passes but adds no
        // entry.
        if (!day.isValid() || !value.is_number_integer() || value.get<std::int64_t>() < 0) {
            read.problems.push_back(
                fmt::format("entry \"{}\": {} is not a day's words", key, value.dump()));
            continue;
        }
        addWrittenWords(read.days, day, value.get<std::int64_t>());
    }
    return read;
}

int goalStreak(const WritingDays& days, std::int64_t goal, QDate today)
{
    if (goal <= 0)
        return 0;
    const auto met = [&](QDate day) {
        const auto found = days.find(day);
        return found != days.end() && found->second >= goal;
    };
    int streak = 0;
    // With a goal of 500, 200 words today and 600 on each of the two days before, counting starts
    // yesterday and gives 2; at 500 today it gives 3.
    QDate day = met(today) ? today : today.addDays(-1);
    while (met(day)) {
        ++streak;
        day = day.addDays(-1);
    }
    return streak;
}

} // namespace fenn::store
