/*
 * Shows what an import would make of a manuscript and collects the name, series and chapter rule.
 * The constructor fills the fields from the request and shows the preview that came with it. After
 * that a change of rule runs in a loop: ruleChanged() empties the list and emits
 * previewRequested(), and the answer comes back through showPreview(). The combo boxes hold the
 * slug and the rule as item data, which confirm() reads back into the choice.
 */
#include "manuscript_import_dialog.h"

#include "publishing/import/manuscript_import.h"
#include "shell/window/outcome_text.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace fenn::shell {

namespace {

constexpr int kWidth = 520;
constexpr int kListHeight = 240;

// The buddy ties the label to its field. The label has no parent until the caller adds it to a
// layout.
QLabel* fieldLabel(const QString& text, QWidget* field)
{
    auto* label = new QLabel(text);
    label->setObjectName("settingLabel");
    label->setBuddy(field);
    return label;
}

} // namespace

// The request and the tree are only read during construction and no reference to them is kept.
// request.manuscript is dereferenced for the notes, so it must not be null.
ManuscriptImportDialog::ManuscriptImportDialog(
    QWidget* window, const ManuscriptImportRequest& request, const store::WorkspaceTree& tree,
    std::function<void(const ManuscriptImportChoice&)> onConfirm, std::function<void()> onCancel)
    : ModalOverlay(window), m_onConfirm(std::move(onConfirm)), m_name(new QLineEdit),
      m_series(new QComboBox), m_rule(new QComboBox), m_summary(new QLabel), m_notes(new QLabel),
      m_chapters(new QTreeWidget)
{
    setAccessibleName("Import Manuscript");
    panel()->setFixedWidth(kWidth);
    auto* layout = new QVBoxLayout(panel());
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(10);
    auto* heading = new QLabel("Import Manuscript");
    heading->setObjectName("dialogTitle");
    layout->addWidget(heading);
    auto* file = new QLabel(fileNameOf(request.path));
    file->setObjectName("dialogText");
    layout->addWidget(file);

    m_name->setObjectName("textField");
    m_name->setAccessibleName("Book name");
    m_name->setText(QString::fromStdString(request.bookName));
    layout->addWidget(fieldLabel("Book name", m_name));
    layout->addWidget(m_name);

    for (QComboBox* choice : {m_series, m_rule})
        choice->setProperty("role", "choiceField");
    m_series->setAccessibleName("Series");
    for (const store::SeriesNode& series : tree.series)
        m_series->addItem(QString::fromStdString(series.name), QString::fromStdString(series.slug));
    // Added after the tree's series, so it is the last entry, and its empty slug is what tells the
    // receiver of the choice to make a new series.
    m_series->addItem("New series", QString());
    // An empty slug, or one that the tree does not hold, falls back to the last entry. With three
    // series the entries are 0 to 3, so the fallback is 3, "New series"; without any series it is
    // 0.
    const int selected = m_series->findData(QString::fromStdString(request.seriesSlug));
    m_series->setCurrentIndex(selected >= 0 && !request.seriesSlug.empty() ? selected
                                                                           : m_series->count() - 1);
    m_rule->setAccessibleName("Chapters");
    for (const RuleOption& option : chapterRuleOptions())
        m_rule->addItem(option.label, int(option.rule));
    // Looked up by the rule's value, not by position, so the options can be reordered without
    // touching this.
    m_rule->setCurrentIndex(m_rule->findData(int(request.preview.rule)));
    auto* choices = new QHBoxLayout;
    choices->setSpacing(12);
    for (auto [label, choice] : {std::pair{"Series", m_series}, std::pair{"Chapters", m_rule}}) {
        auto* column = new QVBoxLayout;
        column->addWidget(fieldLabel(label, choice));
        column->addWidget(choice);
        // The rule's column gets three shares of the spare width to the series' two, since its
        // labels are longer.
        choices->addLayout(column, choice == m_rule ? 3 : 2);
    }
    layout->addLayout(choices);

    m_summary->setObjectName("dialogText");
    layout->addWidget(m_summary);
    // The notes depend on the manuscript alone, so they are set once and a change of rule leaves
    // them as they are.
    const QStringList notes = previewNotes(*request.manuscript);
    m_notes->setObjectName("dialogText");
    m_notes->setWordWrap(true);
    m_notes->setText(notes.join(QLatin1Char('\n')));
    m_notes->setVisible(!notes.isEmpty());
    layout->addWidget(m_notes);
    m_chapters->setObjectName("chapterPreview");
    m_chapters->setAccessibleName("Chapters found");
    m_chapters->setColumnCount(2);
    m_chapters->setHeaderHidden(true);
    m_chapters->setRootIsDecorated(false);
    // The list is for reading only: no row can be selected and Tab passes over it.
    m_chapters->setSelectionMode(QAbstractItemView::NoSelection);
    m_chapters->setFocusPolicy(Qt::NoFocus);
    // Otherwise the last section would take the spare width too; here the names get it and the
    // word counts stay as narrow as their text.
    m_chapters->header()->setStretchLastSection(false);
    m_chapters->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_chapters->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_chapters->setFixedHeight(kListHeight);
    layout->addWidget(m_chapters);

    const auto buttons = addButtonRow(layout, "Import", 6);
    m_import = buttons.primary;
    const auto cancelled = [onCancel = std::move(onCancel)] {
        if (onCancel)
            onCancel();
    };
    connect(buttons.cancel, &QPushButton::clicked, this, cancelled);
    connect(this, &ModalOverlay::escapePressed, this, cancelled);
    connect(this, &ModalOverlay::backdropClicked, this, cancelled);
    connect(m_import, &QPushButton::clicked, this, &ManuscriptImportDialog::confirm);
    connect(m_name, &QLineEdit::returnPressed, this, &ManuscriptImportDialog::confirm);
    connect(m_name, &QLineEdit::textChanged, this,
            [this] { m_import->setEnabled(!m_name->text().trimmed().isEmpty()); });
    // Connected after the initial index is set, so opening the dialog does not ask for a preview
    // it already has.
    connect(m_rule, &QComboBox::currentIndexChanged, this, &ManuscriptImportDialog::ruleChanged);
    showPreview(request.preview);

    open();
    // After open(), which would otherwise take the focus back to the overlay.
    m_name->setFocus();
    m_name->selectAll();
}

