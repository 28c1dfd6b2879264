/*
 * Builds the settings panel and keeps its controls in step with the settings model. A click on an
 * Editor or General control runs change(), which edits a copy of the model's record and hands it
 * to the SettingsStore; the model's changed signal then brings showSettings, which redraws those
 * controls from the record. Goals and Metadata fields bypass the store: they emit a signal for
 * each user edit and are filled through setters. The stacked pages, the navigation entries and the
 * Pane enumerators share one order, because the enumerator's number is the index into both. The
 * constructor builds every pane before it first selects one and shows the settings.
 */
#include "settings_dialog.h"

#include "backups_pane.h"
#include "editor/spell_dictionary.h"
#include "host/app_identity.h"
#include "settings_store.h"
#include "shell/widgets/theme.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>
#include <cmath>
#include <memory>

namespace fenn::shell {

namespace {

constexpr int kPanelHeight = 480;
constexpr int kNavigationWidth = 256;
constexpr int kHeaderHeight = 48; // 3 rem
constexpr int kPaneSpacing = 24;  // 1.5 rem
// Shared by the stepper values and the goal fields, so it has to fit both "32px" and a goal of
// seven digits.
constexpr int kStepperValueWidth = 104;
// Font limits in pixels. The step handlers clamp to them and showSettings disables a step button
// once its limit is reached.
constexpr double kFontMin = 12, kFontMax = 32;
constexpr double kIndentMax = 5;
constexpr int kMaxGoal = 1'000'000;

// Each label with its interval in milliseconds, so "5m" is 5 * 60 * 1000 = 300000; "Off" is stored
// as 0.
const std::array<std::pair<const char*, int>, 7> kIntervals{{{"0.5s", 500},
                                                             {"1s", 1000},
                                                             {"10s", 10000},
                                                             {"30s", 30000},
                                                             {"1m", 60000},
                                                             {"5m", 300000},
                                                             {"Off", 0}}};

// The texts of one metadata field; the id becomes the line edit's object name.
struct MetadataFieldSpec
{
    const char* label;
    const char* id;
    const char* placeholder;
};
// The order has to match publishing::kExportMetadataFields: buildMetadataPane pairs the two tables
// by index, so a swapped entry would put a label above another field's value.
const std::array<MetadataFieldSpec, 6> kMetadataFields{
    {{"Author", "ws-author", "Author name"},
     {"Publisher", "ws-publisher", "Publisher name"},
     {"Language", "ws-language", "en"},
     {"Description", "ws-description", "Book description"},
     {"Subject", "ws-subject", "Genre or subject"},
     {"Rights", "ws-rights", "Copyright notice"}}};

// "English (United Kingdom)" for "en_GB"; a tag Qt does not know is shown as it is.
QString spellLanguageName(const QString& tag)
{
    const QLocale locale(tag);
    // QLocale falls back to the C locale for a name it cannot place.
    if (locale.language() == QLocale::C)
        return tag;
    const QString language = QLocale::languageToString(locale.language());
    // QLocale fills in a likely territory even for a bare language, so the territory is named only
    // if the tag has a separator: "de" gives "German", not "German (Germany)".
    return tag.contains(QLatin1Char('_')) || tag.contains(QLatin1Char('-'))
               ? QStringLiteral("%1 (%2)").arg(language,
                                               QLocale::territoryToString(locale.territory()))
               : language;
}

QString shortNumber(double value)
{
    // The 'g' format drops trailing zeros, so 16.0 reads "16" and 1.5 reads "1.5"; twelve digits
    // hide binary rounding noise.
    return QString::number(value, 'g', 12);
}

void setSelected(QPushButton* button, bool selected)
{
    // An unset property also reads as false, so the isValid test lets the first call through and
    // the property gets written even for false. Later calls with the same value skip the costly
    // restyling.
    if (button->property("selected").toBool() == selected && button->property("selected").isValid())
        return;
    button->setProperty("selected", selected);
    // The style sheet looks at the property only when the button is polished, so it is polished
    // anew.
    button->style()->unpolish(button);
    button->style()->polish(button);
}

QPushButton* choiceButton(const QString& label)
{
    auto* button = new QPushButton(label);
    button->setObjectName("choiceButton");
    button->setFixedHeight(32);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QPushButton* stepButton(const QString& sign, const QString& accessibleName)
{
    auto* button = new QPushButton(sign);
    button->setObjectName("stepButton");
    button->setFixedSize(32, 32);
    button->setAccessibleName(accessibleName);
    return button;
}

QLabel* settingLabel(const QString& text)
{
    auto* label = new QLabel(text);
    label->setObjectName("settingLabel");
    return label;
}

// One line of a pane: the setting's name on the left, its control on the right.
QHBoxLayout* settingRow(QVBoxLayout* pane, const QString& name)
{
    // The stretch goes in before the row is returned, so whatever the caller adds lands at the
    // right edge, in the order added.
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(settingLabel(name));
    row->addStretch();
    pane->addLayout(row);
    return row;
}

QVBoxLayout* paneLayout(QWidget* pane)
{
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(kPaneSpacing, kPaneSpacing, kPaneSpacing, kPaneSpacing);
    layout->setSpacing(20);
    return layout;
}

QFont monospace(int pixelSize)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(pixelSize);
    return font;
}

// The workspace path: wraps at any character and is selected as a whole on a click. It is as
// tall as its wrapped text.
class PathView : public QTextEdit
{
public:
    PathView()
    {
        setReadOnly(true);
        setObjectName("pathView");
        // A path may have no spaces to break at, so word wrapping could leave it wider than the
        // view, with no scroll bar to reach the rest.
        setWordWrapMode(QTextOption::WrapAnywhere);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setFrameShape(QFrame::NoFrame);
        setFont(monospace(12));
        // Without the default margin the path lines up with the label above it.
        document()->setDocumentMargin(0);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        // The height is measured on a clone, since setting a text width on the shown document
        // would lay it out anew. The fractional height is rounded up and 2 px are added: 31.2
        // becomes 34.
        std::unique_ptr<QTextDocument> copy(document()->clone());
        copy->setTextWidth(width);
        return int(std::ceil(copy->size().height())) + 2;
    }
    QSize sizeHint() const override
    {
        return {QTextEdit::sizeHint().width(), heightForWidth(width())};
    }

protected:
    // A press selects the whole path, and ignoring mouse moves keeps a drag from cutting that
    // selection down.
    void mousePressEvent(QMouseEvent*) override { selectAll(); }
    void mouseMoveEvent(QMouseEvent*) override {}
    void resizeEvent(QResizeEvent* event) override
    {
        QTextEdit::resizeEvent(event);
        // The height depends on the width and the text alone, so the resize this causes arrives at
        // the same height and the process settles.
        setFixedHeight(heightForWidth(width()));
    }
};

} // namespace

// The exact comparison with 0 works for stepped values because steppedIndent clamps to 0.0. The
// single arg() call fills both %1 markers: 1.5 gives "1.5x" and a fainter "(1.5em)".
QString indentDisplay(double indent)
{
    if (indent == 0)
        return "Off";
    const QString value = shortNumber(indent);
    return QStringLiteral("%1x <span style=\"color: rgba(255,255,255,0.4)\">(%1em)</span>")
        .arg(value);
}

// Clamps first and rounds afterwards: 4.8 up gives min(5, 5.3) = 5, 0.3 down gives 0, and 1.25 up
// gives 1.75, rounded to 1.8. A direction of 0 counts as up.
double steppedIndent(double indent, int direction)
{
    const double next =
        direction < 0 ? std::max(0.0, indent - 0.5) : std::min(kIndentMax, indent + 0.5);
    return std::round(next * 10) / 10;
}

QString SettingsDialog::paneTitle(Pane pane)
{
    switch (pane) {
    case Pane::Editor:
        return "Editor";
    case Pane::General:
        return "General";
    case Pane::Goals:
        return "Goals";
    case Pane::Metadata:
        return "Metadata";
    case Pane::Backups:
        return "Backups";
    case Pane::About:
        return "About";
    }
    // Reached only by a value that is not one of the enumerators.
    return {};
}

// The widest matching breakpoint wins, so the tests must run from large to small: 1100 gives 800,
// 800 gives 700, 700 gives 512. Below 640 the panel fills the window less 32 px, so 600 gives 568.
// With these breakpoints the cap is the smaller value in each min, as 1024 - 32 = 992 already
// exceeds 800.
int SettingsDialog::panelWidth(int windowWidth)
{
    const int available = windowWidth - 32;
    if (windowWidth >= 1024)
        return std::min(800, available);
    if (windowWidth >= 768)
        return std::min(700, available);
    if (windowWidth >= 640)
        return std::min(512, available);
    return available;
}

// The settings store is held by reference and has to outlive the dialog.
SettingsDialog::SettingsDialog(QWidget* window, SettingsStore& settings)
    : ModalOverlay(window), m_settings(settings), m_navigation(new QWidget), m_header(new QLabel),
      m_panes(new QStackedWidget), m_backups(new BackupsPane)
{
    setAccessibleName("Settings");
    setAccessibleDescription("Application settings");
    // Only the height is fixed here; the width follows the window in resizeEvent.
    panel()->setFixedHeight(kPanelHeight);
    auto* layout = new QHBoxLayout(panel());
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);

