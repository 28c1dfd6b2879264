#include "manuscript_preview.h"

#include "document/chapter_words.h"

#include <QLocale>

namespace fenn::shell {

std::vector<PreviewChapter> previewChapters(const publishing::ManuscriptBook& book)
{
    std::vector<PreviewChapter> chapters;
    chapters.reserve(book.chapters.size());
    for (const auto& chapter : book.chapters) {
        int words = 0;
        for (const auto& block : chapter.blocks)
            words +=
                document::countBlockWords(QString::fromStdString(document::blockPlainText(block)));
        chapters.push_back({QString::fromStdString(chapter.name), words});
    }
    return chapters;
}

QString previewSummary(const std::vector<PreviewChapter>& chapters)
{
    long long words = 0;
    for (const PreviewChapter& chapter : chapters)
        words += chapter.words;
    const QLocale english(QLocale::English);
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
    static const std::vector<RuleOption> options{
        {ChapterRule::Headings1, "At headings, level 1"},
        {ChapterRule::Headings2, "At headings, level 2"},
        {ChapterRule::ChapterLines, "At chapter lines (\u201CChapter 12\u201D, page breaks)"},
        {ChapterRule::OneChapter, "One chapter"},
    };
    return options;
}

} // namespace fenn::shell
