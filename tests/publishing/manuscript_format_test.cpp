/*
 * Checks the choices behind a manuscript's look: the rounded word count, the settings read from
 * export metadata, the running header and the scene break marks. Stored settings are plain
 * strings, which manuscriptFormat turns into a ManuscriptFormat; a value it does not know acts as
 * if it were unset. The scene break tests then pass that format on, block by block, to see which
 * paragraphs it replaces.
 */
#include "chapter_fixture.h"
#include "publishing/export/manuscript_format.h"

#include <gtest/gtest.h>

namespace fenn::publishing {
namespace {

using namespace fenn::test;

TEST(ManuscriptFormatTest, WordCountIsRoundedToHundredsThenThousands)
{
    struct Case
    {
        std::int64_t words;
        const char* shown;
    };
    // Below 10,000 the count goes to the nearest hundred with halves rounded up, so 9,449 gives
    // 9,400 and 9,450 gives 9,500; from 10,000 on it goes to the nearest thousand. A single word
    // shows as 100, since only an empty book may say 0.
    const Case cases[] = {
        {0, "about 0 words"},           {1, "about 100 words"},
        {149, "about 100 words"},       {150, "about 200 words"},
        {9'449, "about 9,400 words"},   {9'450, "about 9,500 words"},
        {9'950, "about 10,000 words"},  {10'000, "about 10,000 words"},
        {10'499, "about 10,000 words"}, {10'500, "about 11,000 words"},
        {85'432, "about 85,000 words"}, {1'000'499, "about 1,000,000 words"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        EXPECT_EQ(approximateWordCount(c.words), c.shown);
    }
}

TEST(ManuscriptFormatTest, WordsAreCountedAcrossRunsAndNotInMarks)
{
    // The total of 8 is "Two words then three, Zoë!" (5, with "words" joined from two runs), "A
    // heading" (2) and 42 (1). Tabs and line breaks part words, lone dashes count nothing, and a
    // chapter whose content is "null" adds nothing.
    const std::vector<store::ChapterRecord> chapters{
        {"Chapter names count nothing", "one",
         chapterDocument({paragraph({tabLeaf(), textLeaf("Two "), textLeaf("wo", 1),
                                     textLeaf("rds"), lineBreak(), textLeaf("then\tthree, Zoë!")}),
                          sceneBreak(), heading({textLeaf("A heading")}),
                          paragraph({textLeaf("— 42 —")})})},
        {"Never saved", "never", "null"},
    };
    EXPECT_EQ(manuscriptWordCount(bookChapters(chapters)), 8);
}

TEST(ManuscriptFormatTest, SettingsAreReadFromTheMetadataAndUnknownValuesLeftOut)
{
    const ManuscriptFormat plain = manuscriptFormat(ExportMetadata{});
    EXPECT_EQ(plain.paper, PaperSize::A4);
    EXPECT_EQ(plain.font, ManuscriptFont::TimesNewRoman);
    EXPECT_FALSE(plain.runningHeader || plain.wordCount || plain.submissionTitlePage());
    EXPECT_TRUE(plain.sceneBreak.empty());

    ExportMetadata metadata;
    metadata.paper = "letter";
    metadata.font = "courier";
    metadata.runningHeader = "on";
    metadata.wordCount = "off";
    // Either line ending splits the contact. The empty line inside it stays, while the empty and
    // blank lines at its end are dropped.
    metadata.contact = "Ann O'Hara\r\n1 Quay Street\n\nann@example.org\n \n";
    metadata.sceneBreak = "#";
    const ManuscriptFormat set = manuscriptFormat(metadata);
    EXPECT_EQ(set.paper, PaperSize::UsLetter);
    EXPECT_EQ(fontFamily(set.font), "Courier New");
    EXPECT_TRUE(set.runningHeader);
    EXPECT_FALSE(set.wordCount);
    EXPECT_EQ(set.contactLines,
              (std::vector<std::string>{"Ann O'Hara", "1 Quay Street", "", "ann@example.org"}));
    EXPECT_TRUE(set.submissionTitlePage());
    EXPECT_EQ(set.sceneBreak, "#");

    metadata.paper = "A5";
    metadata.font = "Comic Sans";
    metadata.runningHeader = "yes";
    metadata.sceneBreak = "~";
    const ManuscriptFormat unknown = manuscriptFormat(metadata);
    EXPECT_EQ(unknown.paper, PaperSize::A4);
    EXPECT_EQ(unknown.font, ManuscriptFont::TimesNewRoman);
    EXPECT_FALSE(unknown.runningHeader);
    EXPECT_TRUE(unknown.sceneBreak.empty());
}

TEST(ManuscriptFormatTest, RunningHeaderNamesTheSurnameAndTheTitleInCapitals)
{
    // The surname is the last word once trailing space is ignored. Capitals can lengthen the title
    // (ß becomes SS), and an empty author takes its separator along.
    EXPECT_EQ(runningHeaderText("Ann  O'Hara ", "The Harbour"), "O'Hara / THE HARBOUR / ");
    EXPECT_EQ(runningHeaderText("Zoë", "straße"), "Zoë / STRASSE / ");
    EXPECT_EQ(runningHeaderText("", "Book"), "BOOK / ");
}

TEST(ManuscriptFormatTest, OnlyParagraphsOfMarksBecomeTheChosenSceneBreak)
{
    ExportMetadata metadata;
    metadata.sceneBreak = "* * *";
    const ManuscriptFormat format = manuscriptFormat(metadata);
    const auto chapter = nodesOf(chapterDocument(
        {paragraph({textLeaf("#")}), paragraph({textLeaf("~ "), textLeaf("~", 1)}, "center"),
         paragraph({textLeaf("* * * and more")}), paragraph({textLeaf("*"), lineBreak()}),
         heading({textLeaf("#")}), paragraph({})}));
    // One entry per block: the marks may be spread over runs or centred, but further words, a line
    // break, a heading or an empty paragraph rule a block out.
    std::vector<bool> replaced;
    forEachChapterBlock(chapter, [&](const ChapterBlock& block) {
        const auto mark = replacedSceneBreak(block, format);
        replaced.push_back(mark.has_value());
        EXPECT_EQ(mark.value_or("* * *"), "* * *");
    });
    EXPECT_EQ(replaced, (std::vector<bool>{true, true, false, false, false, false}));
    // Without a chosen scene break nothing is replaced.
    EXPECT_FALSE(replacedSceneBreak(
        ChapterBlock{ChapterBlockKind::Paragraph, true, {}, &chapter, 1}, ManuscriptFormat{}));
}

} // namespace
} // namespace fenn::publishing
