// Launching with a workspace file, and a later launch handing its request to the running window.

#include "shell/dialogs/welcome_dialog.h"
#include "shell/window/single_instance.h"
#include "store/workspace_file.h"
#include "support/wait.h"
#include "window_fixture.h"

#include <QApplication>
#include <QDialog>
#include <QSignalSpy>
#include <chrono>
#include <filesystem>
#include <future>

namespace fenn::shell {
namespace {

// The tests keep paths as std::string, while the window and the socket class take QString.
// fromStdString reads the bytes as UTF-8, which the file name with an umlaut further down depends
// on.
QString q(const std::string& text)
{
    return QString::fromStdString(text);
}

// A later launch, as the second process runs it: on a thread of its own, because it waits for
// the running instance's answer, which this thread's event loop has to give.
class LaterLaunch
{
public:
    // std::launch::async forces a real second thread; a deferred task would run only inside get(),
    // on the thread that has to answer it. The path and the request are captured by value, so the
    // thread does not depend on the caller's arguments staying alive.
    LaterLaunch(const std::string& socketPath, const QString& request)
        : m_result(std::async(std::launch::async, [socket = q(socketPath), request] {
              SingleInstance later(socket);
              return later.handOverToRunningInstance(request);
          }))
    {
    }

    // Whether it handed its request over; this thread serves it meanwhile.
    bool handedOver()
    {
        // A wait of zero seconds only asks whether the thread has finished. It never blocks, so
        // the event loop can keep turning between two questions.
        const auto done = [&] {
            return m_result.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        };
        // qWaitFor processes this thread's events while it polls, and that is how the running
        // instance gets to answer. Calling get() straight away would block those events and leave
        // both sides waiting for each other.
        EXPECT_TRUE(QTest::qWaitFor(done, 15000)) << "the later launch did not end";
        // get() empties the future, so handedOver() can be called once per object.
        const auto result = m_result.get();
        // An error and a plain "no instance is running" both come back as false here.
        return result && *result;
    }

private:
    // A future made by std::async waits in its destructor until the thread has ended, so no launch
    // outlives its object.
    std::future<Result<bool>> m_result;
};

class LaunchTest : public test::WindowTest
{
protected:
    LaunchTest()
    {
        // Connects the request signal to the window, so that a file name arriving over the socket
        // takes the same path as one given directly to handleLaunchRequest.
        QObject::connect(&instance, &SingleInstance::requestReceived, &window,
                         &MainWindow::handleLaunchRequest);
        // False means that nobody answered and this instance now listens. An error is a third
        // outcome, so the result is tested before its value is read.
        const auto handedOver = instance.handOverToRunningInstance({});
        EXPECT_TRUE(handedOver && !*handedOver) << "the window's launch is the running instance";
    }

    // A workspace with one series, made outside the window.
    std::string workspaceFile(const std::string& name)
    {
        // A separate database leaves the window's own store untouched. Both locals are gone when
        // the function returns, before a test opens the file.
        host::Database otherDatabase;
        store::Store other(otherDatabase);
        EXPECT_TRUE(store::createWorkspace(other, dir.path(name), "Elsewhere").has_value());
        return dir.path(name);
    }
    // A chapter's stored text read from a file through an independent database.
    std::string storedIn(const std::string& file)
    {
        host::Database otherDatabase;
        store::Store other(otherDatabase);
        EXPECT_TRUE(store::openWorkspace(other, file).has_value());
        auto record = store::loadChapter(other, "series-1", "book-1", "chapter-1");
        // A failed load becomes text beginning with "error: ", so a search for the typed words
        // fails instead of reading a missing record.
        return record ? record->content : "error: " + record.error().message;
    }

