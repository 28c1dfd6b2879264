/*
 * Checks how words and characters are counted, first for the text of one block and then for whole
 * chapters. Tables of rows feed the block counters, and expectWords() runs two of them on the same
 * text. The chapter tests count one chapter as a document, as nodes read from its stored form and
 * as the stored text itself, and expect equal totals.
 */
#include "document/chapter_document_json.h"
#include "document/chapter_reader.h"
#include "document/chapter_words.h"

#include <QString>
#include <gtest/gtest.h>
#include <vector>

// GCC 12 warns about members left out of designated initialisers even when they have defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace fenn::document {
namespace {

struct Row
{
    const char* name;
    QString text;
    int words;
};

// Words can be counted alone or together with the characters; both ways must give the same number
// for each row.
void expectWords(const std::vector<Row>& rows)
{
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(countBlockWords(row.text), row.words);
        EXPECT_EQ(countBlockText(row.text).words, row.words);
    }
}

// Reads up to the terminating zero, so a row cannot contain a zero character.
QString utf16(const char16_t* text)
{
    return QString::fromUtf16(text);
}

TEST(ChapterWordsTest, CountsTheWordsOfEveryScript)
{
    // Scripts written with spaces count what stands between them, while each Han or kana character
    // is a word of its own: "我用Word写作。" is 我, 用, Word, 写 and 作, which makes 5. The prolonged sound
    // mark counts like a kana, so コーヒーを飲む gives 7. Thai, Lao and Khmer are split by ICU's
    // dictionaries, so those rows depend on the ICU data in use.
    expectWords({
        {"punctuation clings to words", QStringLiteral("Hello, world!"), 2},
        {"scene break", QStringLiteral("* * *"), 0},
        {"apostrophe and accents", QStringLiteral("l'été"), 1},
        {"digits", QStringLiteral("1999"), 1},
        {"a number with its separators", QStringLiteral("3,141.59"), 1},
        {"Greek, five words", utf16(u"Η γάτα κοιμάται στον καναπέ"), 5},
        {"Greek and English", utf16(u"Αθήνα is big"), 3},
        {"Russian", utf16(u"Кошка спит на диване"), 4},
        {"Arabic", utf16(u"القطة تنام على الأريكة"), 4},
        {"Hebrew", utf16(u"החתול ישן על הספה"), 4},
        {"Hebrew abbreviation with gershayim", utf16(u"צה״ל"), 1},
        {"Hindi, vowel signs and nukta", utf16(u"बिल्ली सोफ़े पर सो रही है"), 6},
        {"Korean, words between spaces", utf16(u"나는 고양이를 좋아해"), 3},
        {"Japanese, every kana and kanji a word", utf16(u"「吾輩は猫である」"), 7},
        {"Katakana with the prolonged sound mark", utf16(u"コーヒーを飲む"), 7},
        {"Chinese", utf16(u"我爱写作"), 4},
        {"Chinese beside a Latin word", utf16(u"我用Word写作。"), 5},
        {"Thai, by ICU's dictionary", utf16(u"ฉันรักภาษาไทย"), 4},
        {"Lao, by ICU's dictionary", utf16(u"ຂ້ອຍຮັກເຈົ້າ"), 3},
        {"Khmer, by ICU's dictionary", utf16(u"ខ្ញុំស្រលាញ់អ្នក"), 3},
        {"dashes and dots", utf16(u"— ... -- word"), 1},
        {"words joined by a dash or a slash", QStringLiteral("well-known and/or"), 4},
        {"tab between words", QStringLiteral("one\ttwo"), 2},
        {"line break between words", utf16(u"one\u2028two"), 2},
        {"line feed between words", QStringLiteral("one\ntwo"), 2},
        {"white space of other widths", utf16(u"\u3000a\u00A0b\u2003c\u1680d\u205Fe"), 5},
        {"a narrow no-break space in a number", utf16(u"10\u202F000"), 1},
        {"empty and blank", QStringLiteral(" \t "), 0},
    });
}

