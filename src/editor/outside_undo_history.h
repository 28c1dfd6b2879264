#pragma once

#include <functional>

class QTextDocument;

namespace fenn::editor {

// Runs `change` on `document` without recording it in the undo history: the steps that can be
// undone stay exactly as they were, so a later Undo takes back the writer's own last edit only.
// Meant for changes of the look that are no edit of the chapter (new metrics from the settings).
// Steps that had been undone and could still be redone are given up.
void changeOutsideUndoHistory(QTextDocument& document, const std::function<void()>& change);

} // namespace fenn::editor
