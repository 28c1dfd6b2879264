#pragma once

#include "modal_overlay.h"

#include <QString>

#include <functional>

class QLineEdit;
class QPushButton;

namespace fenn::shell {

// A one-line text prompt over the window (used for every rename). Opens with the whole initial
// text selected and focused. Confirming passes the trimmed text and is impossible while it is
// blank; Escape, "Cancel" and a click on the backdrop cancel.
class InputDialog : public ModalOverlay
{
    Q_OBJECT
public:
    InputDialog(QWidget* window, const QString& title, const QString& value,
                const QString& placeholder, std::function<void(const QString&)> onConfirm,
                std::function<void()> onCancel);

    QLineEdit* field() const { return m_field; }
    QPushButton* confirmButton() const { return m_confirm; }

private:
    void confirm();
    QLineEdit* m_field;
    QPushButton* m_confirm = nullptr;
    std::function<void(const QString&)> m_onConfirm;
};

} // namespace fenn::shell