TEST(ChapterWordsTest, OddTextCountsOnlyItsLettersAndDigits)
{
    QString han;
    // The characters run from U+4E00 to U+9C1F and then repeat, which stays inside the block of
    // Han characters, so each one has to count as a word.
    for (int i = 0; han.size() < 350'000; ++i)
        han += QChar(char16_t(0x4E00 + i % 20'000)); // 1 MB of UTF-8 in one paragraph
    // Built from single QChars because a string literal cannot spell half a surrogate pair. The
    // high half comes first and the low half last, so the two never form a pair.
    QString loneSurrogates = QChar(char16_t(0xD800)) + QStringLiteral("abc ");
    loneSurrogates += QChar(char16_t(0xDC00));
    expectWords({
        {"unassigned code points", utf16(u"\u0378 word\u0378word \U000E0080"), 2},
        {"lone surrogates", loneSurrogates, 1},
        {"combining marks without a base", utf16(u"\u0301\u0308 \u0301abc"), 1},
        {"zero-width joiners", utf16(u"\u200D a\u200Db \u200D\u200D"), 1},
        {"emoji sequences", utf16(u"👨‍👩‍👧 🇫🇷 👍🏽 ❤️"), 0},
        {"emoji among words", utf16(u"I ❤️ Paris 🇫🇷!"), 2},
        {"a megabyte of Han in one paragraph", han, 350'000},
    });
}

TEST(ChapterWordsTest, CountsCharactersAsReadersSeeThem)
{
    struct CharacterRow
    {
        const char* name;
        QString text;
        // Words, then characters with spaces, then characters without them.
        TextCounts counts;
    };
    const std::vector<CharacterRow> rows = {
        {"spaces count with spaces only", QStringLiteral("Hello, world!"), {2, 13, 12}},
        {"a tab is a space", QStringLiteral("a\tb"), {2, 3, 2}},
        {"a line break is no character", utf16(u"one\u2028two"), {2, 6, 6}},
        {"a combining accent joins its letter", utf16(u"e\u0301te\u0301"), {1, 3, 3}},
        {"an emoji sequence is one", utf16(u"👨‍👩‍👧 🇫🇷"), {0, 3, 2}},
        {"invisible format characters", utf16(u"a\u200Bb\uFEFF\u200D"), {2, 2, 2}},
        {"Chinese", utf16(u"我爱写作。"), {4, 5, 5}},
        {"empty", QString(), {0, 0, 0}},
    };
    for (const CharacterRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(countBlockText(row.text), row.counts);
    }
}

// The nodes the book writers read and the editor's document count the same words.
TEST(ChapterWordsTest, ChapterCountsAreTheSumOfTheirBlocks)
{
    // The first block gives 3 words, 8 characters and 7 without the tab; its line break is no
    // character. The scene break gives 0, 5 and 3. The heading's two runs touch, so they are the
    // single word "splitword" with 9 and 9. Together that is 4, 22 and 19.
    const ChapterDocument chapter{
        .blocks = {Block{.children = {TextLeaf{.text = "one"}, TabLeaf{}, TextLeaf{.text = "two"},
                                      LineBreakLeaf{}, TextLeaf{.text = "三"}}},
                   Block{.children = {TextLeaf{.text = "* * *"}}, .alignment = Alignment::Center},
                   Block{.kind = BlockKind::Heading,
                         .children = {TextLeaf{.text = "split"},
                                      TextLeaf{.text = "word", .format = kBold}},
                         .tag = "h2"}}};
    EXPECT_EQ(countChapterWords(chapter), 4);
    EXPECT_EQ(countChapterText(chapter), (TextCounts{4, 22, 19}));
    const std::string stored = serializeChapterDocument(chapter);
    EXPECT_EQ(countChapterWords(readChapterNodes(stored).value()), 4);
    EXPECT_EQ(countStoredChapterText(stored).value(), (TextCounts{4, 22, 19}));
}

TEST(ChapterWordsTest, StoredTextIsCountedOrRefused)
{
    // A stored null is a chapter without text and counts as 0, which is a result and not a
    // refusal.
    EXPECT_EQ(countStoredChapterWords("null"), 0);
    // "train" and "north" have no space between them but are in different paragraphs, so they stay
    // two words.
    EXPECT_EQ(countStoredChapterWords(
                  R"({"root":{"type":"root","children":[{"type":"paragraph","children":[)"
                  R"({"type":"text","text":"Night train"}]},)"
                  R"({"type":"paragraph","children":[{"type":"text","text":"north"}]}]}})"),
              3);
    // Text that is no JSON gives no count at all, so a caller can tell it from an empty chapter.
    EXPECT_FALSE(countStoredChapterWords("{not json"));
    EXPECT_FALSE(countStoredChapterText("{not json"));
}

} // namespace
} // namespace fenn::document
