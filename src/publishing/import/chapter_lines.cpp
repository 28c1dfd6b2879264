/*
 * Decides whether a manuscript line is a chapter heading by reading it from left to right with a
 * position, `at`, that the helpers move forward. The trimmed line is tested for a row of "#", then
 * for a section word, then for a division word with a number. Both worded forms must finish at the
 * end of the line or at a title separator, which is what keeps ordinary sentences out. Words are
 * lowered before comparison, so the tables must hold lower case only.
 */
#include "chapter_lines.h"

#include "publishing/formats/xml_reading.h"

#include <algorithm>
#include <array>
#include <regex>
#include <span>

namespace fenn::publishing {

namespace {

// Longer lines are prose, whatever they start with.
constexpr std::size_t kMaxChapterLineBytes = 120;

constexpr std::array<std::string_view, 3> kDivisions{"chapter", "part", "book"};
constexpr std::array<std::string_view, 7> kSections{
    "prologue", "epilogue", "preface", "foreword", "introduction", "interlude", "afterword"};
constexpr std::array<std::string_view, 19> kUnits{
    "one",     "two",     "three",     "four",     "five",    "six",      "seven",
    "eight",   "nine",    "ten",       "eleven",   "twelve",  "thirteen", "fourteen",
    "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
constexpr std::array<std::string_view, 8> kTens{"twenty", "thirty",  "forty",  "fifty",
                                                "sixty",  "seventy", "eighty", "ninety"};

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char lower(char c)
{
    // Works on ASCII alone, whatever the locale, and leaves the bytes of multi-byte characters as
    // they are.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

template <std::size_t N>
bool oneOf(const std::array<std::string_view, N>& words, std::string_view w)
{
    return std::ranges::find(words, w) != words.end();
}

// Reads the letters at `at` in lower case and moves past them.
std::string word(std::string_view text, std::size_t& at)
{
    // Takes the whole run of letters, so "Prologues" does not pass for "prologue". The result is
    // empty, and `at` unmoved, when no letter stands there.
    std::string letters;
    while (at < text.size() && isAsciiLetter(text[at]))
        letters += lower(text[at++]);
    return letters;
}

void skipSpaces(std::string_view text, std::size_t& at)
{
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
        ++at;
}

bool isRomanNumeral(const std::string& letters)
{
    // Expects lower case, as `word` returns it. Each group may match nothing, so the pattern
    // accepts an empty string and emptiness is tested separately. "xiv" matches as "x" and "iv";
    // "iiii" fails.
    static const std::regex roman("m{0,3}(cm|cd|d?c{0,3})(xc|xl|l?x{0,3})(ix|iv|v?i{0,3})");
    return !letters.empty() && std::regex_match(letters, roman);
}

// Moves past a chapter number at `at`: digits, a Roman numeral, or number words ("twelve",
// "twenty-one", "Twenty One"). Whether there was one.
bool skipNumber(std::string_view text, std::size_t& at)
{
    if (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        while (at < text.size() && text[at] >= '0' && text[at] <= '9')
            ++at;
        return true;
    }
    // `at` moves past these letters even when they prove to be no number, so a caller must give up
    // on false.
    const std::string first = word(text, at);
    if (oneOf(kUnits, first) || isRomanNumeral(first))
        return true;
    if (!oneOf(kTens, first))
        return false;
    // "twenty", or "twenty-one" / "twenty one".
    if (std::size_t next = at; next < text.size() && (text[next] == '-' || text[next] == ' ')) {
        ++next;
        const auto units = std::span(kUnits).first(9); // "one" to "nine"
        if (std::ranges::find(units, word(text, next)) != units.end())
            at = next;
    }
    return true;
}

// What may follow a chapter's number or section word: nothing, or a separator before a title.
bool endsOrTitleFollows(std::string_view text, std::size_t at)
{
    skipSpaces(text, at);
    if (at == text.size())
        return true;
    const std::string_view rest = text.substr(at);
    // The en dash and em dash take several bytes in UTF-8, so they are compared as strings, not as
    // single characters.
    return rest.starts_with(':') || rest.starts_with('.') || rest.starts_with('-') ||
           rest.starts_with("\u2013") || rest.starts_with("\u2014");
}

} // namespace

std::optional<ChapterLineKind> chapterLineKind(std::string_view line)
{
    const std::string text = trimmedText(line);
    // The limit applies to the trimmed text and counts bytes, so accented letters use up more of
    // it.
    if (text.empty() || text.size() > kMaxChapterLineBytes)
        return std::nullopt;
    if (text.size() >= 3 && std::ranges::all_of(text, [](char c) { return c == '#'; }))
        return ChapterLineKind::Divider;
    std::size_t at = 0;
    const std::string first = word(text, at);
    if (oneOf(kSections, first))
        return endsOrTitleFollows(text, at) ? std::optional(ChapterLineKind::Named) : std::nullopt;
    // A division word needs white space after it: "Chapter" alone and "Chapter-1" are refused.
    if (!oneOf(kDivisions, first) || at == text.size() || (text[at] != ' ' && text[at] != '\t'))
        return std::nullopt;
    skipSpaces(text, at);
    // The letter test matters after digits, which may run straight into text: "Chapter 12b" is
    // refused. Number words have already taken all their letters.
    if (!skipNumber(text, at) || (at < text.size() && isAsciiLetter(text[at])))
        return std::nullopt;
    return endsOrTitleFollows(text, at) ? std::optional(ChapterLineKind::Named) : std::nullopt;
}

} // namespace fenn::publishing