    m_navigation->setObjectName("settingsNavigation");
    m_navigation->setAttribute(Qt::WA_StyledBackground);
    m_navigation->setFixedWidth(kNavigationWidth);
    auto* nav = new QVBoxLayout(m_navigation);
    nav->setContentsMargins(8, 12, 8, 12);
    nav->setSpacing(2);
    auto* group = new QLabel("Settings");
    group->setObjectName("settingsGroupLabel");
    nav->addWidget(group);
    for (Pane pane :
         {Pane::Editor, Pane::General, Pane::Goals, Pane::Metadata, Pane::Backups, Pane::About}) {
        // The stretch before the last entry pushes About to the bottom of the column.
        if (pane == Pane::About)
            nav->addStretch();
        auto* entry = new QPushButton(paneTitle(pane));
        entry->setObjectName("settingsNavEntry");
        entry->setCursor(Qt::PointingHandCursor);
        connect(entry, &QPushButton::clicked, this, [this, pane] { setActivePane(pane); });
        nav->addWidget(entry);
        // Indexed by the enumerator, as setActivePane expects when it marks the chosen entry. A
        // new pane also needs a larger array in the header.
        m_navEntries[std::size_t(pane)] = entry;
    }
    layout->addWidget(m_navigation);

    auto* right = new QVBoxLayout;
    right->setSpacing(0);
    m_header->setObjectName("settingsHeader");
    m_header->setFixedHeight(kHeaderHeight);
    right->addWidget(m_header);
    // Pages have to be added in the order of the Pane enumerators, because setActivePane uses the
    // enumerator as the page index.
    m_panes->addWidget(buildEditorPane());
    m_panes->addWidget(buildGeneralPane());
    m_panes->addWidget(buildGoalsPane());
    m_panes->addWidget(buildMetadataPane());
    m_panes->addWidget(m_backups);
    m_panes->addWidget(buildAboutPane());
    auto* scroll = new QScrollArea;
    scroll->setObjectName("settingsScroll");
    // The scroll area stretches the stack to its own width and scrolls only when the page needs
    // more height.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(m_panes);
    right->addWidget(scroll, 1);
    layout->addLayout(right, 1);

