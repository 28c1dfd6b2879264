#pragma once

#include <QDate>
#include <QDateTime>
#include <QTimeZone>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace fenn::store {

// The words a writer wrote on each local calendar day: the net words their saves added that day,
// never below zero. Days without any are left out.
using WritingDays = std::map<QDate, std::int64_t>;

// The calendar day `instant` falls on in `zone`: the writer's own day, so a save after midnight
// counts for the new day, and after a change of zone "today" is the day where the writer is now.
QDate writingDay(const QDateTime& instant, const QTimeZone& zone);

// The writer's day now: writingDay of this instant in the zone the system is set to now.
QDate currentWritingDay();

// Adds a save's net words (negative when it deleted more than it wrote) to `day`. A day never
// goes below zero: deleting today what was written yesterday lowers only today's count, and only
// to nothing, so the words of other days stay as they were.
void addWrittenWords(WritingDays& days, QDate day, std::int64_t words);

// The compact stored form: one JSON object of ISO dates to words, days in order
// ({"2025-03-01":812,"2025-03-02":40}).
std::string serializeWritingDays(const WritingDays& days);

// The days read back from their stored form. An entry that is not an ISO date with a whole,
// non-negative number of words is left out, and text that is no JSON object gives no days; each
// such flaw is named in `problems`, so a caller can keep the text as it was.
struct ReadWritingDays
{
    WritingDays days;
    std::vector<std::string> problems;
};
ReadWritingDays parseWritingDays(std::string_view stored);

// Days in a row on which at least `goal` words were written, counted back from `today`; today
// itself counts once it meets the goal and breaks nothing before it does. 0 without a goal.
int goalStreak(const WritingDays& days, std::int64_t goal, QDate today);

} // namespace fenn::store
