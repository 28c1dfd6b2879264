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
    // Deleting cannot be undone: the button says so in the danger colour.
    remove->setObjectName("destructiveButton");

    const auto cancelNow = [this] {
        hide();
        emit cancelled();
    };
    connect(cancel, &QPushButton::clicked, this, cancelNow);
    connect(this, &ModalOverlay::escapePressed, this, cancelNow);
    connect(remove, &QPushButton::clicked, this, [this] {
        hide();
        emit confirmed();
    });
}

void DeleteConfirmation::showFor(ItemType type, const QString& name)
{
    m_title->setText(deleteTitle(type));
    m_message->setText(deleteMessage(type, name));
    open();
}

QString DeleteConfirmation::titleText() const { return m_title->text(); }
QString DeleteConfirmation::messageText() const { return m_message->text(); }

} // namespace fenn::shell