    connect(this, &ModalOverlay::escapePressed, this, &SettingsDialog::dismissed);
    connect(this, &ModalOverlay::backdropClicked, this, &SettingsDialog::dismissed);
    // Listening to the model rather than to the controls means that a change made outside the
    // dialog is shown here too.
    connect(&m_settings.model(), &editor::SettingsModel::changed, this,
            &SettingsDialog::showSettings);
    // Both calls use widgets made above, so they have to stay after the panes and navigation
    // entries are built.
    setActivePane(Pane::Editor);
    showSettings();
}

QWidget* SettingsDialog::buildEditorPane()
{
    auto* pane = new QWidget;
    auto* layout = paneLayout(pane);
    // Builds one minus, value, plus row and stores the three widgets in the members passed by
    // reference; the click handlers are connected below because each setting steps differently.
    const auto stepper = [&](const QString& name, QPushButton*& minus, QLabel*& value,
                             QPushButton*& plus) {
        auto* row = settingRow(layout, name);
        minus = stepButton(QString(QChar(0x2212)), "Decrease " + name);
        plus = stepButton("+", "Increase " + name);
        value = new QLabel;
        value->setObjectName("settingValue");
        value->setAlignment(Qt::AlignCenter);
        // One width for every stepper's value, so the minus buttons stand in one column.
        value->setFixedWidth(kStepperValueWidth);
        row->addWidget(minus);
        row->addWidget(value);
        row->addWidget(plus);
    };
    stepper("Font Size", m_fontMinus, m_fontValue, m_fontPlus);
    stepper("First Line Indent", m_indentMinus, m_indentValue, m_indentPlus);
    // indentDisplay returns markup for the fainter part, so the label is told to read it as rich
    // text.
    m_indentValue->setTextFormat(Qt::RichText);
    // The clamps also bring a fractional size to the limit: 31.5 stepped up gives 32, and 12.5
    // stepped down gives 12.
    connect(m_fontMinus, &QPushButton::clicked, this, [this] {
        change([](auto& s) { s.editorFontSize = std::max(kFontMin, s.editorFontSize - 1); });
    });
    connect(m_fontPlus, &QPushButton::clicked, this, [this] {
        change([](auto& s) { s.editorFontSize = std::min(kFontMax, s.editorFontSize + 1); });
    });
    connect(m_indentMinus, &QPushButton::clicked, this, [this] {
        change([](auto& s) { s.editorIndentSize = steppedIndent(s.editorIndentSize, -1); });
    });
    connect(m_indentPlus, &QPushButton::clicked, this, [this] {
        change([](auto& s) { s.editorIndentSize = steppedIndent(s.editorIndentSize, +1); });
    });

    m_animatedCaret = addToggle(layout, "Animated Caret", &editor::AppSettings::animatedCaret);
    m_typewriter = addToggle(layout, "Typewriter Mode", &editor::AppSettings::typewriterMode);
    layout->addStretch();
    return pane;
}

