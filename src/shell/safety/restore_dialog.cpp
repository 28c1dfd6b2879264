/*
 * Lists backups in a modal dialog and emits the path of the one picked. showBackups fills the rows
 * and opens at once with the word counts still pending; setWords then fills in each count by path
 * as it arrives. m_rows and the list widget run in parallel, so row n of one always describes row
 * n of the other, and every row's text comes from backupRowText.
 */
#include "restore_dialog.h"

#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace fenn::shell {

QString backupTimeText(const workspace::BackupFile& file)
{
    const QLocale locale;
    return locale.toString(file.madeAt.date(), QLocale::LongFormat) + QStringLiteral(", ") +
           locale.toString(file.madeAt.time(), QLocale::ShortFormat);
}

// A count of 0 or more is shown as a number, -1 as unreadable, and any other negative value, such
// as the -2 a row starts with, as still counting. Sizes use steps of 1000, so 1,200,000 bytes read
// as 1.2 MB.
QString backupRowText(const workspace::BackupFile& file, std::int64_t words, bool withName)
{
    const QLocale locale;
    const QString wordText = words >= 0
                                 ? QObject::tr("%1 words").arg(locale.toString(qlonglong(words)))
                             : words == -1 ? QObject::tr("cannot be read")
                                           : QObject::tr("counting words\u2026");
    QString text = backupTimeText(file) + QStringLiteral(" \u00B7 ") +
                   locale.formattedDataSize(file.size, 1, QLocale::DataSizeSIFormat) +
                   QStringLiteral(" \u00B7 ") + wordText;
    if (withName)
        text = QString::fromStdString(file.workspaceName) + QStringLiteral(" \u00B7 ") + text;
    return text;
}

RestoreDialog::RestoreDialog(QWidget* window)
    : ModalOverlay(window), m_empty(new QLabel(tr("There are no backups yet."))),
      m_list(new QListWidget), m_restore(nullptr)
{
    panel()->setFixedWidth(560);
    auto* layout = new QVBoxLayout(panel());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* close = addHeader(layout, new QLabel(tr("Restore from Backup")));
    auto* body = new QVBoxLayout;
    body->setContentsMargins(20, 16, 20, 20);
    body->setSpacing(12);
    auto* note = new QLabel(tr("The backup you choose is saved as a new workspace file, under a "
                               "name you pick, and opened. The workspace open now is not "
                               "changed."));
    note->setObjectName("dialogText");
    note->setWordWrap(true);
    body->addWidget(note);
    m_empty->setObjectName("dialogText");
    body->addWidget(m_empty);
    m_list->setObjectName("backupList");
    m_list->setMinimumHeight(240);
    body->addWidget(m_list);
    const auto [cancel, restore] = addButtonRow(body, tr("Restore\u2026"), 4);
    // Set before the connections below, which need the real button.
    m_restore = restore;
    layout->addLayout(body);

    const auto dismiss = [this] { hide(); };
    connect(close, &QPushButton::clicked, this, dismiss);
    connect(cancel, &QPushButton::clicked, this, dismiss);
    connect(this, &ModalOverlay::escapePressed, this, dismiss);
    connect(this, &ModalOverlay::backdropClicked, this, dismiss);
    // Shared by the button and by activating a row (double click or Enter, depending on the
    // platform). The range check covers a list without a current row, where currentRow() is -1.
    const auto chosen = [this] {
        const int row = m_list->currentRow();
        if (row < 0 || row >= int(m_rows.size()))
            return;
        hide();
        emit restoreRequested(m_rows[std::size_t(row)].file.path);
    };
    connect(m_restore, &QPushButton::clicked, this, chosen);
    connect(m_list, &QListWidget::itemActivated, this, chosen);
    connect(m_list, &QListWidget::currentRowChanged, this,
            [this](int row) { m_restore->setEnabled(row >= 0); });
}

// Takes the backups in the order given and does not sort them; the first becomes the current row,
// so Restore acts on it unless another is picked.
void RestoreDialog::showBackups(std::vector<workspace::BackupFile> backups, bool withNames)
{
    m_withNames = withNames;
    m_rows.clear();
    m_list->clear();
    // All rows are stored before the first item is added, because showRow reads the text's parts
    // from m_rows.
    for (workspace::BackupFile& file : backups)
        m_rows.push_back({std::move(file), -2});
    for (std::size_t row = 0; row < m_rows.size(); ++row) {
        m_list->addItem(QString());
        showRow(int(row));
    }
    m_empty->setVisible(m_rows.empty());
    m_list->setVisible(!m_rows.empty());
    m_list->setCurrentRow(m_rows.empty() ? -1 : 0);
    // Set directly as well, since currentRowChanged comes only on a change: an empty list already
    // at row -1 sends nothing, and the button would keep its earlier state.
    m_restore->setEnabled(!m_rows.empty());
    open();
    m_list->setFocus();
}

// A path not in the list changes nothing, so a count arriving for an earlier listing has no
// effect. The loop goes on after a match, so a path listed twice is updated in both rows.
void RestoreDialog::setWords(const std::string& path, std::int64_t words)
{
    for (std::size_t row = 0; row < m_rows.size(); ++row) {
        if (m_rows[row].file.path != path)
            continue;
        m_rows[row].words = words;
        showRow(int(row));
    }
}

// `row` must be a valid index in both m_rows and the list; nothing is checked here.
void RestoreDialog::showRow(int row)
{
    const Row& shown = m_rows[std::size_t(row)];
    m_list->item(row)->setText(backupRowText(shown.file, shown.words, m_withNames));
}

// Read from the widget rather than from m_rows, so this is the text actually on show.
QStringList RestoreDialog::rowTexts() const
{
    QStringList texts;
    for (int row = 0; row < m_list->count(); ++row)
        texts << m_list->item(row)->text();
    return texts;
}

} // namespace fenn::shell
