// The record of the writing, in the same run: a chapter saved by the editor with its words counted
// into the workspace's record (as the window saves it) against the same save without the record,
// on a 3,000-word chapter of a workspace with a year of writing recorded; and opening the
// Statistics view of a workspace of 10,000 chapters with a year of writing recorded, against
// loading its tree.

#include "bench_chapter.h"
#include "editor/chapter_session.h"
#include "large_workspace.h"
#include "shell/goals/statistics_view.h"
#include "shell/goals/writing_progress.h"
#include "shell/navigation/store_chapter_storage.h"
#include "store/chapter_content.h"
#include "store/item_path.h"
#include "store/metadata.h"
#include "store/workspace_tree_ops.h"
#include "timing.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <cstdlib>
#include <random>
#include <spdlog/spdlog.h>

namespace {

using namespace fenn;
constexpr int kSaveRounds = 5;
constexpr int kSavesPerRun = 8;
constexpr int kOpenRuns = 9;
constexpr int kYear = 365;

[[noreturn]] void die(const std::string& why)
{
    std::fprintf(stderr, "bench_goals: %s\n", why.c_str());
    std::exit(1);
}

template <typename T> T must(Result<T> result)
{
    if (!result)
        die(result.error().message);
    return std::move(*result);
}

void must(VoidResult result)
{
    if (!result)
        die(result.error().message);
}

// The same save without the record: the chapter's text alone, as before any record was kept.
class TextOnlyStorage : public editor::ChapterStorage
{
public:
    explicit TextOnlyStorage(store::Store& store) : m_store(store) {}
    Result<store::ChapterRecord> loadChapter(const editor::ChapterAddress& address) override
    {
        return store::loadChapter(m_store, address.seriesSlug, address.bookSlug,
                                  address.chapterSlug);
    }
    VoidResult saveChapterContent(const editor::ChapterAddress& address,
                                  const editor::ChapterWrite& write) override
    {
        return store::saveChapterContent(m_store, address.seriesSlug, address.bookSlug,
                                         address.chapterSlug, write.storedText);
    }

private:
    store::Store& m_store;
};

// A year of writing: a day's words for each of the last 365 days, every chapter's count kept,
// a target for each book and a daily goal.
void recordAYear(store::Store& store, const store::WorkspaceTree& tree)
{
    std::mt19937 random(11);
    store::WritingDays days;
    const QDate today = store::currentWritingDay();
    for (int back = 0; back < kYear; ++back)
        store::addWrittenWords(days, today.addDays(-back), std::int64_t(random() % 2500));
    std::map<std::string, store::WritingDays> months;
    for (const auto& [day, words] : days)
        months[store::writingDaysKey(day)][day] = words;
    for (const auto& [key, month] : months)
        must(store::setMetadata(store, key, store::serializeWritingDays(month)));
    store::ChapterWordCounts counts;
    for (const store::SeriesNode& series : tree.series)
        for (const store::BookNode& book : series.books) {
            must(store::setWordTarget(store, store::bookPath(series.slug, book.slug), 20000));
            for (const store::ChapterRef& chapter : book.chapters)
                counts[store::chapterPath(series.slug, book.slug, chapter.slug)] = {97, 540, 445};
        }
    must(store::keepChapterWordCounts(store, counts));
    must(store::saveWritingGoals(store, {1000, 500}));
}

// One session per storage on a document of its own, both on the 3,000-word first chapter.
struct Saver
{
    QTextDocument document;
    editor::ChapterSession session;
    Saver(editor::ChapterStorage& storage, const editor::SettingsModel& settings)
        : session(document, storage, settings)
    {
        session.setChapterKey("series-1/book-1/chapter-1");
    }
    // A word typed at the end, as the writer would before the save.
    void typeAWord()
    {
        QTextCursor cursor(&document);
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(" word");
    }
    void save()
    {
        if (auto saved = session.saveCurrentState(); !saved)
            die(saved.error().message);
    }
};

// Each kind of save timed in runs of its own, the runs alternating: a save pays for the syncs
// the file system still owes for the save before it, so a save right after one of the other kind
// is left out rather than charged with that one's cost. Medians of each kind.
bench::Pair alternatingSaves(Saver& ours, Saver& reference)
{
    std::vector<double> oursSeconds;
    std::vector<double> referenceSeconds;
    for (int round = 0; round < kSaveRounds; ++round) {
        for (auto [saver, seconds] :
             {std::pair{&ours, &oursSeconds}, std::pair{&reference, &referenceSeconds}}) {
            for (int save = 0; save <= kSavesPerRun; ++save) {
                saver->typeAWord();
                const double taken = bench::medianSeconds(1, [saver] { saver->save(); });
                if (save > 0)
                    seconds->push_back(taken);
            }
        }
    }
    std::ranges::sort(oursSeconds);
    std::ranges::sort(referenceSeconds);
    return {oursSeconds[oursSeconds.size() / 2], referenceSeconds[referenceSeconds.size() / 2]};
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    spdlog::set_level(spdlog::level::warn);
    QTemporaryDir folder;
    const std::string path = must(bench::makeLargeWorkspace(folder.path()));
    host::Database database;
    store::Store store(database);
    const store::WorkspaceTree tree = must(store::openWorkspace(store, path));
    recordAYear(store, tree);

    editor::SettingsModel settings;
    editor::AppSettings manual;
    manual.autoSaveInterval = 0;
    settings.setSettings(manual);
    shell::StoreChapterStorage recording(store);
    TextOnlyStorage textOnly(store);
    Saver recorded(recording, settings);
    Saver plain(textOnly, settings);
    const bench::Pair save = alternatingSaves(recorded, plain);

    QWidget window;
    window.resize(1200, 720);
    window.show();
    shell::WritingProgress progress(store);
    progress.load();
    progress.treeChanged(tree);
    shell::StatisticsView view(&window);
    const bench::Pair open = bench::interleavedMedians(
        kOpenRuns, [&] { view.hide(); },
        [&] {
            view.showStatistics(progress.statistics());
            view.repaint();
        },
        nullptr, [&] { must(store::loadWorkspaceTree(store)); });

    bench::printBudget("save a 3,000-word chapter, words recorded", save.ours, "the save alone",
                       save.reference, bench::times(save.ours / save.reference), "<= 1.1x",
                       save.ours <= 1.1 * save.reference);
    bench::printBudget("open Statistics: 10,000 chapters, a year", open.ours, "loading the tree",
                       open.reference, bench::times(open.ours / open.reference), "<= 2x",
                       open.ours <= 2 * open.reference);
    return 0;
}
