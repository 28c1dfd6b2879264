/*
 * Turns a manuscript into the data and wording of the import preview, without touching a widget.
 * manuscriptImportRequest() prepares the first preview with the rule it detects, and previewRule()
 * repeats the split for another rule; both count through previewChapters(). The remaining
 * functions supply the summary, the notes and the list of rules.
 */
#include "manuscript_preview.h"

#include "document/chapter_words.h"
#include "publishing/import/manuscript_import.h"

#include <QLocale>

namespace fenn::shell {

std::vector<PreviewChapter> previewChapters(const publishing::ManuscriptBook& book)
{
    std::vector<PreviewChapter> chapters;
    chapters.reserve(book.chapters.size());
    for (const auto& chapter : book.chapters) {
        // Counted block by block, so the last word of one block and the first of the next never
        // run together. A chapter without blocks has 0 words.
        int words = 0;
        for (const auto& block : chapter.blocks)
            words +=
                document::countBlockWords(QString::fromStdString(document::blockPlainText(block)));
        chapters.push_back({QString::fromStdString(chapter.name), words});
    }
    return chapters;
}

RulePreview previewRule(const publishing::Manuscript& manuscript, publishing::ChapterRule rule)
{
    return {rule, previewChapters(publishing::splitManuscript(manuscript, rule))};
}

ManuscriptImportRequest
manuscriptImportRequest(std::string path, std::shared_ptr<const publishing::Manuscript> manuscript,
                        std::string seriesSlug)
{
    const publishing::ChapterRule rule = publishing::detectedChapterRule(*manuscript);
    // One split serves both the book's name and the preview. The manuscript is dereferenced here
    // and above, so it must not be null.
    const publishing::ManuscriptBook book = publishing::splitManuscript(*manuscript, rule);
    // Has to come before the return, which moves the path away.
    std::string bookName = publishing::manuscriptBookName(book, path);
    RulePreview preview{rule, previewChapters(book)};
    return {std::move(path), std::move(manuscript), std::move(seriesSlug), std::move(bookName),
            std::move(preview)};
}

QString previewSummary(const std::vector<PreviewChapter>& chapters)
{
    long long words = 0;
    for (const PreviewChapter& chapter : chapters)
        words += chapter.words;
    const QLocale english(QLocale::English);
    // All four parts are filled in by one call. One chapter of 250 words gives "1 chapter, 250
    // words", and an empty list gives "0 chapters, 0 words".
    return QStringLiteral("%1 %2, %3 %4")
        .arg(english.toString(qlonglong(chapters.size())),
             chapters.size() == 1 ? QStringLiteral("chapter") : QStringLiteral("chapters"),
             english.toString(words),
             words == 1 ? QStringLiteral("word") : QStringLiteral("words"));
}

QStringList previewNotes(const publishing::Manuscript& manuscript)
{
    QStringList notes;
    for (const std::string& note : publishing::manuscriptNotes(manuscript))
        notes << QString::fromStdString(note);
    return notes;
}

const std::vector<RuleOption>& chapterRuleOptions()
{
    using publishing::ChapterRule;
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const std::vector<RuleOption> options{
        {ChapterRule::Headings1, "At headings, level 1"},
        {ChapterRule::Headings2, "At headings, level 2"},
        {ChapterRule::ChapterLines, "At chapter lines (\u201CChapter 12\u201D, page breaks)"},
        {ChapterRule::OneChapter, "One chapter"},
    };
    return options;
}

} // namespace fenn::shell
