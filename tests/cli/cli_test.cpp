#include "cli/cli_commands.h"
#include "host/store_bridge.h"
#include "publishing/workspace_archive.h"
#include "store/workspace_file.h"
#include "support/temp_dir.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>

namespace fenn::cli {
namespace {

struct ProgramRun
{
    int status = -1;
    std::string out;
    std::string err;
};

// A seeded workspace "My Novel" > "Series 1" > "Book 1" > "Chapter 1" on disk, closed again.
class CliTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto created = store::createWorkspace(store, workspace, "My Novel");
        ASSERT_TRUE(created.has_value()) << created.error();
        tree = *created;
        ASSERT_TRUE(host::db_close(app).has_value());
    }

    // The real program, so exit statuses and standard error are what a script sees.
    ProgramRun runProgram(const QStringList& args)
    {
        QProcess process;
        process.setWorkingDirectory(QString::fromStdString(dir.root()));
        process.start(FENN_CLI_PATH, args);
        EXPECT_TRUE(process.waitForFinished(60000));
        return {process.exitCode(), process.readAllStandardOutput().toStdString(),
                process.readAllStandardError().toStdString()};
    }

    test::TempDir dir;
    host::AppState app;
    store::Store store{app};
    std::string workspace = dir.path("novel.fenn");
    QString ws = QString::fromStdString(workspace);
    store::WorkspaceTree tree;
};

TEST_F(CliTest, TreePrintsTheManifestLayout)
{
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(runCommand({"tree", workspace}, out, err), kExitOk) << err.str();
    EXPECT_EQ(out.str(), publishing::workspaceManifestJson(tree) + "\n");
    EXPECT_EQ(err.str(), "");
}

TEST_F(CliTest, ExportsWriteTheSuggestedNameOrTheGivenPath)
{
    struct Case
    {
        const char* name;
        QStringList args;
        std::string expectedFile;
    };
    const std::vector<Case> cases{
        {"docx by default name",
         {"export", "docx", ws, "--series", "series-1", "--book", "book-1"},
         dir.path("book-1.docx")},
        {"epub to -o",
         {"export", "epub", ws, "--series", "series-1", "--book", "book-1", "-o",
          QString::fromStdString(dir.path("out.epub"))},
         dir.path("out.epub")},
        {"zip by default name", {"export", "zip", ws}, dir.path("my-novel.zip")},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const ProgramRun run = runProgram(row.args);
        EXPECT_EQ(run.status, kExitOk) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(test::readFile(row.expectedFile).substr(0, 2), "PK");
    }
}

TEST_F(CliTest, FailuresAreOneLineWithTheReasonAndWriteNothing)
{
    const QString missing = QString::fromStdString(dir.path("missing.fenn"));
    const QString out = QString::fromStdString(dir.path("out.docx"));
    const QString noFolder = QString::fromStdString(dir.path("no/such/folder/out.zip"));
    test::writeFile(dir.path("junk.fenn"), std::string(4096, 'x'));
    const QString junk = QString::fromStdString(dir.path("junk.fenn"));
    struct Case
    {
        const char* name;
        QStringList args;
        int status;
        std::string reasonPart;
    };
    const std::vector<Case> cases{
        {"no command", {}, kExitUsage, "no command"},
        {"unknown command", {"print", ws}, kExitUsage, "unknown command 'print'"},
        {"unknown format", {"export", "pdf", ws}, kExitUsage, "unknown export format 'pdf'"},
        {"book without --book",
         {"export", "docx", ws, "--series", "series-1"},
         kExitUsage,
         "needs --series and --book"},
        {"option without value", {"export", "zip", ws, "-o"}, kExitUsage, "needs a value"},
        {"zip with --series",
         {"export", "zip", ws, "--series", "x"},
         kExitUsage,
         "unknown option '--series'"},
        {"missing workspace", {"tree", missing}, kExitFailure, "no workspace file at"},
        {"not a database", {"tree", junk}, kExitFailure, "file is not a database"},
        {"missing series",
         {"export", "docx", ws, "--series", "nope", "--book", "book-1", "-o", out},
         kExitFailure,
         "series 'nope' not found; series: series-1"},
        {"missing book",
         {"export", "epub", ws, "--series", "series-1", "--book", "nope", "-o", out},
         kExitFailure,
         "book 'nope' not found in series 'series-1'; books: book-1"},
        {"unwritable output", {"export", "zip", ws, "-o", noFolder}, kExitFailure, "cannot write"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const ProgramRun run = runProgram(row.args);
        EXPECT_EQ(run.status, row.status);
        EXPECT_TRUE(run.err.starts_with("fenn: ")) << run.err;
        EXPECT_NE(run.err.find(row.reasonPart), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(run.out, "");
    }
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_FALSE(QFileInfo::exists(out));
    const QStringList files =
        QDir(QString::fromStdString(dir.root())).entryList(QDir::Files | QDir::NoDotAndDotDot);
    EXPECT_EQ(files.join(u',').toStdString(), "junk.fenn,novel.fenn");
}

TEST_F(CliTest, HelpAndVersion)
{
    const ProgramRun version = runProgram({"--version"});
    EXPECT_EQ(version.status, kExitOk);
    EXPECT_EQ(version.out, "0.1.0\n");
    const ProgramRun help = runProgram({"--help"});
    EXPECT_EQ(help.status, kExitOk);
    EXPECT_TRUE(help.out.starts_with("Usage: fenn")) << help.out;
}

} // namespace
} // namespace fenn::cli
