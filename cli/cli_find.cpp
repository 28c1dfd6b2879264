#include "cli/cli_find.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace fenn::cli {
namespace {

using Json = nlohmann::ordered_json;

// Calls `print(place, match, before, found, after)` for every match, the context as UTF-8.
template <typename Print> void forEachMatch(const workspace::SearchResults& results, Print&& print)
{
    for (const workspace::ChapterMatches& chapter : results.chapters)
        for (const workspace::FoundMatch& match : chapter.matches)
            print(chapter.place, match, match.context.before.toStdString(),
                  match.context.match.toStdString(), match.context.after.toStdString());
}

std::string planPartName(const workspace::PlanPlace& place)
{
    using Part = workspace::PlanPlace::Part;
    switch (place.part) {
    case Part::Synopsis:
        return "synopsis";
    case Part::Notes:
        return "notes";
    case Part::Name:
        return "name";
    case Part::Aliases:
        return "aliases";
    case Part::Description:
        return "description";
    }
    return {};
}

} // namespace

std::string placeName(const workspace::ChapterPlace& place)
{
    return fmt::format("{} \u203A {} \u203A {}", place.seriesName, place.bookName,
                       place.chapterName);
}

std::string findOutput(const workspace::SearchResults& results, bool json)
{
    if (!json) {
        std::string lines;
        forEachMatch(results, [&](const workspace::ChapterPlace& place,
                                  const workspace::FoundMatch& match, const std::string& before,
                                  const std::string& found, const std::string& after) {
            lines += fmt::format("{}, paragraph {}: {}{}{}\n", placeName(place),
                                 match.paragraph + 1, before, found, after);
        });
        // The plans after the chapters, each said to be one.
        for (const workspace::PlanMatches& plan : results.plans)
            for (const workspace::FoundMatch& match : plan.matches)
                lines += fmt::format("{}{} ({}), paragraph {}: {}{}{}\n",
                                     plan.place.kind.empty() ? "" : plan.place.kind + " ",
                                     plan.place.title, planPartName(plan.place),
                                     match.paragraph + 1, match.context.before.toStdString(),
                                     match.context.match.toStdString(),
                                     match.context.after.toStdString());
        return lines;
    }
    Json matches = Json::array();
    forEachMatch(results, [&](const workspace::ChapterPlace& place, const workspace::FoundMatch& match,
                              const std::string& before, const std::string& found,
                              const std::string& after) {
        matches.push_back(Json{{"series", place.seriesName},
                               {"book", place.bookName},
                               {"chapter", place.chapterName},
                               {"seriesSlug", place.seriesSlug},
                               {"bookSlug", place.bookSlug},
                               {"chapterSlug", place.chapterSlug},
                               {"paragraph", match.paragraph + 1},
                               {"before", before},
                               {"match", found},
                               {"after", after}});
    });
    for (const workspace::PlanMatches& plan : results.plans)
        for (const workspace::FoundMatch& match : plan.matches)
            matches.push_back(Json{{"plan", planPartName(plan.place)},
                                   {"title", plan.place.title},
                                   {"kind", plan.place.kind},
                                   {"key", store::noteKey(plan.place.owner)},
                                   {"paragraph", match.paragraph + 1},
                                   {"before", match.context.before.toStdString()},
                                   {"match", match.context.match.toStdString()},
                                   {"after", match.context.after.toStdString()}});
    return matches.dump(2, ' ', false, Json::error_handler_t::replace) + '\n';
}

} // namespace fenn::cli
