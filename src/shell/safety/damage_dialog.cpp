/*
 * Shows a modal message about a damaged workspace file and turns the writer's choice into a
 * signal. The constructor builds the fixed layout once; each showFor rewrites the message and
 * shows or hides the backup button before opening. Both action buttons hide the dialog and then
 * emit, so the recovery or restore itself is left to whoever is connected.
 */
#include "damage_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace fenn::shell {

// The labels and buttons are made without a parent; adding them to the layouts of panel() gives
// them one, so Qt deletes them with the dialog.
DamageDialog::DamageDialog(QWidget* window)
    : ModalOverlay(window), m_message(new QLabel), m_recover(new QPushButton),
      m_backup(new QPushButton)
{
    panel()->setFixedWidth(460);
    auto* layout = new QVBoxLayout(panel());
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(8);
    auto* title = new QLabel(tr("This workspace is damaged"));
    title->setObjectName("dialogTitle");
    m_message->setObjectName("dialogText");
    m_message->setWordWrap(true);
    // The message holds a file name, so a name with markup in it, such as "<b>a</b>", is shown as
    // typed.
    m_message->setTextFormat(Qt::PlainText);
    layout->addWidget(title);
    layout->addWidget(m_message);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 12, 0, 0);
    row->setSpacing(8);
    auto* close = new QPushButton(tr("Close"));
    close->setObjectName("outlineButton");
    m_backup->setText(tr("Open Newest Backup\u2026"));
    m_backup->setObjectName("outlineButton");
    m_recover->setText(tr("Recover What Can Be Read\u2026"));
    m_recover->setObjectName("primaryButton");
    row->addWidget(close);
    row->addStretch();
    row->addWidget(m_backup);
    row->addWidget(m_recover);
    layout->addLayout(row);

    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    connect(this, &ModalOverlay::escapePressed, this, &QWidget::hide);
    // Hidden before the signal goes out, so whatever a receiver opens in answer does not find this
    // dialog still up.
    connect(m_recover, &QPushButton::clicked, this, [this] {
        hide();
        emit recoverRequested();
    });
    connect(m_backup, &QPushButton::clicked, this, [this] {
        hide();
        emit newestBackupRequested();
    });
}

void DamageDialog::showFor(const QString& fileName, bool hasBackup)
{
    const QString ways = hasBackup ? tr("You can open its newest backup, or copy everything "
                                        "that can still be read into a new workspace file.")
                                   : tr("It has no backup yet. You can copy everything that can "
                                        "still be read into a new workspace file.");
    // arg() applies to the first text alone, before `ways` is joined on, so only that text needs a
    // place for the file name.
    m_message->setText(
        tr("Parts of '%1' cannot be read: the file was damaged on the disk or on its way here. "
           "To keep what it still holds as it is, nothing more is written into it; text you type "
           "now is kept but not saved there.")
            .arg(fileName) +
        QStringLiteral("\n\n") + ways);
    m_backup->setVisible(hasBackup);
    open();
}

QString DamageDialog::messageText() const
{
    return m_message->text();
}

} // namespace fenn::shell
