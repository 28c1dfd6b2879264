/*
 * Copies a workspace file into a backup, checks the copy and gives it its final name once it has
 * passed; a restore runs the same copy and check with the backup as the source. The path is a
 * StagedFile that copyChecked fills and compares, then keepIfFree or keepReplacing to put it in
 * place. backUpWorkspace adds a folder for each workspace, numbered names and pruning after
 * success, while backUpWorkspaceTo writes to one given path. The functions share no state: each
 * works on database connections of its own.
 */
#include "workspace_backup.h"

#include "chapter_word_counts.h"
#include "host/database.h"
#include "host/database_copy.h"
#include "host/database_probe.h"
#include "host/logging.h"
#include "staged_file.h"
#include "store/file_identity.h"
#include "store/schema.h"
#include "store/sql_rows.h"
#include "store/word_targets.h"
#include "store/workspace_file.h"
#include "store/workspace_identity.h"
#include "store/workspace_tree_ops.h"
#include "store/writing_record.h"
#include "store/writing_statistics.h"
#include "workspace_check.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fmt/format.h>

namespace fenn::workspace {

namespace {

// A copy that comes out with another number of chapters than the workspace holds is made again,
// this many times in all, in case the writer added or removed one right as the copy ended.
constexpr int kCopyAttempts = 3;
// A part file is removed once its process is gone, or, as a process id can be taken again by
// another process, once it is this old: no backup takes that long.
constexpr qint64 kStalePartSeconds = 24 * 60 * 60;

// What the folder and file names of a backup are built from, read together over one connection.
struct WorkspaceFacts
{
    std::string name;
    std::string id;
};

// Takes any store, so that the workspace and its copy are counted by the same query and the two
// numbers can be compared in flawOf.
Result<std::int64_t> chapterCount(store::Store& store)
{
    auto rows = store::storeQuery(store, "SELECT count(*) FROM chapters");
    if (!rows)
        return fail(std::move(rows.error()));
    return store::firstInteger(*rows).value_or(0);
}

// Opens `path` read-only, as it is: no copy in memory, no migration.
VoidResult openToRead(store::Store& store, const std::string& path)
{
    // The file is judged by its path before a connection is opened, so a refusal leaves the store
    // unopened.
    if (auto ours = store::refuseWhatIsNotOurs(path, store::FileUse::Read); !ours)
        return ours;
    return store.database().open(path, host::DbAccess::ReadOnly);
}

Result<WorkspaceFacts> factsOf(const std::string& path)
{
    host::Database database;
    store::Store store(database);
    if (auto opened = openToRead(store, path); !opened)
        return fail(std::move(opened.error()));
    auto id = store::workspaceId(store);
    if (!id)
        return fail(std::move(id.error()));
    // A missing id and an empty one are refused alike: the id goes into the folder name, and a
    // read-only connection cannot write a new one.
    if (!*id || (*id)->empty())
        return fail(ErrorKind::InvalidInput, path,
                    fmt::format("'{}' has no workspace id yet: open it in Fenn Orra first", path));
    auto name = store::storeQuery(store, "SELECT name FROM workspace");
    if (!name)
        return fail(std::move(name.error()));
    // A workspace table without a row gives an empty name instead of a failure.
    WorkspaceFacts facts{name->empty() ? std::string() : store::takeText(name->front().front()),
                         **id};
    return facts;
}

// Why the copy at `copyPath` is not a sound image of a workspace of `chapters` chapters; nothing
// when it is.
std::optional<std::string> flawOf(const std::string& copyPath, std::int64_t chapters)
{
    // The copy is opened directly, and a failure to open it counts as a flaw, so that copyChecked
    // makes the copy again instead of giving up.
    host::Database database;
    store::Store store(database);
    if (auto opened = database.open(copyPath, host::DbAccess::ReadOnly); !opened)
        return opened.error().message;
    auto findings = quickCheck(store);
    if (!findings)
        return findings.error().message;
    if (!findings->empty())
        return "the copy is damaged: " + findings->front();
    auto copied = chapterCount(store);
    if (!copied)
        return copied.error().message;
    // A workspace of 12 chapters whose copy holds 11 gives "the copy holds 11 chapters, the
    // workspace 12".
    if (*copied != chapters)
        return fmt::format("the copy holds {} chapters, the workspace {}", *copied, chapters);
    return std::nullopt;
}

// Copies and checks into `part`; the change counter of the workspace as the copy that passed
// began.
Result<std::optional<std::uint32_t>> copyChecked(const std::string& workspacePath, StagedFile& part)
{
    // Holds the flaw of the latest attempt, which becomes the failure once the attempts are used
    // up.
    std::string flaw;
    for (int attempt = 0; attempt < kCopyAttempts; ++attempt) {
        // Read before the copy starts: a write during the copy then makes the file's counter
        // differ from this one, and the workspace counts as changed since. Read afterwards, it
        // could cover changes the copy lacks.
        const auto counter = host::fileChangeCounter(workspacePath);
        // A copy that cannot be made ends the call at once; it takes a flaw in a finished copy to
        // lead to another attempt, into the same part file.
        if (auto copied = host::copyDatabase(workspacePath, part.path()); !copied)
            return fail(std::move(copied.error()));
        host::Database database;
        store::Store store(database);
        if (auto opened = openToRead(store, workspacePath); !opened)
            return fail(std::move(opened.error()));
        // Counted after the copy, on a new connection, so a chapter added in between shows as a
        // difference. The next attempt starts over with a new counter and a new count.
        auto chapters = chapterCount(store);
        if (!chapters)
            return fail(std::move(chapters.error()));
        auto found = flawOf(part.path(), *chapters);
        if (!found)
            return counter;
        flaw = std::move(*found);
    }
    return fail(std::move(flaw));
}

// Makes `folder` with its missing parents once `root` has passed its checks; `mayMakeRoot` lets a
// missing root through.
VoidResult makeFolder(const QString& folder, const QString& root, bool mayMakeRoot)
{
    const QFileInfo rootInfo(root);
    // CannotWrite about the folder; the reason names it, for the window says which workspace
    // could not be backed up.
    const auto refused = [](const QString& path, std::string reason) {
        return fail(Error{.kind = ErrorKind::CannotWrite,
                          .path = path.toStdString(),
                          .message = reason,
                          .reason = reason});
    };
    // mkpath would make a missing root as well, so this has to come first: otherwise backups would
    // go into a new folder where, say, a drive that is not mounted belongs.
    if (!mayMakeRoot && !rootInfo.exists())
        return refused(root,
                       fmt::format("the backup folder '{}' does not exist", root.toStdString()));
    if (rootInfo.exists() && !rootInfo.isDir())
        return refused(root,
                       fmt::format("the backup folder '{}' is not a folder", root.toStdString()));
    // mkpath also succeeds when the folder is already there, as it is from the second backup on.
    if (!QDir().mkpath(folder)) {
        auto error = refused(
            folder, fmt::format("the backup folder '{}' cannot be made", folder.toStdString()));
        // The reason keeps naming the backup folder; the message alone is reworded.
        error.error().message =
            fmt::format("cannot write '{}': the folder cannot be made", folder.toStdString());
        return error;
    }
    return {};
}

// Part files in `folder` that no running backup is writing: their process is gone, or they are
// too old for any backup still running.
void removeStaleParts(const QString& folder, const QDateTime& now)
{
    // Takes the process id from the end of the name: both "x.4711.part" and "x.4711-2.part" give
    // 4711. A name without digits in that place does not match and is left alone.
    static const QRegularExpression part(QStringLiteral("\\.(\\d+)(?:-\\d+)?\\.part$"));
    // QDir leaves hidden files out unless asked for them.
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden)) {
        const auto match = part.match(file.fileName());
        if (!match.hasMatch())
            continue;
        const auto pid = static_cast<pid_t>(match.captured(1).toLongLong());
        // Signal 0 sends nothing and tests whether the process exists. ESRCH alone proves it gone:
        // EPERM, for instance, means that it runs under another user.
        const bool gone = ::kill(pid, 0) != 0 && errno == ESRCH;
        // A file last written 25 hours ago goes even if its process id is in use. One dated in the
        // future has a negative age and stays as long as its process is there.
        if (gone || file.lastModified().secsTo(now) > kStalePartSeconds)
            QFile::remove(file.absoluteFilePath());
    }
}

