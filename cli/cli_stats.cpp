/*
 * Reads the writing figures of an open workspace once and renders them as indented text or as one
 * JSON object. The entry point fetches the figures, hands them with the tree to one of two
 * renderers, and then names the chapters that could not be counted in a list kept apart from the
 * rendered text. Both renderers walk series, books and chapters in the order the totals hold them
 * and finish with the same run of recent days. The dates of those days are worked out from each
 * count's position, so the length and order of that list matter.
 */
#include "cli/cli_stats.h"

#include "store/item_path.h"
#include "store/writing_statistics.h"
#include "workspace/writing_figures.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace fenn::cli {

namespace {

// Used for the length of the list, for the date arithmetic in both renderers and for the text
// heading; these must agree, or counts would be shown against the wrong dates.
constexpr int kRecentDays = 30;

using Json = nlohmann::ordered_json;

using Figures = workspace::WritingFigures;

// The words of the last 30 days, the oldest first.
std::vector<std::int64_t> recentDays(const Figures& figures)
{
    return store::wordsPerDay(figures.days, figures.today, kRecentDays);
}

// A target or goal of zero or less means none is set and becomes JSON null, so a reader can tell
// "no target" from a number.
Json targetJson(std::int64_t target)
{
    return target > 0 ? Json(target) : Json(nullptr);
}

// Gives the year-month-day form, such as 2024-03-09, whatever the locale of the machine.
std::string isoDate(QDate day)
{
    return day.toString(Qt::ISODate).toStdString();
}

std::string asJson(const store::WorkspaceTree& tree, const Figures& figures)
{
    // Built from the inside out: each book's chapters are complete before the book is added, and
    // each series' books before the series. Starting from an explicit array makes an empty level
    // print as [] and not as null.
    Json series = Json::array();
    for (const store::SeriesTotal& seriesTotal : figures.totals.series) {
        Json books = Json::array();
        for (const store::BookTotal& book : seriesTotal.books) {
            Json chapters = Json::array();
            for (const store::ChapterTotal& chapter : book.chapters)
                chapters.push_back({{"name", chapter.name},
                                    {"slug", chapter.slug},
                                    {"words", chapter.words},
                                    {"characters", chapter.characters},
                                    {"charactersWithoutSpaces", chapter.charactersWithoutSpaces},
                                    {"target", targetJson(chapter.target)}});
            books.push_back({{"name", book.name},
                             {"slug", book.slug},
                             {"words", book.words},
                             {"characters", book.characters},
                             {"charactersWithoutSpaces", book.charactersWithoutSpaces},
                             {"target", targetJson(book.target)},
                             {"chapters", std::move(chapters)}});
        }
        // A series has no target of its own, here or in the text form; only books and chapters do.
        series.push_back({{"name", seriesTotal.name},
                          {"slug", seriesTotal.slug},
                          {"words", seriesTotal.words},
                          {"characters", seriesTotal.characters},
                          {"charactersWithoutSpaces", seriesTotal.charactersWithoutSpaces},
                          {"books", std::move(books)}});
    }
    Json days = Json::array();
    const std::vector<std::int64_t> recent = recentDays(figures);
    // Position 0 is the oldest day and the last position is today: with 30 counts, i = 0 gives
    // today - 29 and i = 29 gives today + 0.
    for (std::size_t i = 0; i < recent.size(); ++i)
        days.push_back({{"date", isoDate(figures.today.addDays(qint64(i) + 1 - kRecentDays))},
                        {"words", recent[i]}});
    // The ordered JSON type keeps the keys in the order written here, so moving a line changes the
    // output. The streak is included even when no daily goal is set, unlike in the text form.
    const Json statistics{{"workspace", tree.name},
                          {"words", figures.totals.words},
                          {"characters", figures.totals.characters},
                          {"charactersWithoutSpaces", figures.totals.charactersWithoutSpaces},
                          {"dailyGoal", targetJson(figures.goals.daily)},
                          {"sessionGoal", targetJson(figures.goals.session)},
                          {"today", isoDate(figures.today)},
                          {"todayWords", figures.todayWords},
                          {"streak", figures.streak},
                          {"series", std::move(series)},
                          {"days", std::move(days)}};
    return statistics.dump(2) + "\n";
}

// Gives the suffix for a word count, or nothing without a target, which also keeps the division
// away from zero. The percentage is cut off, not rounded, and may pass 100: 1999 words of 2000
// give 99 %, 2500 of 2000 give 125 %.
std::string ofTarget(std::int64_t words, std::int64_t target)
{
    return target > 0 ? fmt::format(" of {} ({} %)", target, words * 100 / target) : std::string();
}

std::string asText(const store::WorkspaceTree& tree, const Figures& figures)
{
    std::string text = fmt::format("{}\nTotal: {} words\n", tree.name, figures.totals.words);
    text +=
        fmt::format("Today: {} words{}\n", figures.todayWords,
                    figures.goals.daily > 0 ? fmt::format(" (daily goal {})", figures.goals.daily)
                                            : std::string());
    // The streak counts days that met the daily goal, so the line is left out when there is no
    // goal.
    if (figures.goals.daily > 0)
        text +=
            fmt::format("Streak: {} {}\n", figures.streak, figures.streak == 1 ? "day" : "days");
    text += "\nWords by series, book and chapter:\n";
    for (const store::SeriesTotal& series : figures.totals.series) {
        text += fmt::format("  {}: {}\n", series.name, series.words);
        for (const store::BookTotal& book : series.books) {
            text += fmt::format("    {}: {}{}\n", book.name, book.words,
                                ofTarget(book.words, book.target));
            for (const store::ChapterTotal& chapter : book.chapters)
                text += fmt::format("      {}: {}{}\n", chapter.name, chapter.words,
                                    ofTarget(chapter.words, chapter.target));
        }
    }
    text += fmt::format("\nLast {} days:\n", kRecentDays);
    const std::vector<std::int64_t> recent = recentDays(figures);
    // Same position-to-date rule as in the JSON form: the oldest day is printed first and today
    // last.
    for (std::size_t i = 0; i < recent.size(); ++i)
        text += fmt::format("  {}  {}\n",
                            isoDate(figures.today.addDays(qint64(i) + 1 - kRecentDays)), recent[i]);
    return text;
}

// "Series › Book › Chapter" by the names in the tree.
std::string chapterPlaceName(const store::WorkspaceTree& tree, const store::ChapterSlugs& slugs)
{
    for (const store::SeriesNode& series : tree.series) {
        if (series.slug != slugs.series)
            continue;
        for (const store::BookNode& book : series.books) {
            if (book.slug != slugs.book)
                continue;
            for (const store::ChapterRef& chapter : book.chapters)
                if (chapter.slug == slugs.chapter)
                    return fmt::format("{} \u203A {} \u203A {}", series.name, book.name,
                                       chapter.name);
        }
    }
    // Reached when the tree has no chapter under these slugs; the path made of slugs still tells
    // the user which chapter is meant.
    return store::chapterPath(slugs.series, slugs.book, slugs.chapter);
}

} // namespace

// `today` comes from the caller and decides both today's words and where the recent days end, so
// one call uses a single date throughout even if it runs past midnight.
Result<Statistics> writingStatistics(store::Store& store, const store::WorkspaceTree& tree,
                                     QDate today, bool json)
{
    const auto figures = workspace::readWritingFigures(store, tree, today);
    if (!figures)
        return fail(figures.error());
    Statistics statistics{json ? asJson(tree, *figures) : asText(tree, *figures), {}};
    // Chapters that could not be counted do not fail the call: the statistics are still returned,
    // and each such chapter is reported with its reason for the caller to show.
    for (const workspace::UncountableChapter& chapter : figures->uncountable)
        statistics.uncountable.push_back(
            fmt::format("{} ({})", chapterPlaceName(tree, chapter.chapter), chapter.reason));
    return statistics;
}

} // namespace fenn::cli
