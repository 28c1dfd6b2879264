#pragma once

#include "host/result.h"

#include <map>
#include <optional>
#include <string>

namespace fenn::shell {

// What the window needs of the chapter editor. The editor writes a document only into the
// workspace it was loaded from; the window tells it when the chapter or the workspace changes.
class EditorPort
{
public:
    virtual ~EditorPort() = default;

    // Writes the open chapter now (nothing to do when none is loaded).
    [[nodiscard]] virtual VoidResult saveCurrentState() = 0;
    // Within one workspace: saves the chapter it had open and opens `key`.
    virtual void showChapter(const std::string& key) = 0;
    // After another workspace was opened: drops the document without saving it anywhere,
    // cancels a pending automatic save, and opens `key` from the new workspace, also when the
    // key text is the one shown before.
    virtual void switchWorkspace(const std::string& key) = 0;
    // Writes every text not in the store yet, whatever the auto-save setting (before the window
    // closes or another workspace opens); fails with the first error when some stays unsaved.
    [[nodiscard]] virtual VoidResult saveAllNow() = 0;
    // Whether some text of the open workspace is not in the store yet.
    virtual bool hasUnsavedText() const = 0;
    // Those texts by chapter key, as they would be stored.
    virtual std::map<std::string, std::string> unsavedChapters() const = 0;
    // Loads the open chapter again without saving first (after a snapshot was restored).
    virtual void reload() = 0;
};

} // namespace fenn::shell
