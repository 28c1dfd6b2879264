/*
 * Builds one reusable question overlay and reports the answer by signal. showFor fills in the
 * texts and opens it; either button, or Escape, hides it again and then emits the matching signal.
 */
#include "delete_confirmation.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace fenn::shell {

DeleteConfirmation::DeleteConfirmation(QWidget* window)
    : ModalOverlay(window), m_title(new QLabel), m_message(new QLabel)
{
    panel()->setFixedWidth(420);
    auto* layout = new QVBoxLayout(panel());
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(8);
    m_title->setObjectName("dialogTitle");
    m_message->setObjectName("dialogText");
    m_message->setWordWrap(true);
    layout->addWidget(m_title);
    layout->addWidget(m_message);

    const auto [cancel, remove] = addButtonRow(layout, "Delete", 12);
    m_cancel = cancel;
    m_confirm = remove;
    // What goes, goes from the tree: the button says so in the danger colour, and a Return
    // pressed without looking cancels.
    m_confirm->setObjectName("destructiveButton");
    m_confirm->setAutoDefault(false);
    m_cancel->setDefault(true);

    // Cancel and Escape share this path. Hiding comes before the signal, so a connected slot that
    // calls showFor at once is not undone by a late hide.
    const auto cancelNow = [this] {
        hide();
        emit cancelled();
    };
    connect(m_cancel, &QPushButton::clicked, this, cancelNow);
    connect(this, &ModalOverlay::escapePressed, this, cancelNow);
    connect(m_confirm, &QPushButton::clicked, this, [this] {
        hide();
        emit confirmed();
    });
}

void DeleteConfirmation::showFor(const QString& title, const QString& message,
                                 const QString& confirmText)
{
    m_title->setText(title);
    m_message->setText(message);
    m_confirm->setText(confirmText);
    open();
    // The same object serves request after request, so focus may still sit on the confirming
    // button from last time; each showing moves it back to Cancel.
    m_cancel->setFocus();
}

QString DeleteConfirmation::titleText() const { return m_title->text(); }
QString DeleteConfirmation::messageText() const { return m_message->text(); }

} // namespace fenn::shell