// Failures to remove a backup are logged and not returned: the new backup already has its name by
// now, and an old one left behind must not make it look failed.
void prune(const std::string& folder, const BackupSettings& settings, const QDateTime& now)
{
    const auto backups = listBackups(folder);
    for (const std::string& path :
         backupsToRemove(backups, now.date(), settings.keepNewest, settings.keepDays)) {
        std::error_code error;
        if (!std::filesystem::remove(path, error))
            host::moduleLogger("fenn_workspace::backup")
                ->warn("the old backup {} could not be removed: {}", path, error.message());
    }
    removeStaleParts(QString::fromStdString(folder), now);
}

} // namespace

// Builds the folder from the same facts and settings as backUpWorkspace, so both arrive at the
// same place. Nothing is made here, so the folder may not exist yet.
Result<std::string> backupFolderOf(const std::string& workspacePath, const BackupSettings& settings)
{
    auto facts = factsOf(workspacePath);
    if (!facts)
        return fail(std::move(facts.error()));
    return workspaceBackupFolder(backupFolder(settings).toStdString(), facts->name, facts->id);
}

// The order matters: folder, part file, checked copy, free name, and pruning last, so that old
// backups are let go only once the new one stands under its own name.
Result<MadeBackup> backUpWorkspace(const std::string& workspacePath, const BackupSettings& settings,
                                   const QDateTime& now)
{
    auto facts = factsOf(workspacePath);
    if (!facts)
        return fail(std::move(facts.error()));
    const QString root = backupFolder(settings);
    const std::string folder = workspaceBackupFolder(root.toStdString(), facts->name, facts->id);
    if (auto made = makeFolder(QString::fromStdString(folder), root, root == defaultBackupFolder());
        !made)
        return fail(std::move(made.error()));
    // The names of one call share `now` and differ by the attempt number alone.
    const auto nameOf = [&](int attempt) {
        return QDir(QString::fromStdString(folder))
            .filePath(QString::fromStdString(backupFileName(facts->name, now, attempt)))
            .toStdString();
    };
    // The part file is named after attempt 1 whatever number the backup ends up with, as that
    // number is chosen after the copy has passed.
    StagedFile part(nameOf(1));
    if (auto created = part.create(); !created)
        return fail(std::move(created.error()));
    auto counter = copyChecked(workspacePath, part);
    if (!counter)
        return fail(std::move(counter.error()));
    // A later backup within the same second takes a higher number than any there, so that the
    // numbers follow the order they were made in, also after older ones were removed.
    int attempt = 1;
    // Going through ISO text and back drops the milliseconds of `now`: 14:02:05.120 becomes
    // 14:02:05 and can equal a time in whole seconds. With numbers 1 and 3 there, the next is 4
    // and not the free 2.
    for (const BackupFile& backup : listBackups(folder))
        if (backup.madeAt == QDateTime::fromString(now.toString(Qt::ISODate), Qt::ISODate))
            attempt = std::max(attempt, backup.attempt + 1);
    // The list may be out of date by now. When another process has taken the name, keepIfFree
    // gives false and the next number is tried; an error ends the loop.
    for (;; ++attempt) {
        const std::string path = nameOf(attempt);
        auto kept = part.keepIfFree(path);
        if (!kept)
            return fail(std::move(kept.error()));
        if (*kept) {
            prune(folder, settings, now);
            return MadeBackup{path, *counter};
        }
    }
}

