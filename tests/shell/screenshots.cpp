// Renders the window in its main states to PNG files, to look at it as a person would:
//   fenn_screenshots OUT_DIR   (run under xvfb-run for real fonts; not a test)

#include "editor/app_settings.h"
#include "editor/chapter_editor.h"
#include "host/database.h"
#include "publishing/export/book_export.h"
#include "publishing/formats/zip_writer.h"
#include "shell/dialogs/delete_confirmation.h"
#include "shell/dialogs/export_metadata_dialog.h"
#include "shell/dialogs/manuscript_import_dialog.h"
#include "shell/dialogs/trash_dialog.h"
#include "shell/dialogs/welcome_dialog.h"
#include "shell/find/find_bar.h"
#include "shell/find/search_panel.h"
#include "shell/goals/statistics_view.h"
#include "shell/goals/writing_progress.h"
#include "shell/history/chapter_history_panel.h"
#include "shell/history/compare_view.h"
#include "shell/jobs/job_runner.h"
#include "shell/jobs/job_strip.h"
#include "shell/navigation/item_context_menu.h"
#include "shell/navigation/sidebar.h"
#include "shell/navigation/sidebar_group.h"
#include "shell/navigation/workspace_controller.h"
#include "shell/safety/backup_scheduler.h"
#include "shell/safety/restore_dialog.h"
#include "shell/settings/settings_dialog.h"
#include "shell/window/action_bar.h"
#include "shell/window/export_actions.h"
#include "shell/window/main_window.h"
#include "shell/window/notices.h"
#include "shell/window/status_bar.h"
#include "shell/window/trash_actions.h"
#include "shell/window/workspace_menu.h"
#include "store/chapter_content.h"
#include "store/chapter_history.h"
#include "store/metadata.h"
#include "store/store_access.h"
#include "store/word_targets.h"
#include "store/workspace_file.h"
#include "store/workspace_identity.h"
#include "store/writing_record.h"
#include "support/recorded_progress.h"
#include "support/scripted_dialogs.h"
#include "workspace/kept_texts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <random>
#include <sqlite3.h>

