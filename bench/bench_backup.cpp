// A backup as `fenn backup W.fenn -o copy.fenn` makes it (SQLite's online backup API from a
// read-only connection, then the copy checked with SQLite's quick check and its chapters counted,
// synced and put in place) of a workspace of 10,000,000 words, against the sqlite3 program's own
// ".backup" of the same file: both whole processes, in alternation, in one run.

#include "large_workspace.h"
#include "timing.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdlib>
#include <spdlog/spdlog.h>

namespace {

using namespace fenn;
constexpr int kRuns = 5;

[[noreturn]] void die(const std::string& why)
{
    std::fprintf(stderr, "bench_backup: %s\n", why.c_str());
    std::exit(1);
}

void run(const QString& program, const QStringList& args)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(600000) || process.exitCode() != 0)
        die(program.toStdString() + " failed: " + process.readAllStandardError().toStdString());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    spdlog::set_level(spdlog::level::warn);
    const QString sqlite3 = QStandardPaths::findExecutable("sqlite3");
    if (sqlite3.isEmpty())
        die("the sqlite3 program is not installed (scripts/install-deps.sh installs it)");
    QTemporaryDir folder;
    const auto workspace = bench::makeLargeWorkspace(folder.path(), 1000);
    if (!workspace)
        die(workspace.error().message);
    const QString source = QString::fromStdString(*workspace);
    const QString copy = folder.filePath("copy.fenn");
    const auto removeCopy = [&] { QFile::remove(copy); };

    const bench::Pair backup = bench::interleavedMedians(
        kRuns, removeCopy,
        [&] {
            run(FENN_CLI_PATH, {"backup", source, "-o", copy});
        },
        removeCopy,
        [&] {
            run(sqlite3, {source, ".backup '" + copy + "'"});
        });
    const double megabytes = double(QFileInfo(source).size()) / 1e6;
    bench::printBudget(
        "back up 10,000,000 words (" + std::to_string(int(megabytes)) + " MB), checked",
        backup.ours, "sqlite3 .backup", backup.reference,
        bench::times(backup.ours / backup.reference), "<= 2x", backup.ours <= 2 * backup.reference);
    return 0;
}
