// Comparing a saved version of a 100,000-word chapter with its current text, which differs in
// 1 % of its words, against loading the chapter into a shown editor, in the same run; then,
// as figures, the whole step the writer waits for when selecting a version (the page
// read back, compared, and the compare view written and laid out) and the worst case: every
// paragraph rewritten, which the comparison's work budget bounds.

#include "bench_chapter.h"
#include "document/chapter_comparison.h"
#include "document/chapter_document_json.h"
#include "editor/chapter_editor.h"
#include "editor/document_mapping.h"
#include "shell/history/compare_view.h"
#include "timing.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QTextBlock>
#include <random>

// GCC 12 warns about members left out of designated initialisers even when they have defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

using namespace fenn;
using namespace fenn::document;
constexpr int kWords = 100000;
constexpr int kRuns = 5;

// The chapter with 1 % of its words edited, at random places: a third replaced (by a word the
// chapter has, or a new one), a third deleted, a third inserted.
ChapterDocument editedCopy(ChapterDocument chapter, int edits)
{
    std::mt19937 random(13);
    const char* const words[] = {"harbour", "quietly", "lantern", "ferryman", "gravel"};
    for (int done = 0; done < edits;) {
        Block& block = chapter.blocks[random() % chapter.blocks.size()];
        auto* leaf = std::get_if<TextLeaf>(&block.children[random() % block.children.size()]);
        if (!leaf || leaf->text.size() < 2)
            continue;
        std::string& text = leaf->text;
        std::size_t at = text.find(' ', random() % text.size());
        if (at == std::string::npos)
            continue;
        ++at;
        const std::size_t end = std::min(text.find(' ', at), text.size());
        const std::string word = words[random() % std::size(words)];
        switch (done % 3) {
        case 0:
            text.replace(at, end - at, done % 2 ? word : "new" + std::to_string(done));
            break;
        case 1:
            text.erase(at, end - at + 1);
            break;
        default:
            text.insert(at, word + ' ');
            break;
        }
        ++done;
    }
    return chapter;
}

// Every paragraph rewritten in the same words, put in another order: as like the version as
// words go, and as unlike it as order goes, which is the most work for the comparison.
ChapterDocument rewrittenCopy(ChapterDocument chapter)
{
    std::mt19937 random(17);
    for (Block& block : chapter.blocks) {
        for (document::Leaf& leaf : block.children) {
            auto* run = std::get_if<TextLeaf>(&leaf);
            if (!run)
                continue;
            std::vector<std::string> words;
            for (std::size_t at = 0, end; at < run->text.size(); at = end + 1) {
                end = std::min(run->text.find(' ', at), run->text.size());
                words.push_back(run->text.substr(at, end - at));
            }
            std::ranges::shuffle(words, random);
            run->text.clear();
            for (const std::string& word : words)
                run->text += word + ' ';
        }
    }
    return chapter;
}

void layOut(QTextEdit& edit)
{
    QTextDocument& document = *edit.document();
    document.documentLayout()->blockBoundingRect(document.lastBlock());
    QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const ChapterDocument snapshot = bench::makeChapter(kWords);
    const ChapterDocument current = editedCopy(snapshot, kWords / 100);
    bench::OneChapter storage;
    storage.storedText = serializeChapterDocument(current);

    editor::SettingsModel settings;
    editor::ChapterEditor editor(storage, settings);
    editor.resize(900, 700);
    editor.show();
    shell::CompareView view;
    view.resize(900, 700);
    view.show();

    ChapterComparison comparison;
    const auto [compare, load] = bench::interleavedMedians(
        kRuns, nullptr, [&] { comparison = compareChapters(snapshot, current); }, nullptr,
        [&] {
            editor.switchWorkspace(storage, "s/b/c");
            layOut(editor);
        });
    bench::printBudget("compare versions of a 100,000-word chapter", compare,
                       "loading it into the editor", load, bench::times(compare / load), "<= 5x",
                       compare <= 5 * load);
    std::printf("  (1 %% of the words changed: %lld added, %lld removed, %zu paragraphs)\n",
                static_cast<long long>(comparison.wordsAdded),
                static_cast<long long>(comparison.wordsRemoved), comparison.paragraphs.size());

    const workspace::HistoryEntry entry{1, "2025-03-05T15:00:00.000Z", kWords, true};
    const double shown = bench::medianSeconds(kRuns, [&] {
        const ChapterDocument page = editor::readChapter(*editor.document());
        view.showComparison(entry, compareChapters(snapshot, page), {},
                            QDateTime::currentDateTimeUtc());
        layOut(*view.textView());
    });

    const ChapterDocument rewritten = rewrittenCopy(snapshot);
    const double worst =
        bench::medianSeconds(kRuns, [&] { comparison = compareChapters(snapshot, rewritten); });
    std::printf("  (selecting a version, page read, compared and laid out: %s; every paragraph "
                "rewritten: %s)\n",
                bench::duration(shown).c_str(), bench::duration(worst).c_str());
    return 0;
}
