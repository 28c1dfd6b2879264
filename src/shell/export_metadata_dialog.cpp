/*
 * Edits the export metadata of one scope in a modal panel and hands changed records to a save
 * callback after a short pause. openFor takes the scope's own record from m_load and keeps the
 * inherited one beside it; showRecord draws own values as text and inherited ones as placeholders.
 * An edit or a reset goes through edited, which changes m_record, queues a copy with the scope's
 * key and restarts the timer. The timer or flushPendingSave then passes that copy to m_save. The
 * word target takes another path: it leaves as a signal and is not part of the record.
 */
#include "export_metadata_dialog.h"

#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

namespace fenn::shell {

namespace {

constexpr int kWidth = 480;
// Counted from the last edit, since each one restarts the timer: edits at 0, 200 and 400 ms give a
// single save at 900 ms.
constexpr int kSaveDelayMs = 500;
constexpr int kMaxTarget = 10'000'000;
// The order must match publishing::kExportMetadataFields: both are read with the same index, so
// moving an entry in one alone would put a label over another field's value.
const std::array<const char*, 6> kLabels{"Author",      "Publisher", "Language",
                                         "Description", "Subject",   "Rights"};

// A label that focuses its input when clicked.
class FieldLabel : public QLabel
{
public:
    FieldLabel(const QString& text, QWidget* input) : QLabel(text), m_input(input)
    {
        setObjectName("settingLabel");
    }

protected:
    void mousePressEvent(QMouseEvent*) override { m_input->setFocus(); }

private:
    // Not owned; the input belongs to the widget tree and must live as long as the label can be
    // clicked.
    QWidget* m_input;
};

} // namespace

ExportMetadataDialog::ExportMetadataDialog(QWidget* window, Load load, Save save)
    : ModalOverlay(window), m_load(std::move(load)), m_save(std::move(save)), m_title(new QLabel),
      m_loading(new QLabel("Loading...")), m_body(new QWidget), m_scroll(new QScrollArea),
      m_targetBlock(new QWidget), m_target(new QLineEdit)
{
    panel()->setFixedWidth(kWidth);
    auto* layout = new QVBoxLayout(panel());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QPushButton* close = addHeader(layout, m_title);

    auto* content = new QWidget;
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(20, 20, 20, 20);
    m_loading->setObjectName("dialogText");
    contentLayout->addWidget(m_loading);
    auto* fields = new QVBoxLayout(m_body);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(16);
    for (std::size_t i = 0; i < kLabels.size(); ++i) {
        const std::string key(publishing::kExportMetadataFields[i].first);
        auto* input = new QLineEdit;
        input->setProperty("role", "textField");
        input->setObjectName(QString::fromStdString("meta-" + key));
        input->setAccessibleName(kLabels[i]);
        auto* reset = new QPushButton(QStringLiteral("\u21BA Reset"));
        reset->setObjectName("resetButton");
        auto* row = new QHBoxLayout;
        row->addWidget(new FieldLabel(kLabels[i], input));
        row->addStretch();
        row->addWidget(reset);
        auto* block = new QVBoxLayout;
        block->setSpacing(6);
        block->addLayout(row);
        block->addWidget(input);
        fields->addLayout(block);
        m_fields[i] = input;
        m_resets[i] = reset;
        // textEdited fires for typing but not for setText, so filling the fields in showRecord
        // does not queue a save.
        connect(input, &QLineEdit::textEdited, this,
                [this, i](const QString& text) { edited(i, text.toStdString()); });
        // Reset stores no value at all, which brings the inherited placeholder back.
        connect(reset, &QPushButton::clicked, this, [this, i] { edited(i, std::nullopt); });
    }
    // A book's word target, below its export fields.
    auto* target = new QHBoxLayout(m_targetBlock);
    target->setContentsMargins(0, 8, 0, 0);
    m_target->setProperty("role", "textField");
    m_target->setObjectName("meta-word-target");
    m_target->setAccessibleName("Word Target");
    m_target->setPlaceholderText("None");
    m_target->setValidator(new QIntValidator(0, kMaxTarget, m_target));
    m_target->setAlignment(Qt::AlignRight);
    m_target->setFixedWidth(120);
    target->addWidget(new FieldLabel("Word Target", m_target));
    target->addStretch();
    target->addWidget(m_target);
    auto* unit = new QLabel("words");
    unit->setObjectName("settingLabel");
    target->addWidget(unit);
    fields->addWidget(m_targetBlock);
    // An emptied field emits 0, as toLongLong gives 0 for text without a number; openFor shows 0
    // as an empty field in turn.
    connect(m_target, &QLineEdit::textEdited, this,
            [this](const QString& text) { emit wordTargetEdited(text.toLongLong()); });
    contentLayout->addWidget(m_body);
    m_scroll->setObjectName("settingsScroll");
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidget(content);
    layout->addWidget(m_scroll);

    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(kSaveDelayMs);
    // Saves the queued key and record rather than the current ones, because openFor may have moved
    // the dialog to another scope before the timer fires.
    connect(&m_saveTimer, &QTimer::timeout, this,
            [this] { m_save(m_pendingKey, m_pendingRecord); });
    connect(close, &QPushButton::clicked, this, &ExportMetadataDialog::dismissed);
    connect(this, &ModalOverlay::escapePressed, this, &ExportMetadataDialog::dismissed);
    connect(this, &ModalOverlay::backdropClicked, this, &ExportMetadataDialog::dismissed);
}

void ExportMetadataDialog::openFor(const QString& scopeLabel, const std::string& scopeKey,
                                   const publishing::ExportMetadata& inherited,
                                   std::optional<std::int64_t> wordTarget)
{
    m_targetBlock->setVisible(wordTarget.has_value());
    // No value hides the whole row, 0 leaves the field empty with its "None" placeholder, and
    // 50000 is shown as "50000".
    m_target->setText(wordTarget.value_or(0) > 0 ? QString::number(*wordTarget) : QString());
    m_title->setText(scopeLabel);
    setAccessibleName(scopeLabel);
    setAccessibleDescription("Export metadata for " + scopeLabel);
    m_inherited = inherited;
    m_scopeKey = scopeKey;
    m_loading->show();
    m_body->hide();
    open();
    // An empty key starts from an empty record without calling m_load.
    m_record = scopeKey.empty() ? publishing::ExportMetadata{} : m_load(scopeKey);
    m_loading->hide();
    m_body->show();
    showRecord();
    // As tall as the fields, scrolling only where the window is shorter.
    const int room = std::max(0, height() - 32 - m_title->parentWidget()->sizeHint().height());
    m_scroll->setFixedHeight(std::min(m_scroll->widget()->sizeHint().height(), room));
    m_fields[0]->setFocus();
}

void ExportMetadataDialog::edited(std::size_t index, const std::optional<std::string>& value)
{
    m_record.*publishing::kExportMetadataFields[index].second = value;
    // A save waiting for another scope is written first, under that scope's key.
    if (m_saveTimer.isActive() && m_pendingKey != m_scopeKey)
        flushPendingSave();
    // Only one record can wait at a time. It is a copy, so loading another scope into m_record
    // leaves it as it was edited.
    m_pendingKey = m_scopeKey;
    m_pendingRecord = m_record;
    m_saveTimer.start();
    showRecord();
}

void ExportMetadataDialog::flushPendingSave()
{
    if (!m_saveTimer.isActive())
        return;
    // Stopped before saving, so that the same record is not written again when the interval ends.
    m_saveTimer.stop();
    m_save(m_pendingKey, m_pendingRecord);
}

void ExportMetadataDialog::showRecord()
{
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        const auto field = publishing::kExportMetadataFields[i].second;
        const std::string own = (m_record.*field).value_or(std::string());
        const std::string inherited = (m_inherited.*field).value_or(std::string());
        // setText moves the cursor to the end, so a field that already holds the value is left
        // alone; otherwise typing in the middle of a word would throw the cursor out of place.
        if (m_fields[i]->text().toStdString() != own)
            m_fields[i]->setText(QString::fromStdString(own));
        m_fields[i]->setPlaceholderText(
            inherited.empty() ? QString() : QString::fromStdString(inherited) + " (workspace)");
        m_resets[i]->setVisible(!own.empty());
    }
}

} // namespace fenn::shell
