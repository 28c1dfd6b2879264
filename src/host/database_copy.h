#pragma once

#include "result.h"

#include <string>

namespace fenn::host {

// Copies the database at `sourcePath` into the empty file at `targetPath` with SQLite's online
// backup API: page by page from a read-only connection of its own, so that a writer that has the
// file open goes on meanwhile and is held back for one step of the copy at most (its busy wait
// covers that). A write by another connection between two steps starts the copy again; after a
// few such restarts the rest is copied in one step. The copy is a consistent image of the file as
// it stood at some moment, written without a journal or syncs of its own: the caller syncs it and
// puts it in place. Fails with SQLite's message (a full disk: "database or disk is full").
[[nodiscard]] VoidResult copyDatabase(const std::string& sourcePath, const std::string& targetPath);

} // namespace fenn::host
