/*
 * Lays out the backup controls and turns clicks and typed folders into signals; nothing here makes
 * a backup or writes a setting to disk. The pane keeps its own copy of the settings as the base
 * for the next edit. A user's change goes through edit(), which works on a copy, redraws from it
 * and emits settingsEdited only if something differs. The owner feeds values in through
 * setSettings and setNewestBackup, which emit nothing.
 */
#include "backups_pane.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace fenn::shell {

namespace {

QLabel* label(const QString& text, const char* role)
{
    auto* shown = new QLabel(text);
    shown->setObjectName(role);
    shown->setWordWrap(true);
    return shown;
}

QPushButton* button(const QString& text, const char* role)
{
    auto* made = new QPushButton(text);
    made->setObjectName(role);
    made->setFixedHeight(32);
    made->setCursor(Qt::PointingHandCursor);
    return made;
}

} // namespace

// The controls are made without a parent; adding them to the layouts below hands them to this
// widget, which then deletes them.
BackupsPane::BackupsPane()
    : m_enabled(button({}, "choiceButton")), m_folder(new QLineEdit),
      m_backUpNow(button(tr("Back Up Now"), "primaryButton")), m_newest(label({}, "dialogText"))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(20);
    layout->addWidget(label(tr("A checked copy of the workspace is kept outside it when you close "
                               "it or open another, and every 30 minutes while it changes. The "
                               "newest 10 are kept, and the newest of each of the last 30 days. "
                               "These settings belong to this computer, not to the workspace."),
                            "dialogText"));

    auto* enabledRow = new QHBoxLayout;
    enabledRow->addWidget(label(tr("Automatic Backups"), "settingLabel"));
    enabledRow->addStretch();
    m_enabled->setAccessibleName(tr("Automatic Backups"));
    m_enabled->setMinimumWidth(64);
    enabledRow->addWidget(m_enabled);
    layout->addLayout(enabledRow);

    layout->addWidget(label(tr("Backup Folder"), "settingLabel"));
    auto* folderRow = new QHBoxLayout;
    folderRow->setSpacing(8);
    m_folder->setProperty("role", "textField");
    m_folder->setAccessibleName(tr("Backup Folder"));
    // The default folder is only a placeholder: the field itself stays empty, and so does the
    // stored folder.
    m_folder->setPlaceholderText(QDir::toNativeSeparators(workspace::defaultBackupFolder()));
    folderRow->addWidget(m_folder, 1);
    auto* choose = button(tr("Choose\u2026"), "outlineButton");
    folderRow->addWidget(choose);
    layout->addLayout(folderRow);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    auto* show = button(tr("Show Backups"), "outlineButton");
    actions->addWidget(show);
    actions->addStretch();
    actions->addWidget(m_backUpNow);
    layout->addLayout(actions);
    layout->addWidget(m_newest);
    layout->addStretch();

    connect(m_enabled, &QPushButton::clicked, this,
            [this] { edit([](auto& settings) { settings.enabled = !settings.enabled; }); });
    // The folder is taken once it is typed out, and only as an absolute path; an empty field is
    // the default folder.
    connect(m_folder, &QLineEdit::editingFinished, this, [this] {
        const QString typed = m_folder->text().trimmed();
        // A relative path such as "backups" is dropped: the field goes back to the stored folder
        // and no signal is sent.
        if (!typed.isEmpty() && !QDir::isAbsolutePath(typed)) {
            m_folder->setText(m_settings.folder);
            return;
        }
        // cleanPath turns "/a//b/" into "/a/b" and leaves an empty text empty.
        edit([&](auto& settings) { settings.folder = QDir::cleanPath(typed); });
    });
    connect(choose, &QPushButton::clicked, this, &BackupsPane::chooseFolderRequested);
    connect(show, &QPushButton::clicked, this, &BackupsPane::showBackupsRequested);
    connect(m_backUpNow, &QPushButton::clicked, this, &BackupsPane::backUpNowRequested);
}

void BackupsPane::setSettings(const workspace::BackupSettings& settings)
{
    m_settings = settings;
    m_enabled->setText(settings.enabled ? tr("On") : tr("Off"));
    m_enabled->setProperty("selected", settings.enabled);
    // Style sheet rules that test a property are not applied again when it changes; unpolish and
    // polish refresh the button's look.
    m_enabled->style()->unpolish(m_enabled);
    m_enabled->style()->polish(m_enabled);
    // Setting an equal text would still move the cursor, so the field is left alone then.
    if (m_folder->text() != settings.folder)
        m_folder->setText(settings.folder);
}

void BackupsPane::setNewestBackup(const QString& text)
{
    m_newest->setText(text);
}

void BackupsPane::edit(const std::function<void(workspace::BackupSettings&)>& change)
{
    workspace::BackupSettings next = m_settings;
    change(next);
    // Leaving the field finishes editing even when nothing was typed; equal settings stop here.
    if (next == m_settings)
        return;
    // m_settings is updated before the signal, so a slot that edits again starts from the new
    // values.
    setSettings(next);
    emit settingsEdited(next);
}

} // namespace fenn::shell
