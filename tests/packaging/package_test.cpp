// The Debian package as a user's system sees it: lintian on the package, the desktop's own
// validators on the installed files, and the programs started from the unpacked package (the
// fixture build_package.sh builds and unpacks it first).

#include "host/app_identity.h"
#include "host/database.h"
#include "store/workspace_file.h"
#include "support/temp_dir.h"
#include "support/validators.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>

namespace fenn::test {
namespace {

// The .deb lies in this folder and its unpacked content under root. The constants below build on
// one another, so their order matters: within a file they are initialised from top to bottom.
const std::string kPackageDir = FENN_PACKAGE_DIR;
const std::string kRoot = kPackageDir + "/root";
const std::string kShare = kRoot + "/usr/share";
const std::string kDesktopEntry = kShare + "/applications/app.fennorra.FennOrra.desktop";
const std::string kMimeDefinition = kShare + "/mime/packages/app.fennorra.FennOrra.xml";
const std::string kMetainfo = kShare + "/metainfo/app.fennorra.FennOrra.metainfo.xml";

QString q(const std::string& text)
{
    return QString::fromStdString(text);
}

std::string packageFile()
{
    const QStringList debs = QDir(q(kPackageDir)).entryList({"fenn-orra_*.deb"}, QDir::Files);
    EXPECT_EQ(debs.size(), 1) << "the fixture builds one package in " << kPackageDir;
    // EXPECT_EQ does not end the function, so an empty list has to be caught before front() is
    // called on it.
    return debs.isEmpty() ? std::string() : kPackageDir + "/" + debs.front().toStdString();
}

// The "Key=value" lines of the desktop entry (its one group).
std::map<std::string, std::string> desktopEntryKeys()
{
    std::map<std::string, std::string> keys;
    for (const QString& line : q(readFile(kDesktopEntry)).split('\n')) {
        // The split is at the first equals sign, so a value may contain more of them:
        // "Exec=fenn-orra %f" splits at index 4. A line without the sign, such as the group
        // header, gives -1 and is skipped.
        const auto equals = line.indexOf('=');
        if (equals > 0)
            keys[line.left(equals).toStdString()] = line.mid(equals + 1).toStdString();
    }
    return keys;
}

TEST(Package, LintianFindsNoErrors)
{
    // With this option lintian's exit code reports errors, while mere warnings leave it at 0.
    const ProcessResult lintian = runProgram("lintian", {"--fail-on", "error", q(packageFile())});
    EXPECT_EQ(lintian.exitCode, 0) << lintian.output;
}

TEST(Package, InstalledFilesPassTheDesktopValidators)
{
    // The --no-net option keeps appstreamcli from looking up links, so the result does not depend
    // on a network. With --noout xmllint checks the XML without printing it.
    const struct
    {
        const char* name;
        QString program;
        QStringList arguments;
    } cases[] = {
        {"desktop entry", "desktop-file-validate", {q(kDesktopEntry)}},
        {"AppStream metadata", "appstreamcli", {"validate", "--no-net", q(kMetainfo)}},
        {"MIME definition", "xmllint", {"--noout", q(kMimeDefinition)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProcessResult checked = runProgram(c.program, c.arguments);
        EXPECT_EQ(checked.exitCode, 0) << checked.output;
    }
}

TEST(Package, TheLauncherEntryNamesWhatThePackageInstalls)
{
    // The map is not const because operator[] is used on it; a key the entry lacks reads as an
    // empty string and fails its comparison.
    auto keys = desktopEntryKeys();
    // The %f stands for a single file, which the desktop fills in with the path being opened.
    EXPECT_EQ(keys["Exec"], "fenn-orra %f");
    EXPECT_TRUE(QFileInfo(q(kRoot + "/usr/bin/fenn-orra")).isExecutable());
    EXPECT_TRUE(QFileInfo(q(kRoot + "/usr/bin/fenn")).isExecutable());
    // On X11 Qt names the window's class after the application name main() gives the app.
    EXPECT_EQ(keys["StartupWMClass"], host::kProductName);
    // The value is a list, hence the closing semicolon. The type must be spelled the same in the
    // MIME definition, or opening a workspace would not lead to this launcher.
    EXPECT_EQ(keys["MimeType"], "application/x-fennorra-workspace;");
    EXPECT_NE(readFile(kMimeDefinition).find(R"(type="application/x-fennorra-workspace")"),
              std::string::npos);
    EXPECT_NE(readFile(kMetainfo).find(
                  R"(<launchable type="desktop-id">app.fennorra.FennOrra.desktop</launchable>)"),
              std::string::npos);

    const std::string icons = kShare + "/icons/hicolor/";
    for (const int size : {32, 128, 256}) {
        SCOPED_TRACE(size);
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        // An image that cannot be loaded has the size 0 x 0, so a missing or unreadable icon fails
        // the check too.
        const QImage icon(q(icons + folder + "/apps/" + keys["Icon"] + ".png"));
        EXPECT_EQ(icon.size(), QSize(size, size));
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(icons + "scalable/apps/" + keys["Icon"] + ".svg"));
    for (const char* page : {"fenn.1.gz", "fenn-orra.1.gz"})
        EXPECT_TRUE(std::filesystem::is_regular_file(kShare + "/man/man1/" + page)) << page;
}

TEST(Package, AWorkspaceIsRecognisedByItsNameAndStaysAnSqliteDatabase)
{
    TempDir dir;
    // gio guesses as GNOME's file manager does, from the MIME databases on XDG_DATA_DIRS.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The test's own folder comes first, and /usr/share adds the system's types, among them the
    // one expected for notes.db.
    environment.insert("XDG_DATA_DIRS", q(dir.path("data")) + ":/usr/share");
    // This folder is never created, so MIME types installed for the user who runs the test play no
    // part.
    environment.insert("XDG_DATA_HOME", q(dir.path("no-user-data")));
    const std::string mime = dir.path("data/mime");
    std::filesystem::create_directories(mime + "/packages");
    std::filesystem::copy_file(kMimeDefinition, mime + "/packages/app.fennorra.FennOrra.xml");
    // The definition has no effect until this tool has built the lookup files from the packages
    // folder.
    const ProcessResult updated =
        runProgramIn(environment, q(dir.root()), "update-mime-database", {q(mime)});
    EXPECT_EQ(updated.exitCode, 0) << updated.output;
    EXPECT_EQ(updated.output, "") << "no warnings about the definition";

    host::Database database;
    store::Store store(database);
    ASSERT_TRUE(store::createWorkspace(store, dir.path("Saga.fenn"), "Saga").has_value());
    // Both files hold the same bytes, so a difference in type can come from the name alone.
    std::filesystem::copy_file(dir.path("Saga.fenn"), dir.path("notes.db"));
    const std::pair<const char*, const char*> cases[] = {
        {"Saga.fenn", "application/x-fennorra-workspace"},
        {"notes.db", "application/vnd.sqlite3"},
    };
    for (const auto& [file, type] : cases) {
        SCOPED_TRACE(file);
        const ProcessResult info =
            runProgramIn(environment, q(dir.root()), "gio",
                         {"info", "-a", "standard::content-type", q(dir.path(file))});
        // The newline at the end makes the whole type match, not just the start of a longer one.
        EXPECT_NE(info.output.find(std::string("standard::content-type: ") + type + "\n"),
                  std::string::npos)
            << info.output;
    }
}

TEST(Package, TheProgramsStartFromTheUnpackedPackageAndALaterLaunchHandsItsFileOver)
{
    TempDir dir;
    for (const char* folder : {"home", "data", "runtime"})
        QDir().mkpath(q(dir.path(folder)));
    // The XDG rules want the runtime folder to be accessible to its owner alone, mode 0700.
    QFile::setPermissions(q(dir.path("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", q(dir.path("home")));
    environment.insert("XDG_DATA_HOME", q(dir.path("data")));
    environment.insert("XDG_RUNTIME_DIR", q(dir.path("runtime")));
    // This Qt platform draws without a display, so the app can start where there is no desktop
    // session.
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    const std::string fenn = kRoot + "/usr/bin/fenn";
    const std::string app = kRoot + "/usr/bin/fenn-orra";

    const ProcessResult version = runProgramIn(environment, q(dir.root()), q(fenn), {"--version"});
    // dpkg-deb prints the Version field and a newline. The outputs are compared whole, so
    // --version must print the same and nothing more.
    const ProcessResult packaged = runProgram("dpkg-deb", {"-f", q(packageFile()), "Version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.output, packaged.output) << "the package carries the programs' version";
    EXPECT_EQ(runProgramIn(environment, q(dir.root()), q(app), {"--version"}).output,
              "Fenn Orra " + packaged.output);

    // The workspaces are made before the app starts, and each Database ends with its pass of the
    // loop, so the test no longer holds the files when the app opens them.
    for (const char* name : {"First.fenn", "Second.fenn"}) {
        host::Database database;
        store::Store store(database);
        ASSERT_TRUE(store::createWorkspace(store, dir.path(name), name).has_value());
    }
    QProcess running;
    running.setProcessEnvironment(environment);
    // With both streams merged, the log line is found whichever of them it is written to.
    running.setProcessChannelMode(QProcess::MergedChannels);
    running.start(q(app), {q(dir.path("First.fenn"))});
    std::string output;
    // Waits up to 30 seconds for the app to log that it opened the file, keeping the event loop
    // running meanwhile. readAll() hands out each piece once and a line may arrive in parts, so
    // the text is gathered in output and searched as a whole.
    const auto opened = [&](const std::string& file) {
        return QTest::qWaitFor(
            [&] {
                output += running.readAll().toStdString();
                return output.find("db_open path=\"" + dir.path(file) + "\"") != std::string::npos;
            },
            30000);
    };
    ASSERT_TRUE(opened("First.fenn")) << output;

    // Named relative to the later launch's own folder.
    const ProcessResult later = runProgramIn(environment, q(dir.root()), q(app), {"Second.fenn"});
    // The later launch uses the same environment, runtime folder included, and ends with 0 by
    // itself while the first one keeps running.
    EXPECT_EQ(later.exitCode, 0) << later.output;
    // The search is for the full path although the launch was given a bare name, so the name must
    // have been resolved against that launch's folder.
    EXPECT_TRUE(opened("Second.fenn")) << output;
    EXPECT_EQ(running.state(), QProcess::Running) << "one instance runs";
    running.terminate();
    // terminate() merely asks the app to quit. Waiting lets it finish before the temporary folder
    // it works in is cleaned up.
    EXPECT_TRUE(running.waitForFinished(10000));
}

} // namespace
} // namespace fenn::test
