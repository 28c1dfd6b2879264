#pragma once

#include <QString>

class QWidget;

namespace fenn::shell {

// What the writer chose for text that could not be saved.
enum class UnsavedChoice { TryAgain, SaveCopy, Discard, Cancel };

// Asks the writer what to do with text that could not be written to the workspace file, before
// an action (closing the window, opening another workspace) would let it go. The window's own
// is a message box; tests answer from a script.
class UnsavedTextPrompt
{
public:
    virtual ~UnsavedTextPrompt() = default;
    // `error` says why the last save failed; `discardLabel` names the button that goes on without
    // the text ("Close Anyway").
    virtual UnsavedChoice ask(const QString& error, const QString& discardLabel) = 0;
};

// The prompt as a message box over `parent`: "Try Again", "Save a Copy…", the discard button and
// "Cancel" (also Escape).
class MessageBoxUnsavedTextPrompt : public UnsavedTextPrompt
{
public:
    explicit MessageBoxUnsavedTextPrompt(QWidget* parent) : m_parent(parent) {}
    UnsavedChoice ask(const QString& error, const QString& discardLabel) override;

private:
    QWidget* m_parent;
};

} // namespace fenn::shell
