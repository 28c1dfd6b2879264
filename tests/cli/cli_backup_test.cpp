// Backups from the command line: `fenn backup` makes a checked copy in the workspace's own folder
// of backups (or a new file) and prints where, `fenn backups` lists them; a backup folder that is
// missing or cannot be written fails with its name and leaves no file behind.

#include "cli/cli_commands.h"
#include "host/database.h"
#include "store/workspace_file.h"
#include "store/workspace_identity.h"
#include "store/workspace_tree_ops.h"
#include "support/temp_dir.h"
#include "workspace/backup_settings.h"
#include "workspace/damaged_book.h"

#include <QDir>
#include <QProcess>
#include <QString>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace fenn::cli {
namespace {

struct ProgramRun
{
    int status = -1;
    std::string out;
    std::string err;
};

class CliBackupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::writeDamagedBook(workspace, 3);
        host::Database app;
        store::Store store(app);
        ASSERT_TRUE(store::openWorkspace(store, workspace).has_value());
        id = store::workspaceId(store).value().value();
    }
    void TearDown() override { QFile::remove(workspace::installationSettingsFile()); }

    ProgramRun run(const QStringList& args)
    {
        QProcess process;
        process.setWorkingDirectory(QString::fromStdString(dir.root()));
        process.start(FENN_CLI_PATH, args);
        EXPECT_TRUE(process.waitForFinished(60000));
        return {process.exitCode(), process.readAllStandardOutput().toStdString(),
                process.readAllStandardError().toStdString()};
    }
    std::string treeOf(const std::string& path)
    {
        host::Database app;
        store::Store store(app);
        auto tree = store::openWorkspaceReadOnly(store, path);
        return tree ? tree->name + "/" +
                          std::to_string(tree->series.at(0).books.at(0).chapters.size())
                    : tree.error().message;
    }
    void useFolder(const std::string& folder)
    {
        workspace::BackupSettings settings;
        settings.folder = QString::fromStdString(folder);
        ASSERT_TRUE(workspace::saveBackupSettings(settings).has_value());
    }

    test::TempDir dir;
    std::string workspace = dir.path("novel.fenn");
    std::string id;
};

TEST_F(CliBackupTest, ABackupGoesIntoTheWorkspacesFolderAndIsListed)
{
    const ProgramRun made = run({"backup", "novel.fenn"});
    ASSERT_EQ(made.status, kExitOk) << made.err;
    const std::string folder =
        workspace::defaultBackupFolder().toStdString() + "/Damaged-" + id + "/";
    ASSERT_EQ(made.out.rfind(folder + "Damaged ", 0), 0u) << made.out;
    const std::string path = made.out.substr(0, made.out.size() - 1);
    EXPECT_EQ(treeOf(path), "Damaged/3");
    EXPECT_EQ(run({"check", QString::fromStdString(path)}).status, kExitOk);

    const ProgramRun listed = run({"backups", "novel.fenn", "--json"});
    ASSERT_EQ(listed.status, kExitOk) << listed.err;
    const auto json = nlohmann::json::parse(listed.out);
    ASSERT_EQ(json.size(), 1u);
    EXPECT_EQ(json[0]["path"], path);
    EXPECT_GT(json[0]["words"].get<int>(), 3 * 2500);
    EXPECT_EQ(json[0]["bytes"], std::filesystem::file_size(path));
    const ProgramRun lines = run({"backups", "novel.fenn"});
    EXPECT_NE(lines.out.find(" words  " + path + "\n"), std::string::npos) << lines.out;

    // A second one within the same second gets a name of its own.
    const ProgramRun again = run({"backup", "novel.fenn"});
    ASSERT_EQ(again.status, kExitOk) << again.err;
    EXPECT_NE(again.out, made.out);
    EXPECT_EQ(nlohmann::json::parse(run({"backups", "novel.fenn", "--json"}).out).size(), 2u);
}

TEST_F(CliBackupTest, ABackupIntoANamedFileNeverReplacesOne)
{
    ProgramRun made = run({"backup", "novel.fenn", "-o", "copy.fenn"});
    ASSERT_EQ(made.status, kExitOk) << made.err;
    EXPECT_EQ(made.out, "copy.fenn\n");
    EXPECT_EQ(treeOf(dir.path("copy.fenn")), "Damaged/3");
    const std::string before = test::readFile(dir.path("copy.fenn"));
    made = run({"backup", "novel.fenn", "-o", "copy.fenn"});
    EXPECT_EQ(made.status, kExitFailure);
    EXPECT_EQ(made.err,
              "fenn: 'copy.fenn' already exists; a backup is only written as a new file\n");
    EXPECT_EQ(test::readFile(dir.path("copy.fenn")), before);
}

// The folder a writer chose on a second disk that is not there, a path that cannot be a folder,
// or one nobody may write in: the backup fails naming it, and nothing is left anywhere.
TEST_F(CliBackupTest, AFolderThatIsMissingOrCannotBeWrittenFailsWithItsName)
{
    test::writeFile(dir.path("a-file"), "x");
    struct Case
    {
        std::string folder;
        std::string error;
    };
    const Case cases[] = {
        {dir.path("unplugged/backups"),
         "fenn: the backup folder '" + dir.path("unplugged/backups") + "' does not exist\n"},
        {dir.path("a-file"),
         "fenn: the backup folder '" + dir.path("a-file") + "' is not a folder\n"},
        // Read-only for every user, root included.
        {"/proc", "fenn: cannot write '/proc/Damaged-" + id + "': the folder cannot be made\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        useFolder(c.folder);
        const ProgramRun made = run({"backup", "novel.fenn"});
        EXPECT_EQ(made.status, kExitFailure);
        EXPECT_EQ(made.err, c.error);
        EXPECT_EQ(made.out, "");
    }
    EXPECT_EQ(
        QDir(QString::fromStdString(dir.root())).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
        (QStringList{"a-file", "novel.fenn"}));
}

} // namespace
} // namespace fenn::cli
