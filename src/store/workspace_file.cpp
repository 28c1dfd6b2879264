/*
 * Creates, opens, copies and exports workspaces through one Store, whose database holds one file
 * at a time. Each switch to another file runs inside switchWorkspace, which records the new path
 * on success and goes back to the recorded one on failure. Creating and opening for writing ask
 * refuseHeldElsewhere first, while the current file is still open.
 */
#include "workspace_file.h"

#include "file_identity.h"
#include "host/app_identity.h"
#include "host/file_lock.h"
#include "schema.h"
#include "workspace_tree_ops.h"

namespace fenn::store {

namespace {

// Runs `steps` that open `path`; adopts it when they succeed, returns to the current workspace
// when they fail.
template <typename Steps>
auto switchWorkspace(Store& store, const std::string& path, Steps&& steps) -> decltype(steps())
{
    // The steps may already have replaced the open database when they fail. The path is recorded
    // only after success, so returnToCurrentWorkspace still finds the previous one; the caller
    // gets the error of the steps, not of the return.
    auto result = std::forward<Steps>(steps)();
    if (result)
        store.setCurrentWorkspacePath(path);
    else
        returnToCurrentWorkspace(store);
    return result;
}

} // namespace

std::string getAppVersion()
{
    return host::kVersion;
}

std::string getWorkspacePath(const Store& store)
{
    // An empty string means that no workspace is open.
    return store.currentWorkspacePath().value_or(std::string());
}

VoidResult refuseHeldElsewhere(const Store& store, const std::string& path)
{
    // The database lets go of its own file before it opens another.
    const auto held = store.database().filePath();
    // The store's own open file is let through before the lock is tested, since the lock found
    // there could be its own.
    if (held && isSameFile(path, *held))
        return {};
    if (host::isFileLocked(path))
        return fail(ErrorKind::OpenElsewhere, path, host::heldElsewhereMessage(path));
    return {};
}

void returnToCurrentWorkspace(Store& store)
{
    const auto& current = store.currentWorkspacePath();
    if (current && openWorkspaceDatabase(store, *current))
        return;
    // Nothing to return to (or it cannot be opened any more): hold no file at all.
    static_cast<void>(store.database().close());
}

Result<WorkspaceTree> createWorkspace(Store& store, const std::string& path,
                                      const std::string& name)
{
    if (auto free = refuseHeldElsewhere(store, path); !free)
        return fail(std::move(free.error()));
    // Naming is part of the switch: if it fails, the previous workspace is opened again.
    return switchWorkspace(store, path, [&]() -> Result<WorkspaceTree> {
        if (auto seeded = initWorkspace(store, path); !seeded)
            return seeded;
        return renameWorkspace(store, name);
    });
}

Result<WorkspaceTree> openWorkspace(Store& store, const std::string& path)
{
    if (auto free = refuseHeldElsewhere(store, path); !free)
        return fail(std::move(free.error()));
    return switchWorkspace(store, path, [&]() -> Result<WorkspaceTree> {
        if (auto opened = openWorkspaceDatabase(store, path); !opened)
            return fail(std::move(opened.error()));
        return loadWorkspaceTree(store);
    });
}

Result<WorkspaceTree> openWorkspaceReadOnly(Store& store, const std::string& path)
{
    return switchWorkspace(store, path, [&]() -> Result<WorkspaceTree> {
        if (auto opened = openWorkspaceForReading(store, path); !opened)
            return fail(std::move(opened.error()));
        return loadWorkspaceTree(store);
    });
}

VoidResult copyWorkspaceTo(Store& store, FileUtilities& files, const std::string& path)
{
    // Taken from the open database before anything switches; a failed export or write returns with
    // the current workspace still open.
    auto bytes = exportWorkspaceBytes(store);
    if (!bytes)
        return fail(std::move(bytes.error()));
    if (auto written = files.writeFileBytes(path, *bytes); !written)
        return written;
    // The copy becomes the current workspace, so later changes go to it and not to the file it was
    // made from.
    return switchWorkspace(store, path, [&] { return openWorkspaceDatabase(store, path); });
}

Result<Bytes> exportWorkspaceBytes(Store& store)
{
    return store.database().exportBytes();
}

} // namespace fenn::store
