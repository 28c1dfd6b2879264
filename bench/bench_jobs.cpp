// The window's responsiveness during each long job, on a large workspace: the real window (on the
// offscreen platform) runs every export, both imports with the manuscript's preview, a search
// and Replace All as the writer starts them, while a timer on the window's thread meters the
// longest stall of its event loop, from the action to the job's outcome shown and laid out.
// Budget: 50 ms (a writer sees a hitch beyond a frame or three); the job's whole time is printed
// beside it. An outcome that shows a book of many chapters lays out the sidebar's entry for each
// of them on the window's thread, which the imports' rows include.
//
//   bench_jobs [WORDS [CHAPTERS]]   (1,000,000 words by default, in one book of chapters of
//                                    1,000 words each unless CHAPTERS says how many)

#include "bench_chapter.h"
#include "document/chapter_document_json.h"
#include "editor/app_settings.h"
#include "host/database.h"
#include "shell/dialogs/manuscript_import_dialog.h"
#include "shell/find/search_panel.h"
#include "shell/jobs/job_runner.h"
#include "shell/navigation/workspace_controller.h"
#include "shell/window/action_bar.h"
#include "shell/window/main_window.h"
#include "store/store_access.h"
#include "store/workspace_file.h"
#include "timing.h"
#include "workspace/file_dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <deque>
#include <spdlog/spdlog.h>

namespace {

using namespace fenn;

constexpr double kBudgetSeconds = 0.050;

[[noreturn]] void die(const std::string& why)
{
    std::fprintf(stderr, "bench_jobs: %s\n", why.c_str());
    std::exit(1);
}

// Answers the file dialogs from a queue, as the writer's choices.
class Answers : public workspace::FileDialogs
{
public:
    void answer(std::string path) { m_paths.push_back(std::move(path)); }
    std::optional<std::string> saveFile(const std::string&, const workspace::FileFilters&) override
    {
        return next();
    }
    std::optional<std::string> openFile(const workspace::FileFilters&) override { return next(); }

private:
    std::optional<std::string> next()
    {
        if (m_paths.empty())
            return std::nullopt;
        std::string path = std::move(m_paths.front());
        m_paths.pop_front();
        return path;
    }
    std::deque<std::string> m_paths;
};

// The longest gap between two turns of the window's event loop while it runs: a timer due every
// millisecond notes how late each of its ticks comes.
class StallMeter
{
public:
    StallMeter()
    {
        m_tick.setTimerType(Qt::PreciseTimer);
        m_tick.setInterval(1);
        QObject::connect(&m_tick, &QTimer::timeout, [this] {
            m_longest = std::max(m_longest, m_since.nsecsElapsed() / 1e9);
            m_since.restart();
        });
        m_since.start();
        m_tick.start();
    }
    // The stall that is under way counts too.
    double longest() const { return std::max(m_longest, m_since.nsecsElapsed() / 1e9); }

private:
    QTimer m_tick;
    QElapsedTimer m_since;
    double m_longest = 0;
};

// A book of `chapters` chapters of `words` words each, five of whose paragraphs open with
// "Mara", written straight into the tables.
std::string makeWorkspace(const QString& folder, int chapters, int words)
{
    const std::string path = QDir(folder).filePath("Long.fenn").toStdString();
    host::Database database;
    store::Store store(database);
    if (auto created = store::createWorkspace(store, path, "Long"); !created)
        die(created.error().message);
    document::ChapterDocument chapter = bench::makeChapter(words);
    int named = 0;
    for (document::Block& block : chapter.blocks) {
        auto* first = block.children.empty()
                          ? nullptr
                          : std::get_if<document::TextLeaf>(&block.children.front());
        if (first && named < 5 && first->text.size() > 8) {
            first->text = "Mara " + first->text.substr(first->text.find(' ') + 1);
            ++named;
        }
    }
    const std::string text = document::serializeChapterDocument(chapter);
    for (const auto& [sql, params] :
         std::initializer_list<std::pair<std::string, store::SqlParams>>{
             {"DELETE FROM chapters", {}},
             {"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                  std::to_string(chapters) +
                  ") INSERT INTO chapters (book_id, name, slug, position, content) "
                  "SELECT (SELECT MIN(id) FROM books), 'Chapter ' || i, 'chapter-' || i, i - 1, "
                  "?1 FROM n",
              {text}}})
        if (auto done = store::storeRun(store, sql, params); !done)
            die(done.error().message);
    return path;
}

class Bench
{
public:
    Bench(std::string workspace, std::string words, QString folder)
        : m_words(std::move(words)), m_folder(std::move(folder)), m_window(m_database, &m_answers)
    {
        m_window.resize(1200, 720);
        m_window.show();
        editor::AppSettings settings;
        settings.autoSaveInterval = 500;
        m_window.settings().setSettings(settings);
        if (!m_window.controller().openNamedWorkspace(workspace))
            die("the workspace did not open");
    }

    std::string file(const char* name) const { return QDir(m_folder).filePath(name).toStdString(); }