// An "On"/"Off" button that inverts one field of the record.
QPushButton* SettingsDialog::addToggle(QVBoxLayout* pane, const QString& name,
                                       bool editor::AppSettings::*field)
{
    // The button starts without text; showSettings writes "On" or "Off". That method names each
    // toggle itself, so a new one has to be added there as well.
    auto* toggle = choiceButton({});
    toggle->setAccessibleName(name);
    toggle->setMinimumWidth(64);
    settingRow(pane, name)->addWidget(toggle);
    // The handler changes only the record, not the button, so the button cannot show a state that
    // the model does not hold.
    connect(toggle, &QPushButton::clicked, this,
            [this, field] { change([field](editor::AppSettings& s) { s.*field = !(s.*field); }); });
    return toggle;
}

QWidget* SettingsDialog::buildGeneralPane()
{
    auto* pane = new QWidget;
    auto* layout = paneLayout(pane);
    layout->addWidget(settingLabel("Auto-save Interval"));
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    for (const auto& [label, value] : kIntervals) {
        auto* button = choiceButton(label);
        button->setAccessibleName(QStringLiteral("Auto-save Interval ") + label);
        button->setMinimumWidth(44);
        connect(button, &QPushButton::clicked, this,
                [this, value] { change([value](auto& s) { s.autoSaveInterval = value; }); });
        buttons->addWidget(button);
        // Kept with its value so that showSettings can find the button matching the stored
        // interval.
        m_intervals.emplace_back(value, button);
    }
    buttons->addStretch();
    layout->addLayout(buttons);
    m_spellCheck = addToggle(layout, "Spell Check", &editor::AppSettings::spellCheck);

    // The dictionaries installed on this system; the one in use is shown chosen.
    m_spellLanguage = new QComboBox;
    m_spellLanguage->setObjectName("spellLanguage");
    m_spellLanguage->setAccessibleName("Spell Check Language");
    m_spellLanguage->setCursor(Qt::PointingHandCursor);
    // The list is read once, when the pane is built. Each item shows the readable name and carries
    // the tag as its data, which is what gets stored.
    for (const QString& tag : editor::SpellDictionary::installedLanguages())
        m_spellLanguage->addItem(spellLanguageName(tag), tag);
    // With no dictionary installed there is nothing to choose, so the box is disabled.
    m_spellLanguage->setEnabled(m_spellLanguage->count() > 0);
    settingRow(layout, "Spell Check Language")->addWidget(m_spellLanguage);
    // activated comes only from the user's choice, not from setCurrentIndex, so showSettings can
    // select an item without causing another change.
    connect(m_spellLanguage, &QComboBox::activated, this, [this](int index) {
        const QString tag = m_spellLanguage->itemData(index).toString();
        change([tag](editor::AppSettings& s) { s.spellLanguage = tag; });
    });
    layout->addStretch();
    return pane;
}

