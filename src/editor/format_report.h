#pragma once

class QTextCursor;

namespace fenn::editor {

// The active character-format bits of a selection, as the formatting report shows them:
// - a caret touching a text or tab run takes that run's bits (the run before it first);
// - a caret in an empty block takes the block's remembered typing format;
// - a caret between other leaves of a non-empty block (line breaks) has 0;
// - a range has the bits shared by every non-empty run it covers; runs it only touches at an
//   edge do not count, and a range covering no run has 0.
int activeFormat(const QTextCursor& cursor);

} // namespace fenn::editor