// Drops the old rows at once, so the chapters of one rule never stand under the name of another.
// "Import" stays usable meanwhile, because confirm() takes the rule from the combo box and not
// from the preview.
void ManuscriptImportDialog::ruleChanged()
{
    m_chapters->clear();
    m_summary->setText(QStringLiteral("Finding the chapters\u2026"));
    // Emitted last: a receiver that answers at once through showPreview() would otherwise have its
    // result overwritten by the waiting text.
    emit previewRequested(publishing::ChapterRule(m_rule->currentData().toInt()));
}

void ManuscriptImportDialog::showPreview(const RulePreview& preview)
{
    // Answers can arrive after the choice has moved on. If level 2 is picked and then "One
    // chapter", the late level 2 preview is dropped here and the waiting text stays until the
    // right one comes.
    if (int(preview.rule) != m_rule->currentData().toInt())
        return;
    m_summary->setText(previewSummary(preview.chapters));
    // Also needed when ruleChanged() has not run, as when the same rule is answered twice; the
    // rows would otherwise be added a second time.
    m_chapters->clear();
    // A fixed locale keeps the digits in line with the English labels whatever the system uses:
    // 1234 gives "1,234 words", 1 gives "1 word".
    const QLocale english(QLocale::English);
    for (const PreviewChapter& chapter : preview.chapters) {
        auto* row = new QTreeWidgetItem(
            m_chapters, {chapter.name, english.toString(chapter.words) +
                                           (chapter.words == 1 ? " word" : " words")});
        row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
}

// Return in the name field comes here without passing the button, hence the check for a blank
// name. The dialog stays open; closing it is up to the callback.
void ManuscriptImportDialog::confirm()
{
    const QString name = m_name->text().trimmed();
    if (name.isEmpty() || !m_onConfirm)
        return;
    m_onConfirm({name.toStdString(), m_series->currentData().toString().toStdString(),
                 publishing::ChapterRule(m_rule->currentData().toInt())});
}

} // namespace fenn::shell
