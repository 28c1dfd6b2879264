/*
 * Reads the workspace's id from its metadata and, when asked to ensure one, makes a random id and
 * stores it before handing it out.
 */
#include "workspace_identity.h"

#include "metadata.h"

#include <QUuid>

namespace fenn::store {

Result<std::optional<std::string>> workspaceId(Store& store)
{
    return getMetadata(store, kWorkspaceIdKey);
}

Result<std::string> ensureWorkspaceId(Store& store)
{
    auto id = workspaceId(store);
    if (!id)
        return fail(std::move(id.error()));
    // An empty stored value counts as no id.
    if (*id && !(*id)->empty())
        return **id;
    const std::string made = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    if (auto stored = setMetadata(store, kWorkspaceIdKey, made); !stored)
        return fail(std::move(stored.error()));
    return made;
}

} // namespace fenn::store