QWidget* SettingsDialog::buildGoalsPane()
{
    auto* pane = new QWidget;
    auto* layout = paneLayout(pane);
    auto* note = new QLabel("Words to write each day, and in one sitting (from opening the "
                            "workspace until closing it). Targets for a book or a chapter are set "
                            "from its right-click menu.");
    note->setObjectName("dialogText");
    note->setWordWrap(true);
    layout->addWidget(note);
    const auto goalField = [&](const QString& name) {
        auto* field = new QLineEdit;
        field->setProperty("role", "textField");
        field->setAccessibleName(name);
        field->setPlaceholderText("None");
        // The field is the validator's parent and deletes it.
        field->setValidator(new QIntValidator(0, kMaxGoal, field));
        field->setFixedWidth(kStepperValueWidth);
        field->setAlignment(Qt::AlignRight);
        auto* row = settingRow(layout, name);
        row->addWidget(field);
        row->addWidget(settingLabel("words"));
        // textEdited is sent for typing but not for setText, so setGoals does not echo back as an
        // edit. Both fields are read each time, as the signal carries the pair; an empty field
        // converts to 0, meaning no goal.
        connect(field, &QLineEdit::textEdited, this, [this] {
            emit goalsEdited(
                {m_dailyGoal->text().toLongLong(), m_sessionGoal->text().toLongLong()});
        });
        return field;
    };
    m_dailyGoal = goalField("Daily Goal");
    m_sessionGoal = goalField("Session Goal");
    layout->addStretch();
    return pane;
}

QWidget* SettingsDialog::buildMetadataPane()
{
    auto* pane = new QWidget;
    auto* layout = paneLayout(pane);
    layout->setSpacing(12);
    auto* note = new QLabel("Workspace-level defaults for EPUB export. Override per series or book "
                            "via right-click menu.");
    note->setObjectName("dialogText");
    note->setWordWrap(true);
    layout->addWidget(note);
    for (std::size_t i = 0; i < kMetadataFields.size(); ++i) {
        const auto& definition = kMetadataFields[i];
        layout->addWidget(settingLabel(definition.label));
        auto* field = new QLineEdit;
        field->setProperty("role", "textField");
        field->setObjectName(definition.id);
        field->setAccessibleName(definition.label);
        field->setPlaceholderText(definition.placeholder);
        // The record's field name comes from the publishing table at the same index and is copied
        // into the handler, which outlives this loop.
        const std::string recordField(publishing::kExportMetadataFields[i].first);
        connect(field, &QLineEdit::textEdited, this, [this, recordField](const QString& text) {
            emit workspaceMetadataEdited(recordField, text);
        });
        layout->addWidget(field);
        m_metadataFields[i] = field;
    }
    layout->addStretch();
    return pane;
}