    // Must stay above the instance, whose initializer reads it; members are initialized in the
    // order of their declaration.
    const std::string socketPath = dir.path("instance.socket");
    SingleInstance instance{q(socketPath)};
};

TEST_F(LaunchTest, AFileNamedAtLaunchOpensAsIfChosenInTheOpenDialog)
{
    window.handleLaunchRequest({});
    EXPECT_TRUE(window.welcomeDialog()->isVisible()) << "without a file the run starts as ever";

    const std::string file = workspaceFile("Saga.fenn");
    window.handleLaunchRequest(q(file));
    EXPECT_FALSE(window.welcomeDialog()->isVisible());
    EXPECT_EQ(state().workspacePath, file);
    EXPECT_EQ(state().workspaceTree.name, "Elsewhere");
    EXPECT_EQ(selection(), (Selection{"series-1", "book-1", "chapter-1"}));
    EXPECT_TRUE(window.files().isGranted(file));
    EXPECT_TRUE(dialogs.requests().empty()) << "no dialog was shown";
}

// The automatic save is slowed down, so the typed words can reach First.fenn only if switching
// workspaces writes them first. They are then read back through a second database, from the file
// and not from the window's memory.
TEST_F(LaunchTest, ALaterLaunchHandsItsFileToTheRunningWindowWhichSavesTheOpenChapterFirst)
{
    ASSERT_TRUE(createWorkspace("First.fenn"));
    slowAutoSave();
    type("Words still waiting for the timer");
    const std::string other = workspaceFile("Nächte am Meer.fenn");

    EXPECT_TRUE(LaterLaunch(socketPath, q(other)).handedOver());
    // The later launch has its answer before the window has necessarily opened the file, so the
    // new path is waited for.
    FENN_ASSERT_EVENTUALLY(state().workspacePath == other);
    EXPECT_EQ(state().workspaceTree.name, "Elsewhere");
    EXPECT_EQ(window.editor()->toPlainText(), "");
    EXPECT_NE(storedIn(dir.path("First.fenn")).find("Words still waiting"), std::string::npos);

    EXPECT_TRUE(LaterLaunch(socketPath, {}).handedOver()) << "a launch without a file";
    EXPECT_EQ(state().workspacePath, other);
}

// The first loop runs with no workspace open and expects the welcome dialog to stay; the second
// runs with one open and expects that one to stay. Each case names a different cause, and the
// reason is looked for in the console output.
TEST_F(LaunchTest, WhatIsNoWorkspaceIsHandledLikeAFailedOpen)
{
    test::writeFile(dir.path("notes.fenn"), "plain text, no database");
    std::filesystem::create_directory(dir.path("folder.fenn"));
    const struct
    {
        std::string path;
        std::string reason;
    } cases[] = {
        {dir.path("notes.fenn"), "file is not a database"},
        {dir.path("missing.fenn"), "no such file"},
        {dir.path("folder.fenn"), "not a file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        ::testing::internal::CaptureStderr();
        window.handleLaunchRequest(q(c.path));
        const std::string console = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(console.find("[workspace] open failed:"), std::string::npos) << console;
        EXPECT_NE(console.find(c.reason), std::string::npos) << console;
        EXPECT_TRUE(window.welcomeDialog()->isVisible());
        EXPECT_FALSE(state().workspaceLoaded);
    }
    // SQLite by default creates a file that it is asked to open, so a mistyped name could
    // otherwise leave an empty workspace behind.
    EXPECT_FALSE(std::filesystem::exists(dir.path("missing.fenn"))) << "nothing was created";

    ASSERT_TRUE(createWorkspace("w.fenn"));
    type("Kept");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // True says only that the request was delivered. Whether the file could be opened is not
        // part of the answer.
        EXPECT_TRUE(LaterLaunch(socketPath, q(c.path)).handedOver());
        EXPECT_EQ(state().workspacePath, dir.path("w.fenn"));
    }
    window.controller().saveOpenChapter("test");
    EXPECT_NE(stored().find("Kept"), std::string::npos);
}

TEST_F(LaunchTest, AHandedOverFileWaitsUntilADialogWithItsOwnEventLoopHasClosed)
{
    ASSERT_TRUE(createWorkspace("w.fenn"));
    const std::string other = workspaceFile("other.fenn");
    QDialog fileDialog(&window);
    fileDialog.setModal(true);
    // show() returns at once, unlike exec(), so the test can go on while the dialog counts as the
    // active modal widget.
    fileDialog.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &fileDialog);

    // The spy separates the arrival of the request from its effect: the signal has come, yet the
    // workspace is unchanged until the dialog closes.
    QSignalSpy received(&instance, &SingleInstance::requestReceived);
    EXPECT_TRUE(LaterLaunch(socketPath, q(other)).handedOver());
    FENN_ASSERT_EVENTUALLY(received.count() == 1);
    EXPECT_EQ(state().workspacePath, dir.path("w.fenn"));

    fileDialog.close();
    FENN_EXPECT_EVENTUALLY(state().workspacePath == other);
}

TEST(SingleInstance, ASocketLeftByAnInstanceThatEndedIsReplaced)
{
    test::TempDir dir;
    const std::string socketPath = dir.path("instance.socket");
    // A plain empty file takes the place of the abandoned socket: the path exists, but nobody
    // listens there.
    test::writeFile(socketPath, "");
    SingleInstance first(q(socketPath));
    const auto handedOver = first.handOverToRunningInstance({});
    ASSERT_TRUE(handedOver.has_value()) << handedOver.error().message;
    EXPECT_FALSE(*handedOver);

    QSignalSpy received(&first, &SingleInstance::requestReceived);
    EXPECT_TRUE(LaterLaunch(socketPath, "/books/Saga.fenn").handedOver());
    // No further wait is needed, since handedOver() ran this thread's events until the launch had
    // its answer. The assertion also guards front() against an empty list.
    ASSERT_EQ(received.count(), 1);
    EXPECT_EQ(received.front().front().toString(), "/books/Saga.fenn");
}

} // namespace
} // namespace fenn::shell
