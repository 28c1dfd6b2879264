/*
 * Writes search results to a stream, either as one text line per match or as a single JSON array
 * built piece by piece. print and printPlans convert each match's Qt strings to UTF-8, then write
 * a line directly or pass a dumped object to printElement. Both feed the same array, and
 * m_printedAny tells printElement and finish whether its opening bracket is out yet. finish
 * therefore has to come last, once, or the JSON stays unclosed.
 */
#include "cli/cli_find.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace fenn::cli {
namespace {

using Json = nlohmann::ordered_json;

// `text` indented by `indent` on every line, as an element of an array dumped with that indent.
std::string indented(const std::string& text, const std::string& indent)
{
    // The first line gets its indent here and later lines get theirs after each line break, so
    // "a\nb" with two spaces becomes "  a\n  b".
    std::string out = indent;
    for (const char c : text) {
        out += c;
        if (c == '\n')
            out += indent;
    }
    return out;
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
    // Reached only by a value outside the enumerators. With no default label, compilers can warn
    // when a new part lacks a case.
    return {};
}

std::string dump(const Json& object)
{
    // By default nlohmann throws on text that is not valid UTF-8. The replace handler writes
    // U+FFFD instead, so one bad byte does not end the whole listing.
    return object.dump(2, ' ', false, Json::error_handler_t::replace);
}

} // namespace

std::string placeName(const workspace::ChapterPlace& place)
{
    return fmt::format("{} \u203A {} \u203A {}", place.seriesName, place.bookName,
                       place.chapterName);
}

void FindPrinter::print(const workspace::ChapterMatches& chapter)
{
    const workspace::ChapterPlace& place = chapter.place;
    for (const workspace::FoundMatch& match : chapter.matches) {
        const std::string before = match.context.before.toStdString();
        const std::string found = match.context.match.toStdString();
        const std::string after = match.context.after.toStdString();
        if (!m_json) {
            // Paragraphs are counted from 0 in the match and from 1 in what is printed, here and
            // in the JSON.
            m_out << fmt::format("{}, paragraph {}: {}{}{}\n", placeName(place),
                                 match.paragraph + 1, before, found, after);
            continue;
        }
        printElement(dump(Json{{"series", place.seriesName},
                               {"book", place.bookName},
                               {"chapter", place.chapterName},
                               {"seriesSlug", place.seriesSlug},
                               {"bookSlug", place.bookSlug},
                               {"chapterSlug", place.chapterSlug},
                               {"paragraph", match.paragraph + 1},
                               {"before", before},
                               {"match", found},
                               {"after", after}}));
    }
}

void FindPrinter::printPlans(const std::vector<workspace::PlanMatches>& plans)
{
    // Each said to be in a plan, and where.
    for (const workspace::PlanMatches& plan : plans)
        for (const workspace::FoundMatch& match : plan.matches) {
            const std::string before = match.context.before.toStdString();
            const std::string found = match.context.match.toStdString();
            const std::string after = match.context.after.toStdString();
            if (!m_json) {
                // An empty kind adds nothing, not even its space, so the line then starts with the
                // title.
                m_out << fmt::format("{}{} ({}), paragraph {}: {}{}{}\n",
                                     plan.place.kind.empty() ? "" : plan.place.kind + " ",
                                     plan.place.title, planPartName(plan.place),
                                     match.paragraph + 1, before, found, after);
                continue;
            }
            printElement(dump(Json{{"plan", planPartName(plan.place)},
                                   {"title", plan.place.title},
                                   {"kind", plan.place.kind},
                                   {"key", store::noteKey(plan.place.owner)},
                                   {"paragraph", match.paragraph + 1},
                                   {"before", before},
                                   {"match", found},
                                   {"after", after}}));
        }
}

// The separator goes before an element, never after it: "[\n" for the first and ",\n" for the
// rest. No element needs to know whether another follows, and no trailing comma is left.
void FindPrinter::printElement(const std::string& dumped)
{
    // The array is written as nlohmann dumps one with an indent of 2, an element at a time.
    m_out << (m_printedAny ? ",\n" : "[\n") << indented(dumped, "  ");
    m_printedAny = true;
}

void FindPrinter::finish()
{
    // Without an element the opening bracket was never written, so the empty array is written
    // whole here. Text output needs no ending.
    if (m_json)
        m_out << (m_printedAny ? "\n]\n" : "[]\n");
    m_out.flush();
}

} // namespace fenn::cli
