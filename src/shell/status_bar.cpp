/*
 * Lays out the line under the page and turns its clicks into signals, without changing any text
 * itself. State comes back through the setters: the format toggles show what setFormat reports,
 * and the breadcrumb, compact flag and wish for the sidebar toggle are stored and then applied
 * together by applyCompact. Because the full values are kept, leaving the compact layout restores
 * them without a new call from outside.
 */
#include "status_bar.h"

#include "icon_button.h"
#include "theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

namespace fenn::shell {

QString wordCountText(int count)
{
    // Only exactly 1 takes the singular, so 0 gives "0 words".
    return QString::number(count) + (count == 1 ? " word" : " words");
}

namespace {

// Returns a button without a parent; the layout it is added to passes it to the bar, which then
// owns it.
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
      m_italic(formatToggle("Italic")), m_insert(new QToolButton), m_words(new QLabel)
{
    // The style rules below select on this name, which keeps them from reaching tool buttons and
    // labels outside the bar.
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
    row->addWidget(m_sidebarToggle);
    // The breadcrumb and the word count both get stretch 1, so they share the spare width and hold
    // the format controls between them.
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

    m_words->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(m_words, 1);
    m_breadcrumb->setMinimumWidth(0);
    // With its size hint ignored, a long breadcrumb is cut off instead of forcing the window
    // wider.
    m_breadcrumb->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    // Pressing a toggle asks the editor to flip the format; the editor's report sets the state.
    connect(m_bold, &QToolButton::clicked, this, &StatusBar::toggleBold);
    connect(m_italic, &QToolButton::clicked, this, &StatusBar::toggleItalic);
    connect(m_sidebarToggle, &IconButton::clicked, this, &StatusBar::toggleSidebar);
    connect(m_insert, &QToolButton::clicked, this, [this] {
        QMenu menu(this);
        menu.setMinimumWidth(160);
        // QMenu shows the text after the tab in its shortcut column. It is only a label: no
        // shortcut is registered here.
        menu.addAction("Heading\t\u2318\u21E7H", this, &StatusBar::insertHeading);
        menu.addAction("Scene Break\t\u2318\u21E7\u21A9", this, &StatusBar::insertSceneBreak);
        menu.addSeparator();
        menu.addAction("Command Menu\t\u2318K", this, &StatusBar::commandMenuRequested);
        const QSize size = menu.sizeHint();
        // Centres the menu over the button with a 4 px gap. For a button 24 px wide and a menu of
        // 160 by 120, the offset is 12 - 80 = -68 across and -124 down.
        const QPoint above = m_insert->mapToGlobal(QPoint(m_insert->width() / 2 - size.width() / 2, -size.height() - 4));
        menu.exec(above);
    });
    m_insert->installEventFilter(this);

    setWordCount(0);
    // Runs applyCompact for the first time, after the layout has given the widgets a parent;
    // showing one without a parent would open it as a separate window.
    setSidebarToggleVisible(false);
}

bool StatusBar::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true keeps the double click from the button, which would otherwise treat it as
    // another press.
    if (watched == m_insert && event->type() == QEvent::MouseButtonDblClick) {
        emit commandMenuRequested();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void StatusBar::setBreadcrumb(const QString& breadcrumb, const QString& chapterName)
{
    m_breadcrumbText = breadcrumb;
    m_chapterName = chapterName;
    applyCompact();
}

void StatusBar::setWordCount(int count) { m_words->setText(wordCountText(count)); }

// setChecked does not emit clicked, so reporting a format here cannot send toggleBold or
// toggleItalic back.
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

void StatusBar::setSidebarToggleVisible(bool visible)
{
    m_sidebarToggleWanted = visible;
    applyCompact();
}

QString StatusBar::wordCountLabel() const { return m_words->text(); }

// The one place that decides what is visible. The sidebar toggle needs both conditions: wanted but
// compact stays hidden, and it appears once the compact layout ends.
void StatusBar::applyCompact()
{
    m_breadcrumb->setText(m_compact ? m_chapterName : m_breadcrumbText);
    m_formatControls->setVisible(!m_compact);
    m_sidebarToggle->setVisible(!m_compact && m_sidebarToggleWanted);
}

} // namespace fenn::shell
