#pragma once

#include <chrono>
#include <functional>

class QTextCursor;
class QTextDocument;

namespace fenn::editor {

// Decides which changes of a document share one undo step. A change that inserts one character
// at the caret, or deletes one character before or after it, joins the current step when the
// change before it was of the same kind and came less than 300 ms earlier; every other change
// starts a step of its own. Selection changes never reach it.
class UndoGrouping
{
public:
    enum class ChangeKind { InsertChar, DeleteChar, Other };
    using Clock = std::function<std::chrono::milliseconds()>;

    static constexpr std::chrono::milliseconds kJoinWindow{300};

    explicit UndoGrouping(QTextDocument& document);

    // Replaces the time source (tests drive it by hand).
    void setClock(Clock clock);

    // Runs `change` as one change of the document, grouped by the rule above; `caret` is the
    // selection it starts from, which undoing the step puts back. When `change` throws,
    // everything it did is taken back, nothing is left to redo, and the error is logged.
    // Returns whether the document changed.
    bool run(ChangeKind kind, QTextCursor caret, const std::function<void()>& change);

    // Forgets the previous change, so that the next one starts a step (after a load, an undo or
    // a redo).
    void reset();

private:
    QTextDocument& m_document;
    Clock m_clock;
    ChangeKind m_lastKind = ChangeKind::Other;
    std::chrono::milliseconds m_lastTime{0};
    int m_lastSteps = 0;
    int m_depth = 0;
};

} // namespace fenn::editor
