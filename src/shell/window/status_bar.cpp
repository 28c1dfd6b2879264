/*
 * Builds the line under the page and keeps it fitted to the layout and the width it gets. Setters
 * store what they are given; those that affect the layout pass through applyCompact(), which sets
 * visibility and stretch and ends in fitBreadcrumb(). The event filter calls fitBreadcrumb() again
 * whenever the label is resized. Button presses leave as signals, and the state of the format
 * toggles comes back through setFormat().
 */
#include "status_bar.h"

#include "editor/editor_menus.h"
#include "shell/goals/goal_meter.h"
#include "shell/widgets/icon_button.h"
#include "shell/widgets/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <algorithm>

namespace fenn::shell {

namespace {
// Room kept between the breadcrumb's last letter and the Bold toggle.
constexpr int kBreadcrumbGap = 16;
// The sidebar toggle's side here: it fits the line of text, so showing it changes no height.
constexpr int kToggleSide = 22;
} // namespace

QString wordCountText(int count)
{
    return QString::number(count) + (count == 1 ? " word" : " words");
}

QString characterCountText(std::int64_t characters, std::int64_t withoutSpaces)
{
    return QString::number(characters) + (characters == 1 ? " character, " : " characters, ") +
           QString::number(withoutSpaces) + " without spaces";
}

namespace {

// The button has no parent yet; adding it to a layout gives it one, and with that an owner.
QToolButton* formatToggle(const QString& text)
{
    auto* button = new QToolButton;
    button->setText(text);
    button->setAccessibleName(text);
    button->setCheckable(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

StatusBar::StatusBar(QWidget* parent)
    : QWidget(parent), m_sidebarToggle(new IconButton(":/sidebar.leading.svg", "Toggle Sidebar")),
      m_breadcrumb(new QLabel), m_formatControls(new QWidget), m_bold(formatToggle("Bold")),
      m_italic(formatToggle("Italic")), m_insert(new QToolButton), m_today(new GoalMeter("today")),
      m_words(new QLabel)
{
    // The style sheet's selectors match this object name; under another name none of its rules
    // would apply.
    setObjectName("statusBar");
    setStyleSheet(QStringLiteral(
                      "QWidget#statusBar QLabel { color: %1; font-size: 12px; }"
                      "QWidget#statusBar QToolButton { color: %1; font-size: 12px; border: none; "
                      "border-radius: 4px; padding: 2px 6px; background: transparent; }"
                      "QWidget#statusBar QToolButton:hover { background: %2; }"
                      "QWidget#statusBar QToolButton:checked { background: %2; color: %3; }")
                      .arg(theme::css(theme::mutedForeground), theme::css(theme::accent),
                           theme::css(theme::accentForeground)));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(8);
    m_sidebarToggle->setFixedSize(kToggleSide, kToggleSide);
    // Keeps the row at least 22 pixels high even while the sidebar toggle is hidden.
    row->addStrut(kToggleSide);
    row->addWidget(m_sidebarToggle);
    // The breadcrumb and the counts both stretch by 1, which holds the format controls near the
    // middle in the wide layout.
    row->addWidget(m_breadcrumb, 1);

    auto* controls = new QHBoxLayout(m_formatControls);
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(2);
    controls->addWidget(m_bold);
    controls->addWidget(m_italic);
    m_insert->setText("\u2303");
    m_insert->setAccessibleName("Insert");
    m_insert->setCursor(Qt::PointingHandCursor);
    controls->addWidget(m_insert);
    row->addWidget(m_formatControls);

    // Today's words stand just before the chapter's, at the right end.
    m_counts = new QWidget;
    auto* counts = new QHBoxLayout(m_counts);
    counts->setContentsMargins(0, 0, 0, 0);
    counts->setSpacing(16);
    counts->addStretch(1);
    counts->addWidget(m_today);
    m_words->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    counts->addWidget(m_words);
    row->addWidget(m_counts, 1);
    m_breadcrumb->setMinimumWidth(0);
    // The text's own width is ignored, so a long breadcrumb cannot widen the window, and replacing
    // the text does not ask for a different width.
    m_breadcrumb->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_breadcrumb->setTextFormat(Qt::PlainText);
    // The label's width is known only once the layout has run, so the text is fitted on its resize
    // events.
    m_breadcrumb->installEventFilter(this);

    // Pressing a toggle asks the editor to flip the format; the editor's report sets the state.
    connect(m_bold, &QToolButton::clicked, this, &StatusBar::toggleBold);
    connect(m_italic, &QToolButton::clicked, this, &StatusBar::toggleItalic);
    connect(m_sidebarToggle, &IconButton::clicked, this, &StatusBar::toggleSidebar);
    // The menu is built anew for each press and lives on the stack: exec() returns only after it
    // closes.
    connect(m_insert, &QToolButton::clicked, this, [this] {
        QMenu menu(this);
        menu.setMinimumWidth(160);
        // QMenu shows what follows the tab in its shortcut column. This is only a hint: no key is
        // bound to the action here.
        const auto hinted = [](const char* label, QKeyCombination keys) {
            return QString::fromLatin1(label) + QLatin1Char('\t') + editor::shortcutText(keys);
        };
        menu.addAction(hinted("Heading", Qt::CTRL | Qt::SHIFT | Qt::Key_H), this,
                       &StatusBar::insertHeading);
        menu.addAction(hinted("Scene Break", Qt::CTRL | Qt::SHIFT | Qt::Key_Return), this,
                       &StatusBar::insertSceneBreak);
        menu.addSeparator();
        menu.addAction(hinted("Command Menu", Qt::CTRL | Qt::Key_K), this,
                       &StatusBar::commandMenuRequested);
        // The size is needed before the menu is shown, to place it above the button. With a button
        // 24 wide and a menu of 160 by 90, the offset is (12 - 80, -90 - 4) = (-68, -94): centred,
        // with a gap of 4 pixels.
        const QSize size = menu.sizeHint();
        const QPoint above = m_insert->mapToGlobal(QPoint(m_insert->width() / 2 - size.width() / 2, -size.height() - 4));
        menu.exec(above);
    });
    m_insert->installEventFilter(this);

    setWordCount(0);
    // Runs applyCompact(), which uses the row layout and m_counts, so it must come after both
    // exist.
    setSidebarToggleVisible(false);
}

bool StatusBar::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true keeps the double click from the button, which would otherwise take it as
    // another press.
    if (watched == m_insert && event->type() == QEvent::MouseButtonDblClick) {
        emit commandMenuRequested();
        return true;
    }
    // The label already has its new width when this arrives; the event then goes on to the label
    // as usual.
    if (watched == m_breadcrumb && event->type() == QEvent::Resize)
        fitBreadcrumb();
    return QWidget::eventFilter(watched, event);
}

// Both texts are kept, so a later change of layout can switch between them without a new call.
void StatusBar::setBreadcrumb(const QString& breadcrumb, const QString& chapterName)
{
    m_breadcrumbText = breadcrumb;
    m_chapterName = chapterName;
    applyCompact();
}

// A call with the word count alone sets the tool tip's character counts to zero.
void StatusBar::setWordCount(int count, std::int64_t characters, std::int64_t withoutSpaces)
{
    m_words->setText(wordCountText(count));
    m_words->setToolTip(characterCountText(characters, withoutSpaces));
}

void StatusBar::setToday(std::int64_t words, std::int64_t goal, const QString& details)
{
    m_today->setProgress(words, goal);
    m_today->setToolTip(details);
}

// setChecked() does not emit clicked(), so reporting a format here never sends a toggle request
// back.
void StatusBar::setFormat(bool bold, bool italic)
{
    m_bold->setChecked(bold);
    m_italic->setChecked(italic);
}

void StatusBar::setCompact(bool compact)
{
    m_compact = compact;
    applyCompact();
}

// The wish is stored apart from the compact flag, as the toggle can show in either layout.
void StatusBar::setSidebarToggleVisible(bool visible)
{
    m_sidebarToggleWanted = visible;
    applyCompact();
}

QString StatusBar::wordCountLabel() const { return m_words->text(); }

QString StatusBar::wordCountToolTip() const
{
    return m_words->toolTip();
}

QString StatusBar::shownBreadcrumb() const
{
    return m_breadcrumb->text();
}

QWidget* StatusBar::sidebarToggle() const
{
    return m_sidebarToggle;
}

// Applies both stored flags together, so the setters may be called in any order. The text is
// fitted last, at the label's present width; if the changes here alter that width, the resize
// event fits it again.
void StatusBar::applyCompact()
{
    // Without the toggles in the middle, the chapter name may take all the room the count leaves.
    static_cast<QBoxLayout*>(layout())->setStretchFactor(m_counts, m_compact ? 0 : 1);
    m_formatControls->setVisible(!m_compact);
    m_today->setVisible(!m_compact);
    m_sidebarToggle->setVisible(m_sidebarToggleWanted);
    fitBreadcrumb();
}

void StatusBar::fitBreadcrumb()
{
    const QString full = m_compact ? m_chapterName : m_breadcrumbText;
    // The gap is kept only in the wide layout, where the toggles follow. A label 200 wide leaves
    // 184 there and 200 in compact; one 10 wide gives 0, not -6.
    const int room = std::max(0, m_breadcrumb->width() - (m_compact ? 0 : kBreadcrumbGap));
    const QString shown = m_breadcrumb->fontMetrics().elidedText(full, Qt::ElideRight, room);
    // The tool tip holds the whole text only while the label shows it cut.
    m_breadcrumb->setToolTip(shown == full ? QString() : full);
    // Setting a label's text makes its layout run again, so an unchanged text is left alone during
    // resizing.
    if (shown != m_breadcrumb->text())
        m_breadcrumb->setText(shown);
}

} // namespace fenn::shell
