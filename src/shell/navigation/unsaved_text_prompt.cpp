/*
 * Shows a modal warning with four buttons and turns the clicked one into an UnsavedChoice. The
 * call returns only after the box has closed, so the caller can act on the answer at once.
 */
#include "unsaved_text_prompt.h"

#include <QMessageBox>
#include <QPushButton>

namespace fenn::shell {

UnsavedChoice MessageBoxUnsavedTextPrompt::ask(const QString& error, const QString& discardLabel)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Fenn Orra"),
                    QStringLiteral("Your latest text is not saved in the workspace file."),
                    QMessageBox::NoButton, m_parent);
    // An empty error means that no reason is known, so the box gives general advice instead of a
    // sentence with a gap in it.
    box.setInformativeText(error.isEmpty()
                               ? QStringLiteral("Try again, or keep a copy of the text elsewhere.")
                               : QStringLiteral("The file could not be written: %1.").arg(error));
    auto* again = box.addButton(QStringLiteral("Try Again"), QMessageBox::AcceptRole);
    auto* copy = box.addButton(QStringLiteral("Save a Copy…"), QMessageBox::ActionRole);
    auto* discard = box.addButton(discardLabel, QMessageBox::DestructiveRole);
    auto* cancel = box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(again);
    box.setEscapeButton(cancel);
    box.exec();
    const auto* clicked = box.clickedButton();
    if (clicked == again)
        return UnsavedChoice::TryAgain;
    if (clicked == copy)
        return UnsavedChoice::SaveCopy;
    if (clicked == discard)
        return UnsavedChoice::Discard;
    // Whatever is not one of the three buttons above counts as Cancel, the choice that keeps the
    // text.
    return UnsavedChoice::Cancel;
}

} // namespace fenn::shell
