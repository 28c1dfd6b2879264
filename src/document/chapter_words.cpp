/*
 * Counts words in one pass over UTF-16 code units, without building a list of pieces. Stored text
 * is parsed into a chapter first, and each block is then counted by itself, so no word runs on
 * from one block into the next.
 */
#include "document/chapter_words.h"

#include "document/chapter_document_json.h"

#include <QString>

namespace fenn::document {
namespace {

bool isWordSpace(char16_t c)
{
    return (c >= 0x0009 && c <= 0x000D) || c == 0x0020 || c == 0x00A0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

bool isCountedCharacter(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
           (c >= 0x00C0 && c <= 0x024F) || (c >= 0x0400 && c <= 0x04FF);
}

} // namespace

int countBlockWords(QStringView blockText)
{
    int words = 0;
    bool inPiece = false;
    bool pieceCounts = false;
    // A piece is added when the white space after it is reached, and clearing both flags makes
    // further white space add nothing. "* * go" gives 1: neither star sets pieceCounts, and "go"
    // is added by the return, as no space follows it.
    for (const QChar ch : blockText) {
        const char16_t c = ch.unicode();
        if (isWordSpace(c)) {
            words += inPiece && pieceCounts;
            inPiece = pieceCounts = false;
            continue;
        }
        inPiece = true;
        pieceCounts = pieceCounts || isCountedCharacter(c);
    }
    return words + (inPiece && pieceCounts);
}

std::int64_t countChapterWords(const ChapterDocument& chapter)
{
    std::int64_t words = 0;
    for (const Block& block : chapter.blocks)
        words += countBlockWords(QString::fromStdString(blockPlainText(block)));
    return words;
}

Result<std::int64_t> countStoredChapterWords(std::string_view storedText)
{
    const Result<ChapterDocument> chapter = parseChapterDocument(storedText);
    if (!chapter)
        return fail(chapter.error());
    return countChapterWords(*chapter);
}

} // namespace fenn::document
