// The fast count of words and characters against ICU's boundaries alone, on random text made of
// everything the fast count handles itself and much that it hands to ICU.

#include "document/text_counting.h"

#include <QString>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace fenn::document::counting {
namespace {

std::string codePoints(const QString& text)
{
    std::string shown;
    for (const QChar c : text)
        shown += QString::asprintf("U+%04X ", c.unicode()).toStdString();
    return shown;
}

std::vector<QString> alphabet()
{
    std::vector<QString> pieces;
    // Every code unit of the Latin blocks, the fast count's own ground.
    for (char16_t c = 0; c < 0x250; ++c)
        pieces.push_back(QString(QChar(c)));
    // What makes words of Latin text, more often.
    for (int i = 0; i < 8; ++i)
        for (const char* common : {"a", "Z", "7", " ", ".", "'", ",", ";", ":", "_", "-", "\t"})
            pieces.push_back(QString::fromLatin1(common));
    // Around Latin text: marks, joiners, spaces and punctuation of other kinds, other scripts,
    // emoji and their sequences, prefixes, lone surrogates.
    for (const char16_t* other :
         {u"\u0301", u"\u0308", u"\u20DD", u"\u200D", u"\u200C", u"\u200B", u"\uFEFF", u"\u2060",
          u"\u00AD", u"\u0600", u"\u0085", u"\u2028", u"\u2029", u"\u202F", u"\u3000", u"\u2018",
          u"\u2019", u"\u201C", u"\u201D", u"\u2013", u"\u2014", u"\u2024", u"\u2026", u"\uFF0E",
          u"\uFF11", u"\u0661", u"\u00B2", u"\u00BD", u"\u2160", u"α",      u"\u0387", u"\u037E",
          u"ж",      u"ש",      u"\u05F3", u"\u05F4", u"ب",      u"\u064E", u"क",      u"\u094D",
          u"ท",      u"ก",      u"\u0E31", u"한",     u"\u1100", u"\u1161", u"猫",     u"は",
          u"カ",     u"ー",     u"😀",      u"👍",      u"🏽",   u"🇫",      u"🇷",      u"\uFE0F",
          u"©",      u"\xD800", u"\xDC00"})
        pieces.push_back(QString::fromUtf16(other));
    return pieces;
}

TEST(TextCountingTest, TheFastCountIsIcusCount)
{
    const std::vector<QString> pieces = alphabet();
    std::mt19937 random(38);
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    std::uniform_int_distribution<int> length(1, 24);
    int mismatches = 0;
    for (int round = 0; round < 50'000 && mismatches < 10; ++round) {
        QString text;
        for (int n = length(random); n > 0; --n)
            text += pieces[pick(random)];
        const bool sameWords = words(text) == wordsByIcu(text);
        const bool sameCharacters = characters(text) == charactersByIcu(text);
        if (!sameWords || !sameCharacters) {
            ++mismatches;
            ADD_FAILURE() << (sameWords ? "characters" : "words") << " differ for "
                          << codePoints(text) << ": " << words(text) << " against "
                          << wordsByIcu(text) << " words";
        }
    }
}

} // namespace
} // namespace fenn::document::counting
