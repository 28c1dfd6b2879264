#include "editor/undo_grouping.h"

#include "editor/edit_group.h"
#include "host/logging.h"

#include <QTextDocument>
#include <exception>
#include <optional>

namespace fenn::editor {
namespace {

struct DepthGuard
{
    explicit DepthGuard(int& depth) : m_depth(depth) { ++m_depth; }
    ~DepthGuard() { --m_depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
    int& m_depth;
};

} // namespace

UndoGrouping::UndoGrouping(QTextDocument& document)
    : m_document(document), m_clock([] {
          return std::chrono::duration_cast<std::chrono::milliseconds>(
              std::chrono::steady_clock::now().time_since_epoch());
      })
{
}

void UndoGrouping::setClock(Clock clock)
{
    m_clock = std::move(clock);
}

bool UndoGrouping::run(ChangeKind kind, QTextCursor caret, const std::function<void()>& change)
{
    if (m_depth > 0) {
        // Part of a change already running (a paste inside a key's handling).
        change();
        return true;
    }
    const std::chrono::milliseconds now = m_clock();
    // Joining needs the current step to be the previous change's own: a change made around this
    // class (a cut from the standard menu) ends the run of typing.
    const bool join = kind != ChangeKind::Other && kind == m_lastKind &&
                      now - m_lastTime < kJoinWindow &&
                      m_document.availableUndoSteps() == m_lastSteps && m_lastSteps > 0;
    const int revision = m_document.revision();
    const int undoSteps = m_document.availableUndoSteps();
    std::optional<std::string> error;
    {
        EditGroup group(caret, join ? EditGroup::Mode::Join : EditGroup::Mode::NewStep);
        const DepthGuard depth(m_depth);
        try {
            change();
        } catch (const std::exception& e) {
            error = e.what();
        } catch (...) {
            error = "unknown error while changing the document";
        }
    }
    if (error) {
        // Take back what the failed change did. A joined change (one typed character) shares its
        // step with the characters before it; those are kept rather than taken back with it.
        if (!join && m_document.availableUndoSteps() > undoSteps) {
            m_document.undo();
            m_document.clearUndoRedoStacks(QTextDocument::RedoStack);
        }
        host::moduleLogger("editor")->error(*error);
        reset();
        return false;
    }
    if (m_document.revision() == revision)
        return false;
    m_lastKind = kind;
    m_lastTime = now;
    m_lastSteps = m_document.availableUndoSteps();
    return true;
}

void UndoGrouping::reset()
{
    m_lastKind = ChangeKind::Other;
}

} // namespace fenn::editor
