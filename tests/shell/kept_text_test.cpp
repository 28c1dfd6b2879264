// Text kept on disk while saves failed comes back at the next open of its workspace: shown in the
// compare view against the stored text, restorable (the stored text kept in the history first) or
// discardable; a kept text that is damaged is left out; a text saved at last is let go.

#include "host/logging.h"
#include "shell/history/compare_view.h"
#include "shell/safety/kept_text_offers.h"
#include "shell/window/notices.h"
#include "shell/window/page_view.h"
#include "store/chapter_history.h"
#include "store/workspace_file.h"
#include "store/workspace_identity.h"
#include "support/wait.h"
#include "window_fixture.h"
#include "workspace/kept_texts.h"

#include <QDir>
#include <QPushButton>

namespace fenn::shell {
namespace {

std::string paragraphDocument(const std::string& words)
{
    return R"({"root":{"type":"root","children":[{"type":"paragraph","children":[)"
           R"({"type":"text","text":")" +
           words + R"("}]}]}})";
}

class KeptTextTest : public test::WindowTest
{
protected:
    // A workspace with a stored first chapter, closed, and its id.
    std::string prepare()
    {
        host::Database setupApp;
        store::Store setup(setupApp);
        EXPECT_TRUE(store::createWorkspace(setup, dir.path("w.fenn"), "W").has_value());
        EXPECT_TRUE(store::saveChapterContent(setup, "series-1", "book-1", "chapter-1",
                                              paragraphDocument("The stored words"))
                        .has_value());
        return store::workspaceId(setup).value().value();
    }
    void keep(const std::string& id, const std::string& key, const std::string& storedText)
    {
        ASSERT_TRUE(
            workspace::keepText(id, {key, "Chapter 1", storedText, QDateTime::currentDateTimeUtc()})
                .has_value());
    }
    void open()
    {
        dialogs.answer(dir.path("w.fenn"));
        ASSERT_TRUE(window.controller().openWorkspace());
    }
    CompareView* compare() { return window.compareView(); }
};

TEST_F(KeptTextTest, AKeptTextIsComparedWithTheStoredOneAndRestored)
{
    const std::string id = prepare();
    keep(id, "series-1/book-1/chapter-1", paragraphDocument("The stored words and the lost ones"));
    open();
    FENN_ASSERT_EVENTUALLY(window.page()->compareViewShown());
    EXPECT_TRUE(compare()->showsKeptText());
    EXPECT_TRUE(compare()->title().startsWith("Unsaved text of \u201CChapter 1\u201D from "))
        << compare()->title().toStdString();
    EXPECT_TRUE(compare()->title().endsWith(" was recovered"));
    // As for a saved version: the words the text on the page lacks count as removed.
    EXPECT_EQ(compare()->summary(), "0 words added, 4 removed");
    EXPECT_TRUE(compare()->discardButton()->isVisible());

    compare()->restoreButton()->click();
    EXPECT_FALSE(window.page()->compareViewShown());
    EXPECT_NE(stored().find("and the lost ones"), std::string::npos);
    EXPECT_NE(window.editor()->toPlainText().indexOf("and the lost ones"), -1);
    const auto history =
        store::listChapterSnapshots(window.store(), "series-1", "book-1", "chapter-1");
    ASSERT_EQ(history->size(), 1u);
    EXPECT_EQ(history->front().label, kKeptTextSnapshotLabel);
    EXPECT_TRUE(workspace::keptTexts(id).empty());
}

TEST_F(KeptTextTest, ADiscardedTextIsLetGoAndTheStoredOneStays)
{
    const std::string id = prepare();
    keep(id, "series-1/book-1/chapter-1", paragraphDocument("Not wanted after all"));
    open();
    FENN_ASSERT_EVENTUALLY(window.page()->compareViewShown());
    ASSERT_TRUE(compare()->showsKeptText());
    compare()->discardButton()->click();
    EXPECT_FALSE(window.page()->compareViewShown());
    EXPECT_NE(stored().find("The stored words"), std::string::npos);
    EXPECT_TRUE(workspace::keptTexts(id).empty());
}

// A kept file that is damaged, and one of a chapter that is gone, are not offered; the damaged
// one is named in the log and left where it is.
TEST_F(KeptTextTest, WhatCannotBeTakenBackIsNotOffered)
{
    const std::string id = prepare();
    keep(id, "series-1/book-1/gone", paragraphDocument("Of a deleted chapter"));
    QDir().mkpath(workspace::keptTextFolder(id));
    const QString damaged = workspace::keptTextFolder(id) + "/0000.json";
    test::writeFile(damaged.toStdString(), "{\"chapterKey\": \"series-1/book-1/chap");
    ::testing::internal::CaptureStdout();
    open();
    QCoreApplication::processEvents(); // the offer comes once the workspace is drawn
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("is damaged or not one; it is left out"), std::string::npos) << log;
    EXPECT_FALSE(window.page()->compareViewShown());
    EXPECT_TRUE(QFileInfo::exists(damaged));
}

// In the window: while a save keeps failing its text is kept on disk; once it is saved, it goes.
TEST_F(KeptTextTest, TextIsKeptWhileItsSavesFailAndLetGoOnceSaved)
{
    ASSERT_TRUE(createWorkspace("w.fenn"));
    const std::string id = store::workspaceId(window.store()).value().value();
    window.store().refuseWrites(
        Error{.kind = ErrorKind::CannotWrite, .message = "the disk is away"});
    type("Written while nothing can be saved");
    FENN_ASSERT_EVENTUALLY(!workspace::keptTexts(id).empty());
    EXPECT_NE(workspace::keptTexts(id).front().storedText.find("nothing can be saved"),
              std::string::npos);
    window.store().setCurrentWorkspacePath(window.store().currentWorkspacePath());
    ASSERT_TRUE(window.editor()->saveAllNow().has_value());
    EXPECT_TRUE(workspace::keptTexts(id).empty());
}

} // namespace
} // namespace fenn::shell