QWidget* SettingsDialog::buildAboutPane()
{
    auto* pane = new QWidget;
    auto* layout = paneLayout(pane);
    layout->setSpacing(12);
    auto* name = new QLabel(host::kProductName);
    name->setObjectName("aboutTitle");
    layout->addWidget(name);
    auto* line = new QLabel("A writing application for authors");
    line->setObjectName("dialogText");
    layout->addWidget(line);

    m_version = addValueRow(layout, "Version");
    // The row is the label's parent widget, so this puts 8 px above the whole line.
    m_version->parentWidget()->layout()->setContentsMargins(0, 8, 0, 0);
    addValueRow(layout, "Licence")->setText(host::kLicenceName);
    m_path = addPathBlock(layout, "Workspace File");
    m_logPath = addPathBlock(layout, "Log File");

    auto* separator = new QWidget;
    separator->setObjectName("separator");
    separator->setAttribute(Qt::WA_StyledBackground);
    separator->setFixedHeight(1);
    layout->addWidget(separator);
    auto* notice = new QLabel("Settings are kept in the workspace file and travel with it; the "
                              "Backups settings belong to this computer.");
    notice->setObjectName("dialogText");
    notice->setWordWrap(true);
    layout->addWidget(notice);
    layout->addStretch();
    // Empty values hide the version row and both path blocks until the owner supplies them. The
    // setters use the widgets made above, so they cannot be called earlier.
    setCoreVersion({});
    setWorkspacePath({});
    setLogFilePath({});
    return pane;
}

// A line with a name on the left and a value on the right; returns the value's label.
QLabel* SettingsDialog::addValueRow(QVBoxLayout* pane, const QString& name)
{
    // Unlike settingRow this makes a widget, not a bare layout, so that setCoreVersion can hide
    // name and value together through the label's parent.
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(settingLabel(name));
    layout->addStretch();
    auto* value = new QLabel;
    value->setObjectName("settingValue");
    value->setAccessibleName(name);
    value->setFont(monospace(13));
    layout->addWidget(value);
    pane->addWidget(row);
    return value;
}

// A name above a path that wraps; the two are hidden while the path is empty.
QTextEdit* SettingsDialog::addPathBlock(QVBoxLayout* pane, const QString& name)
{
    // The block is the path view's parent, which showPath hides to remove the name along with the
    // path.
    auto* block = new QWidget;
    auto* layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(settingLabel(name));
    auto* path = new PathView;
    path->setAccessibleName(name);
    layout->addWidget(path);
    pane->addWidget(block);
    return path;
}

void SettingsDialog::showPath(QTextEdit* view, const QString& path)
{
    view->setPlainText(path);
    view->parentWidget()->setVisible(!path.isEmpty());
    // New text at an unchanged width brings no resize event, so the height is set here too. The
    // virtual call reaches PathView's measurement.
    view->setFixedHeight(view->heightForWidth(view->width()));
}

void SettingsDialog::setWorkspacePath(const QString& path)
{
    showPath(m_path, path);
}

void SettingsDialog::setLogFilePath(const QString& path)
{
    showPath(m_logPath, path);
}

void SettingsDialog::setCoreVersion(const QString& version)
{
    m_version->setText(version);
    m_version->parentWidget()->setVisible(!version.isEmpty());
}

// Each field is read through the member pointer at its index in the publishing table; an absent
// value is shown as an empty field. Fields whose text already matches are left alone, so the
// cursor stays put if a user's edit comes back through here.
void SettingsDialog::setWorkspaceMetadata(const publishing::ExportMetadata& metadata)
{
    for (std::size_t i = 0; i < m_metadataFields.size(); ++i) {
        const auto& value = metadata.*publishing::kExportMetadataFields[i].second;
        const QString text = QString::fromStdString(value.value_or(std::string()));
        if (m_metadataFields[i]->text() != text)
            m_metadataFields[i]->setText(text);
    }
}

