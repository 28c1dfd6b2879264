// The child of the editor kill test: the real chapter editor on the workspace at argv[1], typing
// the kill-test text key by key from write argv[2] on, with a short auto-save interval. After
// each write's text is typed it waits until the editor has saved it, then prints the number. It
// runs until it is killed.
#include "editor/chapter_editor.h"
#include "host/database.h"
#include "host/logging.h"
#include "reliability/kill_text.h"
#include "shell/navigation/store_chapter_storage.h"
#include "store/workspace_file.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace fenn;

// Types `text` as a writer would: characters as key presses, line feeds as Return.
void typeText(editor::ChapterEditor& editor, const std::string& text)
{
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        QTest::keyClicks(&editor, QString::fromStdString(text.substr(start, end - start)));
        if (end == std::string::npos)
            return;
        QTest::keyClick(&editor, Qt::Key_Return);
        start = end + 1;
    }
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 3)
        return 2;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Standard error is kept for the child's own failures: Qt is given the runtime folder it
    // would otherwise warn about.
    QTemporaryDir runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    QApplication application(argc, argv);
    // Standard output carries only the reports the parent reads.
    host::logWarningsToStandardError();
    host::Database database;
    store::Store store(database);
    if (const auto opened = store::createWorkspace(store, argv[1], "Kill Test"); !opened) {
        std::fprintf(stderr, "open failed: %s\n", opened.error().message.c_str());
        return 1;
    }
    // The editor's storage as the window gives it: each save also counts its words.
    shell::StoreChapterStorage storage(store);
    editor::SettingsModel settings;
    editor::AppSettings quick;
    quick.autoSaveInterval = 10;
    settings.setSettings(quick);
    editor::ChapterEditor editor(storage, settings);
    editor.resize(600, 400);
    editor.show();
    editor.setChapterKey("series-1/book-1/chapter-1");
    editor.setFocus();
    editor.moveCursor(QTextCursor::End);

    const int first = std::atoi(argv[2]);
    for (int number = first;; ++number) {
        const std::string before = test::killTestText(number - 1);
        typeText(editor, test::killTestText(number).substr(before.size()));
        if (!QTest::qWaitFor([&] { return !editor.session().hasUnsavedText(); }, 10000)) {
            std::fprintf(stderr, "not saved: %s\n",
                         editor.session().saveError().value_or("no save came").c_str());
            return 1;
        }
        std::printf("%d\n", number);
        std::fflush(stdout);
    }
}
