/*
 * Edits the optional overrides of one scope on top of an inherited record. One index ties a row of
 * the form table to its record member, input and Reset button. openFor loads the scope's record
 * and showRecord puts it on screen; an edit passes through `edited`, which changes the record,
 * schedules a delayed save and redraws. The delayed save works on its own copy of key and record,
 * so switching scope does not disturb it. The word target stays outside this path and is only
 * reported by signal.
 */
#include "export_metadata_dialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace fenn::shell {

namespace {

constexpr int kWidth = 480;
constexpr int kSaveDelayMs = 500;
constexpr int kMaxTarget = 10'000'000;
constexpr int kContactHeight = 96; // four lines of the contact block

// Line becomes a one-line text input, Choice a drop-down and Lines a multi-line text box.
enum class InputKind { Line, Choice, Lines };

struct Choice
{
    const char* label;
    const char* value; // as stored
};

// How each field of the record is edited, in the record's order.
struct FieldForm
{
    const char* label;
    InputKind kind;
    std::array<Choice, 2> choices{};
    const char* defaultLabel = nullptr; // a choice's label when no level sets it
};

// Position matters: entry i describes member i of kExportMetadataFields. The shared size rejects
// surplus entries at compile time, but a swapped pair would edit each other's members.
const std::array<FieldForm, publishing::kExportMetadataFields.size()> kFieldForms{{
    {"Author", InputKind::Line},
    {"Publisher", InputKind::Line},
    {"Language", InputKind::Line},
    {"Description", InputKind::Line},
    {"Subject", InputKind::Line},
    {"Rights", InputKind::Line},
    {"Paper", InputKind::Choice, {{{"A4", "a4"}, {"US Letter", "letter"}}}, "A4"},
    {"Font",
     InputKind::Choice,
     {{{"Times New Roman", "times"}, {"Courier New", "courier"}}},
     "Times New Roman"},
    {"Running Header", InputKind::Choice, {{{"On", "on"}, {"Off", "off"}}}, "Off"},
    {"Contact Block", InputKind::Lines},
    {"Word Count on Title Page", InputKind::Choice, {{{"On", "on"}, {"Off", "off"}}}, "Off"},
    {"Scene Break", InputKind::Choice, {{{"#", "#"}, {"* * *", "* * *"}}}, "As written"},
}};

// The position of a stored value among a choice's options, or -1 (none shown) for any other.
int choiceIndex(const FieldForm& form, const std::optional<std::string>& value)
{
    // Call this only for Choice forms, since the other kinds leave their option values null, which
    // a string must not be compared with. For Paper, "letter" gives 1, while an unset value or an
    // unlisted "a5" gives -1.
    for (std::size_t i = 0; i < form.choices.size(); ++i)
        if (value && *value == form.choices[i].value)
            return int(i);
    return -1;
}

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
    // m_body holds all the fields, so openFor can swap them with the loading label by one show and
    // one hide.
    auto* fields = new QVBoxLayout(m_body);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(16);
    for (std::size_t i = 0; i < kFieldForms.size(); ++i) {
        const FieldForm& form = kFieldForms[i];
        if (i == publishing::kBibliographicFieldCount) {
            auto* section = new QLabel("Submission manuscript (DOCX and PDF)");
            section->setObjectName("dialogText");
            fields->addWidget(section);
        }
        QWidget* input = createInput(i);
        const std::string key(publishing::kExportMetadataFields[i].first);
        input->setObjectName(QString::fromStdString("meta-" + key));
        input->setAccessibleName(form.label);
        auto* reset = new QPushButton(QStringLiteral("\u21BA Reset"));
        reset->setObjectName("resetButton");
        auto* row = new QHBoxLayout;
        row->addWidget(new FieldLabel(form.label, input));
        row->addStretch();
        row->addWidget(reset);
        auto* block = new QVBoxLayout;
        block->setSpacing(6);
        block->addLayout(row);
        block->addWidget(input);
        fields->addLayout(block);
        m_inputs[i] = input;
        m_resets[i] = reset;
        // Reset stores nullopt, which removes the override so that the inherited value shows
        // through again.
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
    // textEdited fires for the user's changes but not for setText, so filling the field in openFor
    // is not reported as an edit. Empty text converts to 0, which stands for no target.
    connect(m_target, &QLineEdit::textEdited, this,
            [this](const QString& text) { emit wordTargetEdited(text.toLongLong()); });
    contentLayout->addWidget(m_body);
    m_scroll->setObjectName("settingsScroll");
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidget(content);
    layout->addWidget(m_scroll);

    // Each edit restarts the single-shot timer, so keystrokes at 0, 200 and 400 ms lead to one
    // save at about 900 ms.
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(kSaveDelayMs);
    connect(&m_saveTimer, &QTimer::timeout, this,
            [this] { m_save(m_pendingKey, m_pendingRecord); });
    // Emitting `dismissed` leaves the timer running, so a waiting save is still written after the
    // dialog is left, as long as the object lives.
    connect(close, &QPushButton::clicked, this, &ExportMetadataDialog::dismissed);
    connect(this, &ModalOverlay::escapePressed, this, &ExportMetadataDialog::dismissed);
    connect(this, &ModalOverlay::backdropClicked, this, &ExportMetadataDialog::dismissed);
}

void ExportMetadataDialog::openFor(const QString& scopeLabel, const std::string& scopeKey,
                                   const publishing::ExportMetadata& inherited,
                                   std::optional<std::int64_t> wordTarget)
{
    // Three cases: no value hides the block, 0 shows an empty field with its "None" placeholder,
    // and 500 shows "500".
    m_targetBlock->setVisible(wordTarget.has_value());
    m_target->setText(wordTarget.value_or(0) > 0 ? QString::number(*wordTarget) : QString());
    m_title->setText(scopeLabel);
    setAccessibleName(scopeLabel);
    setAccessibleDescription("Export metadata for " + scopeLabel);
    m_inherited = inherited;
    m_scopeKey = scopeKey;
    m_loading->show();
    m_body->hide();
    open();
    // A scope without a key has nothing to load and starts with every field unset.
    m_record = scopeKey.empty() ? publishing::ExportMetadata{} : m_load(scopeKey);
    m_loading->hide();
    m_body->show();
    showRecord();
    // As tall as the fields, scrolling only where the window is shorter.
    const int room = std::max(0, height() - 32 - m_title->parentWidget()->sizeHint().height());
    // The size hint is taken after m_body is shown, because layouts leave hidden widgets out. With
    // a height of 700 and a header of 50, room is 618: fields 900 tall scroll within 618, fields
    // 500 tall get 500. The lower bound of 0 keeps a tiny window from giving a negative height.
    m_scroll->setFixedHeight(std::min(m_scroll->widget()->sizeHint().height(), room));
    m_inputs[0]->setFocus();
}

QWidget* ExportMetadataDialog::createInput(std::size_t index)
{
    const FieldForm& form = kFieldForms[index];
    if (form.kind == InputKind::Line) {
        auto* line = new QLineEdit;
        line->setProperty("role", "textField");
        connect(line, &QLineEdit::textEdited, this,
                [this, index](const QString& text) { edited(index, text.toStdString()); });
        return line;
    }
    if (form.kind == InputKind::Choice) {
        auto* choice = new QComboBox;
        choice->setProperty("role", "choiceField");
        choice->setCursor(Qt::PointingHandCursor);
        for (const Choice& option : form.choices)
            choice->addItem(option.label);
        // `activated` reports only the user's picks, not setCurrentIndex. Items were added in
        // table order, so the chosen position indexes the form's options directly.
        connect(choice, &QComboBox::activated, this, [this, index](int chosen) {
            edited(index, kFieldForms[index].choices[std::size_t(chosen)].value);
        });
        return choice;
    }
    auto* lines = new QPlainTextEdit;
    lines->setProperty("role", "textField");
    lines->setTabChangesFocus(true);
    lines->setFixedHeight(kContactHeight);
    // QPlainTextEdit has no signal for user edits alone: textChanged also fires on setPlainText.
    // The signal blocker in showRecord keeps such refreshes from coming back as edits.
    connect(lines, &QPlainTextEdit::textChanged, this,
            [this, index, lines] { edited(index, lines->toPlainText().toStdString()); });
    return lines;
}

// Gives null for a choice or the contact block, whose inputs are not line edits.
QLineEdit* ExportMetadataDialog::field(std::size_t index) const
{
    return qobject_cast<QLineEdit*>(m_inputs[index]);
}

void ExportMetadataDialog::edited(std::size_t index, const std::optional<std::string>& value)
{
    m_record.*publishing::kExportMetadataFields[index].second = value;
    // A save waiting for another scope is written first, under that scope's key.
    if (m_saveTimer.isActive() && m_pendingKey != m_scopeKey)
        flushPendingSave();
    // These are set after the flush, which still needs the old pair. After an edit in book A and a
    // quick one in book B, A's record is written under A's key first, then B's waits its own 500
    // ms.
    m_pendingKey = m_scopeKey;
    m_pendingRecord = m_record;
    m_saveTimer.start();
    showRecord();
}

void ExportMetadataDialog::flushPendingSave()
{
    // A running timer is the only sign of a waiting save, so without one this does nothing and can
    // be called at any time. Stopping it first prevents a second write of the same record.
    if (!m_saveTimer.isActive())
        return;
    m_saveTimer.stop();
    m_save(m_pendingKey, m_pendingRecord);
}

void ExportMetadataDialog::showRecord()
{
    for (std::size_t i = 0; i < m_inputs.size(); ++i) {
        const FieldForm& form = kFieldForms[i];
        const auto field = publishing::kExportMetadataFields[i].second;
        // Unset and empty are treated alike for text: both show the placeholder and hide Reset.
        const std::string own = (m_record.*field).value_or(std::string());
        const std::string inherited = (m_inherited.*field).value_or(std::string());
        const QString fromWorkspace =
            inherited.empty() ? QString() : QString::fromStdString(inherited) + " (workspace)";
        m_resets[i]->setVisible(!own.empty());
        // Without the blocker, filling the contact block would call `edited`, which calls this
        // method again and schedules a save merely because the dialog was opened.
        const QSignalBlocker blocker(m_inputs[i]);
        if (auto* line = qobject_cast<QLineEdit*>(m_inputs[i])) {
            // This runs on every keystroke, and setText moves the cursor to the end. Skipping
            // equal text lets the user go on typing in the middle of a word.
            if (line->text().toStdString() != own)
                line->setText(QString::fromStdString(own));
            line->setPlaceholderText(fromWorkspace);
        } else if (auto* lines = qobject_cast<QPlainTextEdit*>(m_inputs[i])) {
            if (lines->toPlainText().toStdString() != own)
                lines->setPlainText(QString::fromStdString(own));
            lines->setPlaceholderText(fromWorkspace);
        } else if (auto* choice = qobject_cast<QComboBox*>(m_inputs[i])) {
            // An index of -1 clears the selection, which makes the drop-down display its
            // placeholder. For Scene Break that reads "* * * (workspace)" when inherited, or "As
            // written (default)" when the inherited value is missing or unlisted.
            choice->setCurrentIndex(choiceIndex(form, m_record.*field));
            const int shown = choiceIndex(form, m_inherited.*field);
            choice->setPlaceholderText(shown < 0 ? QString(form.defaultLabel) + " (default)"
                                                 : QString(form.choices[std::size_t(shown)].label) +
                                                       " (workspace)");
            // The placeholder is muted like a text field's; the style sheet reads the property
            // only when the widget is polished again.
            const bool unset = choice->currentIndex() < 0;
            // A property not yet set reads as false, so a choice that has a value at first showing
            // needs no new polish; later only a change between set and unset does.
            if (choice->property("unset").toBool() != unset) {
                choice->setProperty("unset", unset);
                choice->style()->unpolish(choice);
                choice->style()->polish(choice);
            }
        }
    }
}

} // namespace fenn::shell