namespace {

using nlohmann::ordered_json;

// ordered_json keeps keys in the order they are listed, so dump() writes them as they stand here.
// The format number goes through unchanged; sampleChapter() gives one run in a paragraph a
// different number from its neighbours, so a single block holds several differently formatted
// runs.
ordered_json text(const std::string& content, int format = 0)
{
    return {{"detail", 0},     {"format", format}, {"mode", "normal"}, {"style", ""},
            {"text", content}, {"type", "text"},   {"version", 1}};
}

// The vector of children becomes a JSON array. The align text lands in the node's "format", which
// is a string here, while in text() the key of the same name holds a number.
ordered_json block(const char* type, std::vector<ordered_json> children, const char* align = "")
{
    ordered_json node{{"children", children}, {"direction", nullptr}, {"format", align},
                      {"indent", 0},          {"type", type},         {"version", 1}};
    // The conversion to std::string makes this compare the characters; == on two const char* would
    // compare addresses. A heading gets a tag, and every other type gets the two text keys
    // instead.
    if (std::string(type) == "heading")
        node["tag"] = "h2";
    else {
        node["textFormat"] = 0;
        node["textStyle"] = "";
    }
    return node;
}

// Six blocks: two paragraphs, a heading, a paragraph, the centred "* * *" and a last paragraph.
// The comparison step in main() edits them by position, and the search step counts on the word
// "rain", which the shared prose puts into the first and fourth blocks. Reordering or rewording
// them changes what those images show.
ordered_json sampleChapter()
{
    // The trailing space lets more text follow directly, as in the first paragraph; without it the
    // two sentences would run together.
    const std::string prose = "The rain had not stopped for three days, and the river below the "
                              "mill ran brown and fast. ";
    std::vector<ordered_json> blocks{
        block("paragraph",
              {text(prose +
                    "Mara watched it from the window, counting the barges that no longer came.")}),
        block("paragraph", {text("She had promised her brother she would wait, "),
                            text("and waiting was the one thing", 2),
                            text(" she had never learned to do well.")}),
        block("heading", {text("The Ferry")}),
        block("paragraph",
              {text("At dawn the ferryman knocked. "), text("\"It has to be today,\"", 1),
               text(" he said, shaking water from his hat. " + prose)}),
        block("paragraph", {text("* * *")}, "center"),
        block(
            "paragraph",
            {text("They crossed in silence. The far bank rose out of the mist like a held breath, "
                  "and when the keel struck gravel neither of them moved.")}),
    };
    return {{"root",
             {{"children", blocks},
              {"direction", nullptr},
              {"format", ""},
              {"indent", 0},
              {"type", "root"},
              {"version", 1}}}};
}

// An Arabic book as an EPUB that states its direction only by its page progression, with one
// paragraph in English that states its own.
std::string arabicEpub()
{
    const std::vector<std::string> sentences{
        "كانت الأمواج تتكسر على الصخور تحت المنارة، ولم تهدأ الريح طوال الليل.",
        "كان الحارس يكتب في دفتره كل مساء سطرًا أو سطرين عن البحر وعن السفن التي تمر بعيدًا.",
        "في عام 1911 قرأ رواية Moby Dick مرتين، ثم أعطاها لابنته."};
    std::string all;
    for (const std::string& sentence : sentences)
        all += sentence + " ";
    const std::string body = "<h1>الفصل الأول: المنارة</h1><p>" + all + all + "</p><p>" +
                             sentences[0] +
                             "</p><p dir=\"ltr\">The supply boat did not come."
                             "</p><p>* * *</p><p>" +
                             sentences[1] + " " + sentences[2] + "</p>";
    fenn::publishing::ZipWriter zip(0, 0);
    zip.addStored("mimetype", "application/epub+zip");
    zip.addStored("META-INF/container.xml",
                  R"(<?xml version="1.0"?><container version="1.0" )"
                  R"(xmlns="urn:oasis:names:tc:opendocument:xmlns:container"><rootfiles>)"
                  R"(<rootfile full-path="content.opf" )"
                  R"(media-type="application/oebps-package+xml"/></rootfiles></container>)");
    zip.addStored("content.opf",
                  R"(<?xml version="1.0"?><package xmlns="http://www.idpf.org/2007/opf" )"
                  R"(version="3.0"><metadata xmlns:dc="http://purl.org/dc/elements/1.1/">)"
                  R"(<dc:title>المنارة</dc:title><dc:creator>سلمى حداد</dc:creator>)"
                  R"(<dc:language>ar</dc:language></metadata><manifest><item id="c1" )"
                  R"(href="one.xhtml" media-type="application/xhtml+xml"/></manifest>)"
                  R"(<spine page-progression-direction="rtl"><itemref idref="c1"/></spine>)"
                  R"(</package>)");
    zip.addStored("one.xhtml", R"(<?xml version="1.0" encoding="UTF-8"?><html )"
                               R"(xmlns="http://www.w3.org/1999/xhtml"><head><title>1</title>)"
                               "</head><body>" +
                                   body + "</body></html>");
    return zip.finish().value_or(std::string());
}

// Every image of the whole window in a settled state goes through here. The image format follows
// from the path's suffix. A grab takes in the window and its child widgets but not a separate
// top-level window, so the unsaved-text prompt is grabbed apart from this.
void save(QWidget& window, const QString& path)
{
    // qWait() keeps the event loop running, so timers, animations and repaints go on during the
    // pause; a plain sleep would freeze them and the grab would show the old state.
    QTest::qWait(300);
    // A write waiting on a locked file can take all of the wait in one pass of the event loop,
    // and a size change reaches the outer layouts one pass at a time: let them settle.
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::processEvents();
    window.grab().save(path);
    std::printf("%s\n", qPrintable(path));
}

// A long book at `path`: 400 chapters, each the sample chapter's paragraphs twenty times over
// (about a million words), written straight into the tables.
bool makeLongBook(const std::string& path)
{
    using namespace fenn;
    host::Database database;
    store::Store store(database);
    if (!store::createWorkspace(store, path, "The Long Crossing"))
        return false;
    ordered_json chapter = sampleChapter();
    ordered_json& blocks = chapter["root"]["children"];
    const ordered_json once = blocks;
    for (int copy = 1; copy < 20; ++copy)
        for (const ordered_json& block : once)
            blocks.push_back(block);
    return store::storeRun(store, "DELETE FROM chapters") &&
           store::storeRun(store,
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                           "WHERE i < 400) INSERT INTO chapters (book_id, name, slug, position, "
                           "content) SELECT (SELECT MIN(id) FROM books), 'Chapter ' || i, "
                           "'chapter-' || i, i - 1, ?1 FROM n",
                           {chapter.dump()}) &&
           store::storeRun(store, "UPDATE books SET name = 'The Long Crossing'");
}

// Long work runs in the background: its outcome is shown once every job is done.
bool waitForJobs(fenn::shell::MainWindow& window)
{
    return QTest::qWaitFor([&] { return window.jobs().jobs().empty(); }, 60000);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: fenn_screenshots OUT_DIR\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    QTemporaryDir workDir;
    // The backups and kept texts the states below make stay in this run's own folders.
    qputenv("XDG_CONFIG_HOME", workDir.filePath("config").toUtf8());
    qputenv("XDG_DATA_HOME", workDir.filePath("data").toUtf8());

    using namespace fenn;
    host::Database database;
    test::ScriptedDialogs dialogs;
    shell::MainWindow window(database, &dialogs);
    window.resize(1200, 720);
    window.show();
    save(window, out + "/welcome-1200x720.png");
    // Opening a file that is no workspace: the welcome dialog says so.
    const QString notes = workDir.filePath("notes.fenn");
    if (QFile file(notes); !file.open(QIODevice::WriteOnly) || file.write("not a workspace") < 0)
        return 1;
    dialogs.answer(notes.toStdString());
    emit window.welcomeDialog()->openExistingRequested();
    save(window, out + "/welcome-failure.png");

    dialogs.answer(workDir.filePath("The Mill.fenn").toStdString());
    window.controller().newWorkspace();
    auto& controller = window.controller();
    controller.addChapter();
    controller.addBook();
    controller.selectBook("book-1");
    if (!store::saveChapterContent(window.store(), "series-1", "book-1", "chapter-1",
                                   sampleChapter().dump()))
        return 1;
    window.editor()->reload();
    window.editor()->setFocus();
    save(window, out + "/workspace-1200x720.png");

    {
        // Misspelt words, and their line four times enlarged to look at the wavy underline.
        editor::AppSettings spelling = window.settings().settings();
        spelling.spellCheck = true;
        window.settings().setSettings(spelling);
        QTest::keyClick(window.editor(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(window.editor(), " Teh ferryman sayd nothng.");
        save(window, out + "/spell-check.png");
        QWidget& page = *window.editor()->viewport();
        const QRect caret = window.editor()->cursorRect();
        const QRect lines(std::max(0, caret.right() - page.width() / 3),
                          std::max(0, caret.top() - caret.height()), page.width() / 3,
                          3 * caret.height());
        const QImage close = page.grab(lines).toImage();
        close.scaled(close.size() * 4).save(out + "/spell-check-enlarged.png");
        spelling.spellCheck = false;
        window.settings().setSettings(spelling);
    }

    window.toggleSidebar();
    save(window, out + "/collapsed-1200x720.png");
    window.toggleSidebar();

    window.setMinimumSize(0, 0);
    window.resize(760, 600);
    save(window, out + "/workspace-760x600.png");
    window.toggleSidebar();
    save(window, out + "/overlay-sidebar-760x600.png");
    window.toggleSidebar();
    window.resize(700, 600);
    save(window, out + "/compact-700x600.png");

    // A chapter name of 90 characters in the page title, the breadcrumb and the sidebar.
    controller.requestRename(
        {shell::ItemType::Chapter, "chapter-1", "series-1", "book-1", "Chapter 1"});
    controller.confirmRename("The Long Night Crossing of the Harbour Ferry Before the Storm Broke "
                             "Over the Old Mill Town");
    for (const QSize size : {QSize(1200, 720), QSize(760, 600), QSize(700, 600)}) {
        window.resize(size);
        save(window,
             out + QStringLiteral("/long-name-%1x%2.png").arg(size.width()).arg(size.height()));
    }

    window.resize(1200, 720);
    controller.requestRename(
        {shell::ItemType::Chapter, "chapter-1", "series-1", "book-1", "Chapter 1"});
    save(window, out + "/rename-dialog.png");
    controller.cancelRename();
    controller.requestDelete({shell::ItemType::Book, "book-2", "series-1", "", "Book 2"});
    save(window, out + "/delete-confirmation.png");
    controller.cancelDelete();
    controller.save();
    save(window, out + "/saved-notice.png");

    // A chapter whose stored text cannot be read: shown read-only, with the reason.
    if (!store::storeRun(window.store(), "UPDATE chapters SET content = ? WHERE slug = 'chapter-2'",
                         {R"({"root":{"type":"root","children":[{"type":"poem"}]}})"}))
        return 1;
    controller.selectChapter("chapter-2");
    save(window, out + "/unreadable-chapter.png");
    controller.selectChapter("chapter-1");

    {
        // Another program reads the file while the writer saves: the save fails and says so.
        sqlite3* reader = nullptr;
        const std::string file = workDir.filePath("The Mill.fenn").toStdString();
        sqlite3_open_v2(file.c_str(), &reader, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM chapters;", nullptr, nullptr, nullptr);
        window.editor()->moveCursor(QTextCursor::End);
        QTest::keyClicks(window.editor(), " Still raining.");
        controller.save();
        save(window, out + "/not-saved-notice.png");
        // Closing now asks first; the question is looked at, then cancelled.
        QTimer::singleShot(0, [&] {
            QWidget* prompt = QApplication::activeModalWidget();
            if (!prompt)
                return;
            QTest::qWait(300);
            window.grab().save(out + "/unsaved-text-prompt.png");
            prompt->grab().save(out + "/unsaved-text-prompt-box.png");
            std::printf("%s\n", qPrintable(out + "/unsaved-text-prompt.png"));
            QTest::keyClick(prompt, Qt::Key_Escape);
        });
        window.close();
        sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(reader);
        if (!window.editor()->saveAllNow())
            return 1;
    }

    window.setSettingsOpen(true);
    using Pane = shell::SettingsDialog::Pane;
    for (const auto& [pane, name] :
         {std::pair{Pane::Editor, "editor"}, std::pair{Pane::General, "general"},
          std::pair{Pane::Goals, "goals"}, std::pair{Pane::Metadata, "metadata"},
          std::pair{Pane::Backups, "backups"}, std::pair{Pane::About, "about"}}) {
        window.settingsDialog()->setActivePane(pane);
        save(window, out + "/settings-" + name + ".png");
    }
    window.resize(700, 600);
    save(window, out + "/settings-about-700x600.png");
    window.resize(1200, 720);
    window.setSettingsOpen(false);

    controller.save();
    window.setHistoryOpen(true);
    QTest::qWait(700); // the panel slides in
    save(window, out + "/history-panel.png");
    window.setHistoryOpen(false);

    {
        // The sample saved as a version, then edited: words changed, a paragraph deleted, one
        // moved and one added; the version is selected in the history and compared.
        if (!store::saveChapterContent(window.store(), "series-1", "book-1", "chapter-1",
                                       sampleChapter().dump()))
            return 1;
        window.editor()->reload();
        if (!store::snapshotChapter(window.store(), "series-1", "book-1", "chapter-1"))
            return 1;
        ordered_json edited = sampleChapter();
        auto& blocks = edited["root"]["children"];
        blocks[0]["children"][0]["text"] =
            "The rain had not stopped for four days, and the river below the mill ran brown and "
            "fast. Mara watched it from the door, counting the boats that no longer came.";
        blocks.erase(blocks.begin() + 1);
        const ordered_json last = blocks.back();
        blocks.erase(blocks.end() - 1);
        blocks.insert(blocks.begin() + 1, last);
        blocks.push_back(block(
            "paragraph", {text("On the far side a dog barked once, then thought better of it.")}));
        if (!store::saveChapterContent(window.store(), "series-1", "book-1", "chapter-1",
                                       edited.dump()))
            return 1;
        window.editor()->reload();
        QTest::qWait(shell::Notices::kDurationMs); // the notices of the saves above go
        window.setHistoryOpen(true);
        QTest::qWait(300);
        const auto versions = window.historyPanel()->findChildren<QPushButton*>("historyEntry");
        if (versions.empty())
            return 1;
        QTest::mouseClick(versions.front(), Qt::LeftButton);
        save(window, out + "/compare-view.png");
        window.compareView()->showNextChange();
        window.compareView()->showNextChange();
        save(window, out + "/compare-view-change.png");
        window.resize(700, 600);
        save(window, out + "/compare-view-700x600.png");
        window.resize(1200, 720);
        window.closeComparison();
    }

    {
        // Find in the chapter with its replace row; then find in the workspace beside the page,
        // the replace's question, and the panel over a narrow window's page.
        window.openFindBar(true);
        QTest::keyClicks(window.findBar()->searchField(), "the");
        QTest::keyClicks(window.findBar()->replaceField(), "a");
        save(window, out + "/find-bar.png");
        window.findBar()->close();
        if (!store::saveChapterContent(window.store(), "series-1", "book-2", "chapter-1",
                                       sampleChapter().dump()))
            return 1;
        window.setSearchPanelOpen(true);
        window.searchPanel()->searchField()->setText("rain");
        window.searchPanel()->search();
        waitForJobs(window);
        save(window, out + "/search-panel.png");
        window.searchPanel()->replaceField()->setText("snow");
        window.searchPanel()->askReplace();
        save(window, out + "/search-panel-replace.png");
        window.resize(700, 600);
        save(window, out + "/search-panel-700x600.png");
        window.resize(1200, 720);
        // The replace made: its notice, then the snapshot it kept in the chapter's history.
        window.searchPanel()->confirmReplace();
        waitForJobs(window);
        save(window, out + "/search-panel-replaced.png");
        window.setSearchPanelOpen(false);
        window.setHistoryOpen(true);
        QTest::qWait(700); // the panel slides in
        save(window, out + "/history-before-replace.png");
        window.setHistoryOpen(false);
    }

    window.setActionBarOpen(true);
    save(window, out + "/action-bar.png");
    QTest::keyClicks(window.actionBar()->searchField(), "al");
    save(window, out + "/action-bar-search.png");
    window.actionBar()->searchField()->clear();
    QTest::keyClicks(window.actionBar()->searchField(), "pdf");
    save(window, out + "/action-bar-pdf.png");
    window.setActionBarOpen(false);

    // The export entries of the workspace menu and a book's menu, drawn on their own.
    shell::WorkspaceMenu workspaceMenu(shell::WorkspaceMenuActions{}, &window);
    workspaceMenu.adjustSize();
    workspaceMenu.grab().save(out + "/workspace-menu.png");
    const auto none = [] {};
    shell::ItemContextMenu bookMenu(
        0, 2, {none, none, none, none, none, none, none, none, {}, none}, &window);
    bookMenu.adjustSize();
    bookMenu.grab().save(out + "/book-menu.png");
    {
        // A year of writing, goals and book targets: the status bar's and the sidebar's bars, the
        // notice of the daily goal reached, and the Statistics view.
        std::mt19937 random(5);
        store::WritingDays days;
        const QDate today = QDate::currentDate();
        for (int back = 1; back < 365; ++back)
            if (random() % 7 < 5)
                store::addWrittenWords(days, today.addDays(-back),
                                       std::int64_t(200 + random() % 1400));
        store::addWrittenWords(days, today, 985);
        std::map<std::string, store::WritingDays> months;
        for (const auto& [day, words] : days)
            months[store::writingDaysKey(day)][day] = words;
        for (const auto& [key, month] : months)
            if (!store::setMetadata(window.store(), key, store::serializeWritingDays(month)))
                return 1;
        if (!store::setWordTarget(window.store(), "series-1/book-1", 400) ||
            !store::setWordTarget(window.store(), "series-1/book-2", 90000) ||
            !store::saveWritingGoals(window.store(), {1000, 500}))
            return 1;
        window.progress().load();
        controller.selectBook("book-1");
        window.editor()->setFocus();
        window.editor()->moveCursor(QTextCursor::End);
        save(window, out + "/goals-workspace.png");
        const QRect bar = window.statusBar()->geometry().translated(
            window.statusBar()->parentWidget()->mapTo(&window, QPoint()));
        window.grab(bar).toImage().scaled(bar.size() * 2).save(out + "/goals-status-bar.png");
        QWidget& books = *window.sidebar()->booksGroup();
        const QRect booksArea(books.mapTo(&window, QPoint()), books.size());
        window.grab(booksArea)
            .toImage()
            .scaled(books.size() * 2)
            .save(out + "/goals-sidebar-books.png");
        QTest::keyClicks(window.editor(), " The ferry did not come back that night, nor the "
                                          "next, and nobody in the mill town asked why.");
        save(window, out + "/goal-reached-notice.png");
        QTest::qWait(shell::Notices::kDurationMs);
        window.setStatisticsOpen(true);
        save(window, out + "/statistics.png");
        // Book 1 opened, and the view scrolled down to its chapters.
        window.statisticsView()->findChild<QTreeWidget*>()->topLevelItem(0)->child(0)->setExpanded(
            true);
        QScrollBar* scroll =
            window.statisticsView()->findChild<QScrollArea*>()->verticalScrollBar();
        QTimer::singleShot(0, [scroll] { scroll->setValue(scroll->maximum()); });
        save(window, out + "/statistics-chapters.png");
        window.resize(700, 600);
        save(window, out + "/statistics-700x600.png");
        window.resize(1200, 720);
        window.setStatisticsOpen(false);
    }

    emit window.metadataRequested(shell::ItemType::Book, "series-1", "book-1");
    save(window, out + "/metadata-dialog.png");
    // The submission settings further down, two of them chosen and the contact block typed.
    auto* dialog = window.metadataDialog();
    QTest::keyClick(dialog->input(6), Qt::Key_End);
    QTest::keyClick(dialog->input(8), Qt::Key_Home);
    dialog->input(9)->setFocus();
    QTest::keyClicks(dialog->input(9), "Ann Lee");
    QTest::keyClick(dialog->input(9), Qt::Key_Return);
    QTest::keyClicks(dialog->input(9), "1 Quay Street");
    dialog->findChild<QScrollArea*>()->ensureWidgetVisible(dialog->input(11));
    save(window, out + "/metadata-dialog-submission.png");
    dialog->hide();

    // A manuscript brought in: the preview of what it will make, then the new book open. The
    // notices of the replace above have gone by then.
    QTest::qWait(shell::Notices::kDurationMs + 500);
    const QString manuscript = workDir.filePath("The Far Bank.md");
    QFile draft(manuscript);
    if (!draft.open(QIODevice::WriteOnly))
        return 1;
    draft.write("# The Far Bank\n\n"
                "## Prologue\n\nThe river remembers *everyone* who crossed it.\n\n"
                "## Chapter One: The Ferry\n\nMara counted the coins twice. The ferryman "
                "waited, **patient** as stone.\n\n* * *\n\nBy noon the mist had lifted.\n\n"
                "## Chapter Two: Salt\n\nThe far bank smelled of salt and tar.\n\n"
                "## Chapter Three: The Toll House\n\nNobody paid the toll, and nobody asked "
                "them to.\n\n## Epilogue\n\nShe never crossed again.\n");
    draft.close();
    dialogs.answer(manuscript.toStdString());
    controller.importManuscript();
    waitForJobs(window);
    save(window, out + "/manuscript-import.png");
    if (!window.manuscriptImportDialog())
        return 1;
    QTest::mouseClick(window.manuscriptImportDialog()->importButton(), Qt::LeftButton);
    waitForJobs(window);
    save(window, out + "/manuscript-imported.png");

    {
        // The Trash: the question before a delete with what goes, the notice with its Undo, the
        // list with the sidebar's count, and the question before a delete for good. Everything
        // is put back afterwards.
        QTest::qWait(shell::Notices::kDurationMs + 500);
        const shell::Selection opened = controller.state().selection;
        for (int i = 0; i < 6; ++i)
            if (!store::snapshotChapter(window.store(), opened.seriesSlug, opened.bookSlug,
                                        opened.chapterSlug))
                return 1;
        controller.requestDelete({shell::ItemType::Chapter, opened.chapterSlug, opened.seriesSlug,
                                  opened.bookSlug, "Prologue"});
        save(window, out + "/trash-delete-confirmation.png");
        controller.confirmDelete();
        save(window, out + "/trash-moved-notice.png");
        // Its chapter's text was written past the editor above: its words are counted afresh.
        if (!store::forgetChapterWordCount(window.store(), "series-1/book-2/chapter-1"))
            return 1;
        controller.requestDelete({shell::ItemType::Book, "book-2", "series-1", "", "Book 2"});
        controller.confirmDelete();
        controller.selectBook("book-1");
        controller.requestDelete(
            {shell::ItemType::Chapter, "chapter-2", "series-1", "book-1", "Chapter 2"});
        controller.confirmDelete();
        window.trash()->open();
        save(window, out + "/trash.png");
        window.trash()->dialog()->list()->setCurrentItem(
            window.trash()->dialog()->list()->topLevelItem(1));
        QTest::mouseClick(window.trash()->dialog()->deleteButton(), Qt::LeftButton);
        save(window, out + "/trash-delete-permanently.png");
        QTest::keyClick(window.trash()->confirmation(), Qt::Key_Escape);
        QTest::mouseClick(window.trash()->dialog()->emptyButton(), Qt::LeftButton);
        save(window, out + "/trash-empty.png");
        QTest::keyClick(window.trash()->confirmation(), Qt::Key_Escape);
        window.trash()->close();
        for (const auto& item : controller.trashItems())
            controller.restoreFromTrash(item.entry.id);
        controller.openChapter(opened);
        QTest::qWait(shell::Notices::kDurationMs + 500); // the notices of the restores go
    }

    // The book exported as EPUB and imported again as a new workspace, with its notice.
    const std::string epub = workDir.filePath("The Mill.epub").toStdString();
    dialogs.answer(epub);
    const auto exportJob = shell::prepareBookExport(
        publishing::BookExportFormat::Epub, {window.store(), window.fileChooser()},
        window.exportMetadata(), controller.state().workspaceTree, "series-1", "book-1", {});
    test::RecordedProgress unwatched;
    if (!exportJob || !shell::runExportJob(*exportJob, unwatched))
        return 1;
    // An import that fails says which file and why.
    const QString notEpub = workDir.filePath("notes.epub");
    QFile(notEpub).open(QIODevice::WriteOnly);
    dialogs.answer(notEpub.toStdString());
    dialogs.answer(workDir.filePath("Imported.fenn").toStdString());
    controller.importEpub();
    waitForJobs(window);
    save(window, out + "/failure-notice.png");
    dialogs.answer(epub);
    dialogs.answer(workDir.filePath("Imported.fenn").toStdString());
    controller.importEpub();
    waitForJobs(window);
    save(window, out + "/epub-imported.png");

    {
        // The Mill backed up twice, one of them now, then the backups to restore from; the
        // Backups pane with its newest backup.
        dialogs.answer(workDir.filePath("The Mill.fenn").toStdString());
        if (!controller.openWorkspace())
            return 1;
        for (int backup = 0; backup < 2; ++backup) {
            window.backups().backUpNow();
            while (window.backups().busy())
                QTest::qWait(20);
            QTest::qWait(1000); // a second apart, as backups are named to the second
        }
        window.setSettingsOpen(true);
        window.settingsDialog()->setActivePane(Pane::Backups);
        save(window, out + "/settings-backups.png");
        window.setSettingsOpen(false);
        window.openRestoreDialog(false);
        QTest::qWait(1000); // the words are counted
        save(window, out + "/restore-backup.png");
        window.restoreDialog()->hide();

        // Text a crash left kept on disk, offered when The Mill is opened again.
        ordered_json kept = sampleChapter();
        kept["root"]["children"].push_back(
            block("paragraph", {text("Nobody saw her leave, and the ferry was gone by noon.")}));
        const std::string id = store::workspaceId(window.store()).value().value_or("");
        if (!workspace::keepText(id, {"series-1/book-1/chapter-2", "Chapter 2", kept.dump(),
                                      QDateTime::currentDateTimeUtc().addSecs(-1200)}))
            return 1;
        if (!store::saveChapterContent(window.store(), "series-1", "book-1", "chapter-2",
                                       sampleChapter().dump()))
            return 1;
        dialogs.answer(workDir.filePath("The Mill.fenn").toStdString());
        if (!controller.openWorkspace())
            return 1;
        QTest::qWait(shell::Notices::kDurationMs);
        save(window, out + "/kept-text.png");
        window.compareView()->discardButton()->click();

        // A workspace damaged on the disk, as it opens: the check finds it, the window says so.
        QTest::qWait(shell::Notices::kDurationMs);
        const std::string damaged = workDir.filePath("Damaged.fenn").toStdString();
        {
            host::Database setupDatabase;
            store::Store setup(setupDatabase);
            if (!store::createWorkspace(setup, damaged, "Damaged"))
                return 1;
            std::string longText;
            // Long enough that the page zeroed below is not the last of the text's own pages.
            for (int i = 0; i < 200; ++i)
                longText += "The rain had not stopped for three days. ";
            ordered_json chapter = sampleChapter();
            chapter["root"]["children"][0]["children"][0]["text"] = longText + "MARK" + longText;
            if (!store::saveChapterContent(setup, "series-1", "book-1", "chapter-1",
                                           chapter.dump()))
                return 1;
        }
        QFile file(QString::fromStdString(damaged));
        if (!file.open(QIODevice::ReadWrite))
            return 1;
        const QByteArray bytes = file.readAll();
        file.seek(bytes.indexOf("MARK") / 4096 * 4096);
        file.write(QByteArray(4096, '\0'));
        file.close();
        dialogs.answer(damaged);
        controller.openWorkspace();
        QTest::qWait(500); // the check runs
        save(window, out + "/damaged-workspace.png");
    }

    // Right to left: an Arabic EPUB imported as a workspace of its own, then a Hebrew DOCX
    // written by LibreOffice brought in as a book of it.
    QTest::qWait(shell::Notices::kDurationMs + 500);
    const QString arabic = workDir.filePath("arabic.epub");
    if (QFile file(arabic);
        !file.open(QIODevice::WriteOnly) || file.write(QByteArray::fromStdString(arabicEpub())) < 0)
        return 1;
    dialogs.answer(arabic.toStdString());
    dialogs.answer(workDir.filePath("Arabic.fenn").toStdString());
    controller.importEpub();
    waitForJobs(window);
    QTest::qWait(shell::Notices::kDurationMs + 500);
    save(window, out + "/right-to-left-epub.png");
    dialogs.answer(FENN_MANUSCRIPTS_DIR "/libreoffice-hebrew.docx");
    controller.importManuscript();
    waitForJobs(window);
    if (!window.manuscriptImportDialog())
        return 1;
    QTest::mouseClick(window.manuscriptImportDialog()->importButton(), Qt::LeftButton);
    waitForJobs(window);
    QTest::qWait(shell::Notices::kDurationMs + 500);
    save(window, out + "/right-to-left-docx.png");

    // A long book exported as PDF in the background: the strip above the page with the pages laid
    // out and Cancel, taken while the export runs, then the notice of the export stopped.
    QTest::qWait(shell::Notices::kFailureDurationMs);
    const std::string longBook = workDir.filePath("The Long Crossing.fenn").toStdString();
    if (!makeLongBook(longBook) || !controller.openNamedWorkspace(longBook))
        return 1;
    dialogs.answer(workDir.filePath("the-long-crossing.pdf").toStdString());
    window.setActionBarOpen(true);
    if (!window.actionBar()->choose("Export Book as PDF"))
        return 1;
    const auto pagesShown = [&] {
        const QStringList lines = window.jobStrip()->shownLines();
        return !lines.isEmpty() && lines.front().contains(" page ") &&
               !lines.front().contains(" page 0 ");
    };
    if (!QTest::qWaitFor(pagesShown, 60000))
        return 1;
    QTest::qWait(100); // some pages further, still running
    window.grab().save(out + "/export-progress.png");
    std::printf("%s\n", qPrintable(out + "/export-progress.png"));
    window.jobStrip()->cancel(0);
    waitForJobs(window);
    save(window, out + "/export-stopped.png");

    // Replace All across the long book: the page takes no typing meanwhile, and the strip says
    // why.
    QTest::qWait(shell::Notices::kDurationMs);
    window.setSearchPanelOpen(true);
    window.searchPanel()->searchField()->setText("rain");
    window.searchPanel()->search();
    waitForJobs(window);
    window.searchPanel()->replaceField()->setText("snow");
    window.searchPanel()->askReplace();
    window.searchPanel()->confirmReplace();
    const auto chaptersShown = [&] {
        const QStringList lines = window.jobStrip()->shownLines();
        return !lines.isEmpty() && lines.front().contains(" chapter ");
    };
    if (!QTest::qWaitFor(chaptersShown, 60000))
        return 1;
    window.grab().save(out + "/replace-progress.png");
    std::printf("%s\n", qPrintable(out + "/replace-progress.png"));
    waitForJobs(window);
    return 0;
}
