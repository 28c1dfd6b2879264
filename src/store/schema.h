#pragma once

#include "store_access.h"

#include <string>
#include <vector>

namespace fenn::store {

struct Migration
{
    int version;
    std::string description;
    // Run together in one batch with the version. Those of versions 1 and 2 are idempotent: a
    // file of an earlier program can hold their tables at a lower version.
    std::vector<std::string> statements;
};

// The number in the header of every workspace this program creates or brings up to date
// (PRAGMA application_id): the letters "FENN". Files of other programs carry their own, or none.
inline constexpr std::int64_t kWorkspaceApplicationId = 0x46454E4E;

// "'<path>' is not a Fenn Orra workspace": why a file of another program is refused.
[[nodiscard]] std::string notAWorkspaceMessage(const std::string& path);
// "'<path>' was made by a newer version of Fenn Orra": why a workspace whose schema this program
// does not know is never written.
[[nodiscard]] std::string newerVersionMessage(const std::string& path);

enum class FileUse { Write, Read };

// Whether the file at `path` may be opened for `use`, decided from its header and table names
// alone, without writing a byte (host::probeDatabase). Fails as NotAWorkspace about `path`, with
// notAWorkspaceMessage, for an SQLite file that carries another program's application id, or none
// and tables but not those of a workspace (a browser's history, say); for writing, also as
// NewerSchema with newerVersionMessage for a workspace of a higher schema version than ours. A
// missing file, one of 0 bytes and a database without tables pass: they are made into workspaces. A
// file that is no database at all fails with SQLite's message.
[[nodiscard]] VoidResult refuseWhatIsNotOurs(const std::string& path, FileUse use);

// The ordered migrations of the workspace schema; the last version is the current one.
const std::vector<Migration>& workspaceMigrations();
int currentSchemaVersion();

// "PRAGMA user_version": the first column of the first row, 0 when there is none.
[[nodiscard]] Result<std::int64_t> readSchemaVersion(Store& store);
[[nodiscard]] VoidResult writeSchemaVersion(Store& store, int version);

// Runs every migration above the file's version, each as one batch that ends by writing its
// version, then claims the file with kWorkspaceApplicationId when it does not carry it yet. A file
// at a higher version than ours is left unchanged.
[[nodiscard]] VoidResult migrateWorkspace(Store& store);

// Opens `path` as the store's database for this process alone (another open of it for writing,
// here or in another process, is refused until it is closed), then migrates it and gives it its
// id when it has none (workspace_identity.h). What refuseWhatIsNotOurs refuses for writing is
// refused before anything is opened, and the database is left as it was. A failed migration
// leaves the file open at the last completed version; callers then do not adopt it.
[[nodiscard]] VoidResult openWorkspaceDatabase(Store& store, const std::string& path);

// Opens `path` for reading only; the file is never written, and a writer that has it open is
// not disturbed. A file of another program is refused first (refuseWhatIsNotOurs); one at an
// older schema version (an empty SQLite file included) is brought up to date in a copy in memory,
// and one of a newer version is read as it is.
[[nodiscard]] VoidResult openWorkspaceForReading(Store& store, const std::string& path);

} // namespace fenn::store
