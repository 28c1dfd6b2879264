#pragma once

// The real window with scripted file dialogs, real workspace files and a quick automatic save.

#include "editor/app_settings.h"
#include "editor/chapter_editor.h"
#include "host/database.h"
#include "shell/navigation/sidebar.h"
#include "shell/navigation/sidebar_group.h"
#include "shell/navigation/workspace_controller.h"
#include "shell/window/main_window.h"
#include "store/chapter_content.h"
#include "support/scripted_dialogs.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace fenn::test {

class WindowTest : public ::testing::Test
{
protected:
    WindowTest()
    {
        window.show();
        editor::AppSettings quick;
        quick.autoSaveInterval = 20;
        window.settings().setSettings(quick);
    }

    // New Workspace through the welcome dialog or the menu, answered with `name`.
    bool createWorkspace(const std::string& name)
    {
        dialogs.answer(dir.path(name));
        return window.controller().newWorkspace();
    }
    // Typed text then waits a minute for its automatic save.
    void slowAutoSave()
    {
        editor::AppSettings slow = window.settings().settings();
        slow.autoSaveInterval = 60000;
        window.settings().setSettings(slow);
    }
    void type(const QString& text)
    {
        window.editor()->setFocus();
        window.editor()->moveCursor(QTextCursor::End);
        QTest::keyClicks(window.editor(), text);
    }
    // The stored text of a chapter, as JSON text ("null" when never saved).
    std::string stored(const std::string& series = "series-1", const std::string& book = "book-1",
                       const std::string& chapter = "chapter-1")
    {
        auto record = store::loadChapter(window.store(), series, book, chapter);
        return record ? record->content : "error: " + record.error().message;
    }
    // Chooses `entry` in the workspace menu as a user would with the keyboard.
    void chooseInWorkspaceMenu(const QString& entry)
    {
        chooseInNextMenu(entry);
        window.showWorkspaceMenu(QPoint(40, 40));
    }
    // Chooses `entry` in the menu of the selected series' book at `index`.
    void chooseInBookMenu(int index, const QString& entry)
    {
        chooseInNextMenu(entry);
        emit window.sidebar()->booksGroup()->itemContextMenuRequested(index, QPoint(40, 40));
    }

    // Chooses `entry` in the next menu that opens, as a user would with the keyboard.
    static void chooseInNextMenu(const QString& entry)
    {
        QTimer::singleShot(0, [entry] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) {
                ADD_FAILURE() << "no menu opened";
                return;
            }
            for (QAction* action : menu->actions()) {
                if (action->text() == entry) {
                    menu->setActiveAction(action);
                    QTest::keyClick(menu, Qt::Key_Return);
                    return;
                }
            }
            ADD_FAILURE() << "no entry " << entry.toStdString();
            menu->close();
        });
    }

    const shell::ShellState& state() const { return window.controller().state(); }
    shell::Selection selection() const { return state().selection; }

    TempDir dir;
    host::Database database;
    ScriptedDialogs dialogs;
    shell::MainWindow window{database, &dialogs};
};

} // namespace fenn::test
