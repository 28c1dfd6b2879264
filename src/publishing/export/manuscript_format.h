#pragma once

#include "publishing/formats/book_chapter.h"
#include "publishing/formats/chapter_blocks.h"
#include "publishing/formats/export_metadata.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fenn::publishing {

// The standard manuscript format of a submission as the DOCX and PDF writers set it, read from
// the book's export metadata. Each setting left absent keeps the plain manuscript's part: A4,
// Times New Roman, no running header, the short title page, scene breaks as written. A value
// other than the listed ones counts as absent.

enum class PaperSize { A4, UsLetter };
enum class ManuscriptFont { TimesNewRoman, CourierNew };

struct ManuscriptFormat
{
    PaperSize paper = PaperSize::A4;                     // "letter" for US Letter
    ManuscriptFont font = ManuscriptFont::TimesNewRoman; // "courier" for Courier New
    bool runningHeader = false;            // "on": "Surname / TITLE / page" after page 1
    bool wordCount = false;                // "on": "about 85,000 words" on the title page
    std::vector<std::string> contactLines; // the contact block, trailing empty lines left out
    std::string_view sceneBreak;           // "#" or "* * *"; empty keeps them as written

    // The title page carries the contact block or the word count at its top and the title
    // halfway down, instead of the title two lines down.
    bool submissionTitlePage() const { return wordCount || !contactLines.empty(); }
};

ManuscriptFormat manuscriptFormat(const ExportMetadata& metadata);

// The font's family name as word processors and the font database know it.
std::string_view fontFamily(ManuscriptFont font);

// The words of the chapters' text by the one rule the editor counts by
// (document::countChapterWords); chapter names and marks such as "* * *" count none.
std::int64_t manuscriptWordCount(const std::vector<BookChapter>& chapters);

// "about 85,000 words": rounded to the nearest 100 below 10,000 words and to the nearest 1,000
// from there, halves up; a book with any words shows at least "about 100 words".
std::string approximateWordCount(std::int64_t words);

// The running header before its page number: the last word of the author's name, the title in
// capitals, each followed by " / " ("Hara / THE HARBOUR / ").
std::string runningHeaderText(std::string_view author, std::string_view bookName);

// The text of a block in the manuscript when it is a scene break and the format sets a mark: that
// mark. Nothing for every other block, which is written as it is.
std::optional<std::string_view> replacedSceneBreak(const ChapterBlock& block,
                                                   const ManuscriptFormat& format);

} // namespace fenn::publishing
