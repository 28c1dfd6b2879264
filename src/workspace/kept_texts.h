#pragma once

#include "host/result.h"

#include <QDateTime>
#include <QString>
#include <string>
#include <vector>

namespace fenn::workspace {

// The text of a chapter that could not be saved, kept on disk outside the workspace until it is:
// if the program ends meanwhile (a crash, a power cut), the next open of the workspace finds it.
struct KeptText
{
    std::string chapterKey;  // "series/book/chapter"
    std::string chapterName; // as the window named it
    std::string storedText;  // as it would have been stored
    QDateTime keptAt;        // UTC
    bool operator==(const KeptText&) const = default;
};

// The folder of the kept texts of the workspace with `workspaceId`:
// userDataFolder()/recovery/<id>. One file a chapter, named by a hash of its key.
QString keptTextFolder(const std::string& workspaceId);

// Writes the kept text of its chapter, replacing the one kept before, atomically: a crash during
// the write leaves the earlier file whole. Fails naming the file.
[[nodiscard]] VoidResult keepText(const std::string& workspaceId, const KeptText& text);

// Removes the kept text of the chapter, if there is one.
void forgetText(const std::string& workspaceId, const std::string& chapterKey);

// Every text kept for the workspace, the oldest first. A file that cannot be read as a kept text
// (damaged, cut short, not ours) is left out, and the log says so; it is left where it is.
std::vector<KeptText> keptTexts(const std::string& workspaceId);

} // namespace fenn::workspace