void SettingsDialog::setGoals(const store::WritingGoals& goals)
{
    for (auto [field, words] :
         {std::pair{m_dailyGoal, goals.daily}, std::pair{m_sessionGoal, goals.session}}) {
        // Zero or less becomes an empty field, which shows the "None" placeholder; 500 becomes
        // "500".
        const QString text = words > 0 ? QString::number(words) : QString();
        if (field->text() != text)
            field->setText(text);
    }
}

// Can be called at any time after construction; choosing the pane already shown gives the same
// result again.
void SettingsDialog::setActivePane(Pane pane)
{
    m_pane = pane;
    m_panes->setCurrentIndex(int(pane));
    // Only the shown pane counts for the height, so a short pane does not scroll.
    for (int index = 0; index < m_panes->count(); ++index) {
        // A stacked widget sizes itself for its largest page, but pages with an Ignored policy do
        // not count. Marking the others Ignored leaves only the current page's size.
        const auto policy = index == int(pane) ? QSizePolicy::Preferred : QSizePolicy::Ignored;
        m_panes->widget(index)->setSizePolicy(policy, policy);
    }
    // Policies are set first, so the stack is resized from the new page's size and not the old
    // one's.
    m_panes->adjustSize();
    m_header->setText(paneTitle(pane));
    for (std::size_t i = 0; i < m_navEntries.size(); ++i)
        setSelected(m_navEntries[i], i == std::size_t(pane));
}

// Starts from the model's current record, so an edit of one field keeps the values of the others
// even if they were changed elsewhere. The edit works on a copy and reaches the model only through
// the store.
void SettingsDialog::change(const std::function<void(editor::AppSettings&)>& edit)
{
    editor::AppSettings next = m_settings.model().settings();
    edit(next);
    m_settings.change(next);
}

// Rewrites the Editor and General controls from the record. It sends no edits back, since the
// handlers listen only to clicks and to activated.
void SettingsDialog::showSettings()
{
    const editor::AppSettings& s = m_settings.model().settings();
    m_fontValue->setText(shortNumber(s.editorFontSize) + "px");
    // A step button is disabled at its limit, where a click would change nothing.
    m_fontMinus->setEnabled(s.editorFontSize > kFontMin);
    m_fontPlus->setEnabled(s.editorFontSize < kFontMax);
    m_indentValue->setText(indentDisplay(s.editorIndentSize));
    m_indentMinus->setEnabled(s.editorIndentSize > 0);
    m_indentPlus->setEnabled(s.editorIndentSize < kIndentMax);
    for (auto [button, value] :
         {std::pair{m_animatedCaret, s.animatedCaret}, std::pair{m_typewriter, s.typewriterMode},
          std::pair{m_spellCheck, s.spellCheck}}) {
        button->setText(value ? "On" : "Off");
        setSelected(button, value);
    }
    // An interval that is not in the table, such as 2000, leaves no button chosen.
    for (const auto& [value, button] : m_intervals)
        setSelected(button, value == s.autoSaveInterval);
    // The tags are taken from the box's own items, so the language is picked from the same list
    // that is searched below.
    const QStringList installed = [this] {
        QStringList tags;
        for (int i = 0; i < m_spellLanguage->count(); ++i)
            tags << m_spellLanguage->itemData(i).toString();
        return tags;
    }();
    // The selection is for display only: the stored language is not rewritten when another one is
    // shown. findData gives -1 for a tag not in the list, which leaves the box without a
    // selection.
    m_spellLanguage->setCurrentIndex(m_spellLanguage->findData(
        editor::spellLanguageFor(s.spellLanguage, installed, QLocale::system().name())));
}

void SettingsDialog::resizeEvent(QResizeEvent* event)
{
    ModalOverlay::resizeEvent(event);
    // The overlay's own width stands for the window width.
    panel()->setFixedWidth(panelWidth(width()));
    // Uses the same 768 px limit as panelWidth. At 767 the panel is only 512 px wide, and the 256
    // px column would take half of it; the active pane stays as it was while the column is hidden.
    m_navigation->setVisible(width() >= 768);
}

} // namespace fenn::shell