Result<MadeBackup> backUpWorkspaceTo(const std::string& workspacePath,
                                     const std::string& targetPath)
{
    std::error_code ignored;
    // symlink_status does not follow links, so a link that leads nowhere counts as existing too.
    // An error in looking is passed over here, as keepIfFree decides again at the end.
    if (std::filesystem::exists(std::filesystem::symlink_status(targetPath, ignored)))
        return fail(
            ErrorKind::InvalidInput, targetPath,
            fmt::format("'{}' already exists; a backup is only written as a new file", targetPath));
    StagedFile part(targetPath);
    if (auto created = part.create(); !created)
        return fail(std::move(created.error()));
    auto counter = copyChecked(workspacePath, part);
    if (!counter)
        return fail(std::move(counter.error()));
    // The name was free before the copy began, but copying takes time and another file may have
    // appeared since.
    auto kept = part.keepIfFree(targetPath);
    if (!kept)
        return fail(std::move(kept.error()));
    if (!*kept)
        return fail(
            ErrorKind::InvalidInput, targetPath,
            fmt::format("'{}' already exists; a backup is only written as a new file", targetPath));
    return MadeBackup{targetPath, *counter};
}

VoidResult restoreBackupAs(const std::string& backupPath, const std::string& targetPath,
                           const std::string& keepPath)
{
    // An empty `keepPath` means that there is no open workspace to spare. The paths are compared
    // by reachesWorkspaceFile and not as plain text, and the message depends on which of the two
    // was reached.
    for (const std::string& kept : {backupPath, keepPath}) {
        if (!kept.empty() && store::reachesWorkspaceFile(targetPath, kept)) {
            const std::string reason = fmt::format(
                "it is {}", kept == backupPath ? "the backup itself" : "the open workspace file");
            return fail(Error{.kind = ErrorKind::CannotWrite,
                              .path = targetPath,
                              .message = fmt::format("cannot write '{}': {}", targetPath, reason),
                              .reason = reason});
        }
    }
    StagedFile part(targetPath);
    if (auto created = part.create(); !created)
        return created;
    // The change counter in the result has no use in a restore, so failure alone is looked at. A
    // file already at the target is replaced in the step after this, once the copy has passed.
    if (auto copied = copyChecked(backupPath, part); !copied)
        return fail(std::move(copied.error()));
    return part.keepReplacing(targetPath);
}

Result<std::int64_t> workspaceWords(const std::string& path)
{
    host::Database database;
    store::Store store(database);
    auto tree = store::openWorkspaceReadOnly(store, path);
    if (!tree)
        return fail(std::move(tree.error()));
    auto counts = store::loadChapterWordCounts(store);
    auto targets = store::loadWordTargets(store);
    // When both failed, the error of the counts is the one returned.
    if (!counts || !targets)
        return fail(!counts ? counts.error() : targets.error());
    // Chapters without a kept count are counted in memory, as the file is open read-only.
    auto counted = countUncounted(store, *tree, *counts);
    if (!counted)
        return fail(std::move(counted.error()));
    // Kept counts and those just made are joined, so that totalWords finds both in one place.
    counts->merge(*counted);
    return store::totalWords(*tree, *counts, *targets).words;
}

} // namespace fenn::workspace
