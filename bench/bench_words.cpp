// Counting the words of the 1,000,000-word book (1,000 chapters of 1,000 words) from its stored
// chapter texts, as the Statistics view and `fenn stats` count chapters without a kept count: by
// the one rule (ICU's word boundaries) against the rule it replaced, which counted only pieces
// between white space holding a Latin or Cyrillic letter or a digit and is kept here, and only
// here, as the reference. Both read each stored text with the same reader.

#include "bench_chapter.h"
#include "document/chapter_document_json.h"
#include "document/chapter_words.h"
#include "timing.h"

#include <QString>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace fenn;
constexpr int kRuns = 7;
constexpr int kChapters = 1000;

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

int earlierRuleWords(QStringView text)
{
    int words = 0;
    bool inPiece = false;
    bool pieceCounts = false;
    for (const QChar ch : text) {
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

std::int64_t earlierRuleChapterWords(const std::string& stored)
{
    const auto chapter = document::parseChapterDocument(stored);
    std::int64_t words = 0;
    for (const document::Block& block : chapter.value().blocks)
        words += earlierRuleWords(QString::fromStdString(document::blockPlainText(block)));
    return words;
}

} // namespace

int main()
{
    std::vector<std::string> book;
    for (int i = 0; i < kChapters; ++i)
        book.push_back(document::serializeChapterDocument(bench::makeChapter(1000)));

    std::int64_t words = 0;
    std::int64_t earlierWords = 0;
    std::int64_t characters = 0;
    const auto countWords = [&] {
        words = 0;
        for (const std::string& stored : book)
            words += document::countStoredChapterWords(stored).value();
    };
    const auto countWithCharacters = [&] {
        characters = 0;
        for (const std::string& stored : book)
            characters += document::countStoredChapterText(stored).value().characters;
    };
    const auto countByEarlierRule = [&] {
        earlierWords = 0;
        for (const std::string& stored : book)
            earlierWords += earlierRuleChapterWords(stored);
    };
    const bench::Pair rule =
        bench::interleavedMedians(kRuns, nullptr, countWords, nullptr, countByEarlierRule);
    const bench::Pair withCharacters =
        bench::interleavedMedians(kRuns, nullptr, countWithCharacters, nullptr, countByEarlierRule);
    if (words != earlierWords) {
        std::fprintf(stderr,
                     "bench_words: the rules disagree on English prose: %lld against %lld\n",
                     static_cast<long long>(words), static_cast<long long>(earlierWords));
        return 1;
    }
    bench::printBudget("counting the 1,000,000-word book", rule.ours, "the earlier word rule",
                       rule.reference, bench::times(rule.ours / rule.reference), "<= 1.5x",
                       rule.ours <= 1.5 * rule.reference);
    bench::printBudget("... its words and characters", withCharacters.ours, "the earlier word rule",
                       withCharacters.reference,
                       bench::times(withCharacters.ours / withCharacters.reference), "<= 1.5x",
                       withCharacters.ours <= 1.5 * withCharacters.reference);
    return 0;
}
