// The child of the unsaved-text kill test: the real chapter editor on the workspace at argv[1],
// with the window's storage and its keeper of unsaved text, while another program keeps every
// write out. It types argv[2], waits until the text it typed is kept on disk, prints "kept" and
// goes on typing until it is killed.
#include "editor/chapter_editor.h"
#include "host/database.h"
#include "host/logging.h"
#include "shell/navigation/store_chapter_storage.h"
#include "shell/safety/unsaved_text_keeper.h"
#include "store/workspace_file.h"
#include "store/workspace_identity.h"
#include "workspace/kept_texts.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

int main(int argc, char* argv[])
{
    using namespace fenn;
    if (argc != 3)
        return 2;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    QApplication application(argc, argv);
    host::logWarningsToStandardError();
    host::Database app;
    store::Store store(app);
    if (const auto opened = store::openWorkspace(store, argv[1]); !opened) {
        std::fprintf(stderr, "open failed: %s\n", opened.error().message.c_str());
        return 1;
    }
    const std::string id = store::workspaceId(store).value().value();
    shell::UnsavedTextKeeper keeper([](const editor::ChapterAddress&) { return "Chapter 1"; });
    keeper.follow(id);
    shell::StoreChapterStorage storage(store);
    storage.setKeeper(&keeper);
    editor::SettingsModel settings;
    editor::AppSettings quick;
    quick.autoSaveInterval = 10;
    settings.setSettings(quick);
    editor::ChapterEditor editor(storage, settings);
    editor.show();
    editor.setChapterKey("series-1/book-1/chapter-1");
    editor.setFocus();
    editor.moveCursor(QTextCursor::End);
    const QString typed = QString::fromUtf8(argv[2]);
    QTest::keyClicks(&editor, typed);
    const bool kept = QTest::qWaitFor(
        [&] {
            const auto texts = workspace::keptTexts(id);
            return !texts.empty() &&
                   texts.front().storedText.find(typed.toStdString()) != std::string::npos;
        },
        30000);
    if (!kept) {
        std::fprintf(stderr, "not kept: %s\n",
                     editor.session().saveError().value_or("no save failed").c_str());
        return 1;
    }
    std::printf("kept\n");
    std::fflush(stdout);
    for (;;)
        QTest::keyClicks(&editor, QStringLiteral(" more"));
}
