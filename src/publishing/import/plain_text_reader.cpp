/*
 * Turns plain text into a manuscript in two passes. The first splits the decoded text into trimmed
 * lines and finds out whether blank lines separate the paragraphs; the second sorts the lines into
 * blank, chapter, scene break and ordinary text and feeds the builder. The first has to be
 * complete before the second starts, since a blank line near the end changes how the lines before
 * it are joined.
 */
#include "plain_text_reader.h"

#include "chapter_lines.h"
#include "publishing/formats/scene_break.h"
#include "publishing/formats/text_decoding.h"
#include "publishing/formats/xml_reading.h"

#include <vector>

namespace fenn::publishing {

namespace {

std::vector<std::string_view> linesOf(std::string_view text)
{
    // CR, LF and CRLF each end a line, and text that ends with a line break gives a last empty
    // line. The views point into `text`, which must outlive them.
    std::vector<std::string_view> lines;
    std::size_t at = 0;
    while (at <= text.size()) {
        const auto end = text.find_first_of("\r\n", at);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(at));
            break;
        }
        lines.push_back(text.substr(at, end - at));
        at = end + (text.substr(end).starts_with("\r\n") ? 2 : 1);
    }
    return lines;
}

// Whether a blank line stands between two lines of text anywhere.
bool separatedByBlankLines(const std::vector<std::string>& lines)
{
    bool textBefore = false;
    bool blank = false;
    for (const std::string& line : lines) {
        if (line.empty()) {
            // Blank lines before the first text do not count, and those after the last have no
            // text following them.
            blank = textBefore;
        } else if (blank) {
            return true;
        } else {
            textBefore = true;
        }
    }
    return false;
}

void appendLine(ParagraphBuilder& paragraphs, std::string_view line)
{
    std::size_t at = 0;
    while (at <= line.size()) {
        const auto tab = line.find('\t', at);
        const auto piece = line.substr(at, tab == std::string_view::npos ? tab : tab - at);
        if (!piece.empty())
            paragraphs.appendText(piece, 0);
        if (tab == std::string_view::npos)
            return;
        paragraphs.open();
        paragraphs.tab();
        at = tab + 1;
    }
}

} // namespace

Manuscript readPlainText(std::string_view bytes)
{
    const std::string text = decodedText(bytes);
    std::vector<std::string> lines;
    for (const std::string_view line : linesOf(text))
        lines.push_back(trimmedText(line));
    const bool blankLinesSeparate = separatedByBlankLines(lines);

    ManuscriptBuilder out;
    ParagraphBuilder& paragraphs = out.paragraphs();
    for (const std::string& line : lines) {
        if (line.empty()) {
            out.finish();
        } else if (const auto chapter = chapterLineKind(line)) {
            out.finish();
            if (*chapter == ChapterLineKind::Divider) {
                out.dividerLine();
            } else {
                appendLine(paragraphs, line);
                out.finish();
            }
        } else if (isSceneBreakText(line)) {
            out.sceneBreak();
        } else {
            // Without separating blank lines, each line closes the paragraph before it; with them,
            // the lines "one" and "two" become "one two".
            if (!blankLinesSeparate)
                out.finish();
            else if (paragraphs.endsWithText())
                paragraphs.appendText(" ", 0);
            appendLine(paragraphs, line);
        }
    }
    return out.take({});
}

} // namespace fenn::publishing
