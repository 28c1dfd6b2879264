#pragma once

#include "store_access.h"
#include "trash.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fenn::store {

// The notes pages of the workspace: one for every series, book and chapter of the tree and for
// every bible entry (bible.h), each a chapter document written in the same editor as chapters
// and kept as its stored text ("null" for a page never written). A page lives with its owner's
// row, in the Trash with it and back.

// Whose notes: an item of the tree by its address, or the bible entry `entryId` (kind Entry).
struct NoteOwner
{
    ItemAddress item;
    std::int64_t entryId = 0;
    bool operator==(const NoteOwner&) const = default;
};

// The key the editor opens a notes page under, beside the chapters' "series/book/chapter":
// "notes/series/<series>", "notes/book/<series>/<book>",
// "notes/chapter/<series>/<book>/<chapter>", "notes/entry/<id>". Read back by parseNoteKey; any
// other text is no note's key.
[[nodiscard]] std::string noteKey(const NoteOwner& owner);
[[nodiscard]] std::optional<NoteOwner> parseNoteKey(std::string_view key);

// The stored text of the owner's notes; "null" when none were written. Fails with NotFound when
// the owner is not in the tree (or the entry not in a bible), and with the decoder's message when
// the text is not UTF-8: such a page is shown read-only and never written over.
[[nodiscard]] Result<std::string> loadNotes(Store& store, const NoteOwner& owner);

// Writes the owner's notes as the document library writes a document, unconditionally, wherever
// the owner is: text typed just before it went to the Trash stays with it there. An owner that no
// longer exists at all (deleted for good) is not an error: nothing changes.
[[nodiscard]] VoidResult saveNotes(Store& store, const NoteOwner& owner,
                                   const std::string& storedText);

} // namespace fenn::store
