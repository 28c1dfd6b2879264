// The window as a writer meets it, in the same run: start-up, from launching the program to its
// welcome dialog painted, against a program that paints a bare Qt Widgets window of the same size
// (the reference; both are this executable started afresh, so libraries, platform plug-in and fonts
// load alike); from the Open action on a workspace of 10,000 chapters (10 series of 10 books
// of 100 chapters, a million words) to its first chapter painted, against that start-up; that
// open with the quick check of the whole file that starts once the window shows the workspace, on
// a thread of its own, against the same open without it; and that open with 10,000 more chapters
// in the workspace's Trash, against the open without them.

#include "editor/chapter_editor.h"
#include "host/database.h"
#include "large_workspace.h"
#include "shell/dialogs/welcome_dialog.h"
#include "shell/navigation/workspace_controller.h"
#include "shell/safety/damage_monitor.h"
#include "shell/window/main_window.h"
#include "timing.h"
#include "workspace/file_dialogs.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QWindow>
#include <cstdlib>
#include <memory>
#include <spdlog/spdlog.h>

namespace {

using namespace fenn;
constexpr int kRuns = 9;

[[noreturn]] void die(const std::string& why)
{
    std::fprintf(stderr, "bench_shell: %s\n", why.c_str());
    std::exit(1);
}

// Answers every file dialog with one path, as the writer's choice.
class OneAnswer : public workspace::FileDialogs
{
public:
    explicit OneAnswer(std::string path) : m_path(std::move(path)) {}
    std::optional<std::string> saveFile(const std::string&, const workspace::FileFilters&) override
    {
        return m_path;
    }
    std::optional<std::string> openFile(const workspace::FileFilters&) override { return m_path; }

private:
    std::string m_path;
};

// Sees every paint event of the application and remembers when `isTarget` first holds for one.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(std::function<bool(QObject*)> isTarget) : m_isTarget(std::move(isTarget))
    {
        qApp->installEventFilter(this);
    }
    ~PaintWatch() override { qApp->removeEventFilter(this); }

    // Runs the event loop until the target was painted; the paint itself finishes inside the
    // same turn of the loop, so the time taken includes it. Once `window` is exposed it is
    // painted at once instead of at the platform's next frame (up to 16 ms later, wherever the
    // frame timer happened to be), so both sides are timed for their work, not for that wait.
    void wait(QWidget& window)
    {
        while (!m_painted) {
            QCoreApplication::processEvents();
            if (!m_painted && window.windowHandle() && window.windowHandle()->isExposed())
                window.repaint();
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_painted && m_isTarget(watched))
            m_painted = true;
        return false;
    }

private:
    std::function<bool(QObject*)> m_isTarget;
    bool m_painted = false;
};

struct Window
{
    host::Database database;
    OneAnswer dialogs;
    std::unique_ptr<shell::MainWindow> window;

    explicit Window(std::string path) : dialogs(std::move(path)) {}
};

// Creates and shows the main window and waits until its welcome dialog is painted.
void startWindow(Window& run)
{
    PaintWatch watch([&run](QObject* watched) {
        return run.window && watched == run.window->welcomeDialog();
    });
    run.window = std::make_unique<shell::MainWindow>(run.database, &run.dialogs);
    run.window->show();
    watch.wait(*run.window);
}

void startBareWindow(std::unique_ptr<QWidget>& bare)
{
    QWidget* shown = nullptr;
    PaintWatch watch([&shown](QObject* watched) { return watched == shown; });
    bare = std::make_unique<QWidget>();
    shown = bare.get();
    bare->resize(1200, 720);
    bare->show();
    watch.wait(*bare);
}

} // namespace

// The start-up of one fresh process: `--start-ours` or `--start-bare`; exits as soon as the
// window is painted.
int startOnly(int argc, char** argv, bool ours)
{
    QApplication application(argc, argv);
    if (ours) {
        Window run({});
        startWindow(run);
    } else {
        std::unique_ptr<QWidget> bare;
        startBareWindow(bare);
    }
    std::fflush(stdout);
    std::_Exit(0); // what follows the first paint is not start-up
}

void runStartUp(const QString& self, const QString& mode)
{
    QProcess child;
    child.start(self, {mode});
    if (!child.waitForFinished(60000) || child.exitCode() != 0)
        die("start-up run failed: " + child.readAllStandardError().toStdString());
}

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "--start-ours" || mode == "--start-bare")
        return startOnly(argc, argv, mode == "--start-ours");

    QApplication application(argc, argv);
    spdlog::set_level(spdlog::level::warn); // the table only, not each workspace opened
    const QString self = QCoreApplication::applicationFilePath();
    QTemporaryDir folder;
    const auto large = bench::makeLargeWorkspace(folder.path());
    if (!large)
        die(large.error().message);

    const bench::Pair startUp = bench::interleavedMedians(
        kRuns, nullptr, [&] { runStartUp(self, "--start-ours"); }, nullptr,
        [&] { runStartUp(self, "--start-bare"); });

    std::unique_ptr<Window> ours;
    // A window on the welcome dialog of `path`, its background check of opened workspaces on or
    // off; the check of the run before has ended.
    const auto startOn = [&](const std::string& path, bool checked = true) {
        return [&ours, path, checked] {
            if (ours)
                while (ours->window->damageMonitor().checking())
                    QCoreApplication::processEvents();
            ours = std::make_unique<Window>(path);
            startWindow(*ours);
            ours->window->damageMonitor().setChecking(checked);
        };
    };
    const auto openIt = [&] {
        shell::MainWindow& window = *ours->window;
        PaintWatch watch([&window](QObject* watched) {
            const editor::ChapterEditor* editor = window.editor();
            return editor && watched == editor->viewport() && !editor->document()->isEmpty();
        });
        if (!window.controller().openWorkspace())
            die("the large workspace did not open");
        watch.wait(window);
    };
    const bench::Pair checked = bench::interleavedMedians(kRuns, startOn(*large, true), openIt,
                                                          startOn(*large, false), openIt);
    const double open = checked.ours;
    const auto withTrash = bench::makeLargeWorkspace(folder.path(), 97, "Saga with Trash.fenn");
    if (!withTrash)
        die(withTrash.error().message);
    if (auto trashed = bench::addTrashedChapters(*withTrash, 100); !trashed)
        die(trashed.error().message);
    const bench::Pair trashOpen = bench::interleavedMedians(kRuns, startOn(*withTrash, false),
                                                            openIt, startOn(*large, false), openIt);
    if (ours)
        while (ours->window->damageMonitor().checking())
            QCoreApplication::processEvents();
    ours.reset();

    bench::printBudget("start-up to the first painted window", startUp.ours, "bare Qt window",
                       startUp.reference, bench::times(startUp.ours / startUp.reference), "<= 1.5x",
                       startUp.ours <= 1.5 * startUp.reference);
    bench::printBudget("open 10,000 chapters, first chapter painted", open, "our start-up",
                       startUp.ours, bench::times(open / startUp.ours), "<= 2x",
                       open <= 2 * startUp.ours);
    bench::printBudget("the same open with the background check", checked.ours, "without the check",
                       checked.reference, bench::times(checked.ours / checked.reference), "<= 1.1x",
                       checked.ours <= 1.1 * checked.reference);
    bench::printBudget("the same, 10,000 more chapters in the Trash", trashOpen.ours,
                       "without the Trash", trashOpen.reference,
                       bench::times(trashOpen.ours / trashOpen.reference), "<= 1.1x",
                       trashOpen.ours <= 1.1 * trashOpen.reference);
    return 0;
}
