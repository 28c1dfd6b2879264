/*
 * Asks for one line of text and reports the outcome through callbacks. The primary button and
 * Return in the field both lead to confirm(), while "Cancel", Escape and the backdrop share one
 * closure. Nothing here hides the overlay, so that is left to the callbacks.
 */
#include "input_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace fenn::shell {

InputDialog::InputDialog(QWidget* window, const QString& title, const QString& value,
                         const QString& placeholder, std::function<void(const QString&)> onConfirm,
                         std::function<void()> onCancel)
    : ModalOverlay(window), m_field(new QLineEdit(value)), m_onConfirm(std::move(onConfirm))
{
    panel()->setFixedWidth(320);
    auto* layout = new QVBoxLayout(panel());
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(12);
    auto* heading = new QLabel(title);
    heading->setObjectName("dialogTitle");
    layout->addWidget(heading);
    m_field->setObjectName("textField");
    m_field->setPlaceholderText(placeholder);
    layout->addWidget(m_field);

    const auto buttons = addButtonRow(layout, "Confirm", 4);
    QPushButton* cancel = buttons.cancel;
    m_confirm = buttons.primary;

    const auto cancelled = [onCancel = std::move(onCancel)] {
        if (onCancel)
            onCancel();
    };
    connect(cancel, &QPushButton::clicked, this, cancelled);
    connect(this, &ModalOverlay::escapePressed, this, cancelled);
    connect(this, &ModalOverlay::backdropClicked, this, cancelled);
    connect(m_confirm, &QPushButton::clicked, this, &InputDialog::confirm);
    connect(m_field, &QLineEdit::returnPressed, this, &InputDialog::confirm);
    // The same test as in confirm(): "   " trims to nothing and disables the button, " a " enables
    // it.
    const auto updateConfirm = [this] { m_confirm->setEnabled(!m_field->text().trimmed().isEmpty()); };
    connect(m_field, &QLineEdit::textChanged, this, updateConfirm);
    // The field got its text in the initialiser list, before textChanged was connected, so the
    // first state is set by hand.
    updateConfirm();

    open();
    // Must follow open(), which gives the focus to the overlay itself.
    m_field->setFocus();
    m_field->selectAll();
}

void InputDialog::confirm()
{
    const QString trimmed = m_field->text().trimmed();
    // Return arrives here even while the button is disabled, so blank text has to be refused
    // again.
    if (!trimmed.isEmpty() && m_onConfirm)
        m_onConfirm(trimmed);
}

} // namespace fenn::shell