    // Runs `start` (the writer's action) and the event loop until every job is done and `done`
    // holds; prints the longest stall of the loop meanwhile.
    void measure(const std::string& job, const std::function<void()>& start,
                 const std::function<bool()>& done = {})
    {
        QTest::qWait(200); // what came before has settled
        QElapsedTimer whole;
        whole.start();
        StallMeter meter;
        start();
        const bool finished = QTest::qWaitFor(
            [&] { return m_window.jobs().jobs().empty() && (!done || done()); }, 600'000);
        const double seconds = whole.nsecsElapsed() / 1e9;
        // What the outcome posts (the layout and paint of what it shows) counts as well.
        QTest::qWait(300);
        const double stall = meter.longest();
        if (!finished)
            die(job + " did not finish");
        char relation[48];
        std::snprintf(relation, sizeof relation, "job %s", bench::duration(seconds).c_str());
        bench::printBudget("longest stall: " + job + ", " + m_words, stall, "60 Hz frame", 1.0 / 60,
                           relation, "<= 50 ms", stall <= kBudgetSeconds);
    }

    void chooseInWorkspaceMenu(const QString& entry)
    {
        QTimer::singleShot(0, [entry] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                die("no menu opened");
            for (QAction* action : menu->actions())
                if (action->text() == entry) {
                    menu->setActiveAction(action);
                    QTest::keyClick(menu, Qt::Key_Return);
                    return;
                }
            die("no entry " + entry.toStdString());
        });
        m_window.showWorkspaceMenu(QPoint(40, 40));
    }

    void run()
    {
        for (const auto& [label, entry, name] :
             {std::tuple{"PDF export", "Export Book as PDF", "book.pdf"},
              std::tuple{"EPUB export", "Export Book as EPUB", "book.epub"},
              std::tuple{"DOCX export", "Export Book as DOCX", "book.docx"},
              std::tuple{"archive export", "Export Workspace as Zip", "all.zip"}}) {
            m_answers.answer(file(name));
            measure(label, [&] { chooseInWorkspaceMenu(entry); });
        }

        shell::SearchPanel& panel = *m_window.searchPanel();
        m_window.setSearchPanelOpen(true);
        for (const char* pattern : {"Mara", "the"})
            measure(
                std::string("search for \"") + pattern + "\"",
                [&] {
                    panel.searchField()->setText(pattern);
                    panel.search();
                },
                [&] { return !panel.searching(); });
        measure(
            "Replace All of \"Mara\"",
            [&] {
                panel.searchField()->setText("Mara");
                panel.search();
                if (!QTest::qWaitFor([&] { return !panel.searching(); }, 600'000))
                    die("the search did not finish");
                panel.replaceField()->setText("Nell");
                panel.askReplace();
                panel.confirmReplace();
            },
            [&] { return !panel.searching(); });
        m_window.setSearchPanelOpen(false);

        // The DOCX exported above, read back as a manuscript: the preview, a change of its rule,
        // and the book added.
        m_answers.answer(file("book.docx"));
        measure(
            "manuscript import, reading and preview",
            [&] { m_window.controller().importManuscript(); },
            [&] { return m_window.manuscriptImportDialog() != nullptr; });
        shell::ManuscriptImportDialog* preview = m_window.manuscriptImportDialog();
        if (!preview)
            die("no manuscript preview");
        const int detected = preview->ruleChoice()->currentIndex();
        measure("manuscript preview, another rule", [&] {
            preview->ruleChoice()->setCurrentIndex(
                preview->ruleChoice()->findData(int(publishing::ChapterRule::OneChapter)));
        });
        preview->ruleChoice()->setCurrentIndex(detected);
        if (!QTest::qWaitFor([&] { return m_window.jobs().jobs().empty(); }, 600'000))
            die("the preview did not finish");
        measure("manuscript import, adding the book", [&] { preview->importButton()->click(); });

        m_answers.answer(file("book.epub"));
        m_answers.answer(file("Imported.fenn"));
        measure(
            "EPUB import", [&] { m_window.controller().importEpub(); },
            [&] { return m_window.controller().state().workspacePath == file("Imported.fenn"); });
    }

private:
    std::string m_words;
    QString m_folder;
    host::Database m_database;
    Answers m_answers;
    shell::MainWindow m_window;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    spdlog::set_level(spdlog::level::warn);
    const long words = argc > 1 ? std::atol(argv[1]) : 1'000'000;
    const int chapters = int(std::max(1L, argc > 2 ? std::atol(argv[2]) : words / 1000));
    const int perChapter = int(std::max(1L, words / chapters));
    QTemporaryDir folder;
    const std::string workspace = makeWorkspace(folder.path(), chapters, perChapter);
    const QLocale english(QLocale::English);
    Bench bench(workspace,
                english.toString(qlonglong(chapters) * perChapter).toStdString() + " words in " +
                    english.toString(chapters).toStdString() + " chapters",
                folder.path());
    bench.run();
    return 0;
}
