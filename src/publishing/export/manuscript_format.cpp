/*
 * Turns the optional strings of the export metadata into a ManuscriptFormat and derives the small
 * texts a manuscript needs: the rounded word count, the running header and the scene break mark.
 * Settings that are absent or not recognised fall back to a default rather than fail.
 */
#include "publishing/export/manuscript_format.h"

#include "document/chapter_words.h"
#include "publishing/formats/scene_break.h"

#include <QString>
#include <fmt/format.h>

namespace fenn::publishing {
namespace {

// Splits the contact block into its lines; a carriage return before a line feed is dropped, and
// so are the empty lines at its end.
std::vector<std::string> linesOf(std::string_view text)
{
    std::vector<std::string> lines;
    while (!text.empty()) {
        // Without a line feed the rest of the text is the last line. "A\r\nB" gives "A" and "B",
        // and a final line feed adds no further line.
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        lines.emplace_back(line);
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    // Lines of only spaces or tabs count as empty here. Blank lines before the last filled one
    // stay.
    while (!lines.empty() && lines.back().find_first_not_of(" \t") == std::string::npos)
        lines.pop_back();
    return lines;
}

} // namespace

ManuscriptFormat manuscriptFormat(const ExportMetadata& metadata)
{
    // The match is exact, including case: "Letter" is not "letter" and gives A4.
    const auto is = [](const std::optional<std::string>& field, std::string_view value) {
        return field && *field == value;
    };
    ManuscriptFormat format;
    format.paper = is(metadata.paper, "letter") ? PaperSize::UsLetter : PaperSize::A4;
    format.font =
        is(metadata.font, "courier") ? ManuscriptFont::CourierNew : ManuscriptFont::TimesNewRoman;
    format.runningHeader = is(metadata.runningHeader, "on");
    format.wordCount = is(metadata.wordCount, "on");
    if (metadata.contact)
        format.contactLines = linesOf(*metadata.contact);
    // Any other value leaves sceneBreak at its default.
    for (std::string_view mark : {"#", "* * *"})
        if (is(metadata.sceneBreak, mark))
            format.sceneBreak = mark;
    return format;
}

std::string_view fontFamily(ManuscriptFont font)
{
    return font == ManuscriptFont::CourierNew ? "Courier New" : "Times New Roman";
}

std::int64_t manuscriptWordCount(const std::vector<BookChapter>& chapters)
{
    std::int64_t words = 0;
    for (const BookChapter& chapter : chapters)
        words += document::countChapterWords(chapter.content);
    return words;
}

std::string approximateWordCount(std::int64_t words)
{
    const std::int64_t step = words < 10'000 ? 100 : 1'000;
    // Rounds to the nearest step, halves upwards: 9,949 becomes 9,900, and 10,500 becomes 11,000.
    // From 1 to 49 words the result would be 0, so the next lines raise it to 100; zero or a
    // negative count stays 0.
    std::int64_t rounded = (std::max<std::int64_t>(words, 0) + step / 2) / step * step;
    if (words > 0)
        rounded = std::max<std::int64_t>(rounded, 100);
    return fmt::format("about {} words", fmt::group_digits(rounded));
}

std::string runningHeaderText(std::string_view author, std::string_view bookName)
{
    const QString name = QString::fromUtf8(author.data(), qsizetype(author.size())).trimmed();
    // Walks back to the last space, so "Ann van Berg" yields "Berg" and a single name is kept
    // whole. Without the trimming above, a trailing space would yield nothing.
    qsizetype surnameStart = name.size();
    while (surnameStart > 0 && !name.at(surnameStart - 1).isSpace())
        --surnameStart;
    const QString title =
        QString::fromUtf8(bookName.data(), qsizetype(bookName.size())).trimmed().toUpper();
    std::string text;
    // Each piece brings its own separator, so the text ends in one: "Berg / THE SEA / ". An empty
    // piece leaves none behind.
    for (const QString& piece : {name.mid(surnameStart), title})
        if (!piece.isEmpty())
            text += piece.toStdString() + " / ";
    return text;
}

std::optional<std::string_view> replacedSceneBreak(const ChapterBlock& block,
                                                   const ManuscriptFormat& format)
{
    if (format.sceneBreak.empty() || block.kind != ChapterBlockKind::Paragraph)
        return std::nullopt;
    // Marks are short; a longer text is a paragraph of its own whatever it holds.
    constexpr std::size_t kLongestMarks = 64;
    std::string text;
    bool plain = true;
    forEachChapterRun(block, [&](const ChapterRun& run) {
        // Once false, `plain` stays false for the remaining runs. The length, in bytes, is tested
        // before appending, so `text` never outgrows the limit. Bold and italic play no part.
        plain = plain && !run.lineBreak && text.size() + run.text.size() <= kLongestMarks;
        if (plain)
            text += run.text;
    });
    if (!plain || !isSceneBreakText(text))
        return std::nullopt;
    return format.sceneBreak;
}

} // namespace fenn::publishing
