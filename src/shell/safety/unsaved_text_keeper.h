#pragma once

#include "editor/chapter_storage.h"

#include <functional>
#include <set>
#include <string>

namespace fenn::shell {

// Keeps on disk, outside the workspace, the text of every chapter whose save fails, each time it
// fails (workspace/kept_texts.h), and lets it go once that chapter is saved: a crash or a power
// cut while saves keep failing loses nothing. A text kept in an earlier run stays until the
// writer restores or discards it. Its own failures are logged and never stand in the writer's way.
class UnsavedTextKeeper
{
public:
    // The name the window gives the chapter at an address.
    using NameOf = std::function<std::string(const editor::ChapterAddress&)>;

    explicit UnsavedTextKeeper(NameOf nameOf) : m_nameOf(std::move(nameOf)) {}

    // The workspace now open, by its id; nothing is kept for one without an id.
    void follow(const std::string& workspaceId);
    const std::string& workspaceId() const { return m_workspaceId; }

    void saveFailed(const editor::ChapterAddress& address, const std::string& storedText);
    void saved(const editor::ChapterAddress& address);

private:
    NameOf m_nameOf;
    std::string m_workspaceId;
    std::set<std::string> m_kept; // the chapter keys kept in this run
};

} // namespace fenn::shell
