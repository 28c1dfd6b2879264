#pragma once

#include "publishing/import/manuscript_chapters.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <string>
#include <vector>

namespace fenn::shell {

// A manuscript read and waiting for the writer's word in the import preview; nothing is
// written before it is confirmed.
struct ManuscriptImportRequest
{
    std::string path;
    std::shared_ptr<const publishing::Manuscript> manuscript;
    std::string seriesSlug; // the series selected when the import began; empty when none
};

// What the writer confirmed in the preview.
struct ManuscriptImportChoice
{
    std::string bookName;
    std::string seriesSlug; // empty: a new series named after the book
    publishing::ChapterRule rule = publishing::ChapterRule::OneChapter;
};

// One chapter as the preview lists it.
struct PreviewChapter
{
    QString name;
    int words = 0;
};

// The chapters a rule makes, each with its words as the editor counts them.
std::vector<PreviewChapter> previewChapters(const publishing::ManuscriptBook& book);

// "12 chapters, 84,302 words" (singular where it is one).
QString previewSummary(const std::vector<PreviewChapter>& chapters);

// What the import leaves out or could not read (publishing::manuscriptNotes), one sentence each,
// for the preview and the notice after the import.
QStringList previewNotes(const publishing::Manuscript& manuscript);

// The rules the writer can pick, in the order the preview offers them, with their labels.
struct RuleOption
{
    publishing::ChapterRule rule;
    const char* label;
};
const std::vector<RuleOption>& chapterRuleOptions();

} // namespace fenn::shell
