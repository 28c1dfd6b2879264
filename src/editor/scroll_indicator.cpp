#include "editor/scroll_indicator.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QStyle>

namespace fenn::editor {
namespace {

constexpr int kScrollingMs = 150;
const char* const kScrollingProperty = "scrolling";

// An 8 px bar with no track; the thumb, inset 2 px, shows only while scrolling (black at 20 %)
// or under the pointer (30 %).
const char* const kScrollBarStyle =
    "QScrollBar:vertical { width: 8px; margin: 0; border: none; background: transparent; }"
    "QScrollBar::handle:vertical { margin: 2px; border-radius: 2px; min-height: 24px;"
    " background: transparent; }"
    "QScrollBar[scrolling=\"true\"]::handle:vertical { background: rgba(0, 0, 0, 20%); }"
    "QScrollBar::handle:vertical:hover { background: rgba(0, 0, 0, 30%); }"
    "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; border: none;"
    " background: none; }"
    "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }";

} // namespace

ScrollIndicator::ScrollIndicator(QAbstractScrollArea& area)
    : QObject(&area), m_bar(area.verticalScrollBar())
{
    QScrollBar* bar = m_bar;
    bar->setProperty(kScrollingProperty, false);
    bar->setStyleSheet(QString::fromLatin1(kScrollBarStyle));
    m_end.setSingleShot(true);
    m_end.setInterval(kScrollingMs);
    connect(&m_end, &QTimer::timeout, this, [this] { setScrolling(false); });
    connect(bar, &QScrollBar::valueChanged, this, &ScrollIndicator::onScrolled);
}

ScrollIndicator::~ScrollIndicator()
{
    // When the editor itself goes, its scrollbar has gone before this.
    if (!m_bar)
        return;
    m_bar->setStyleSheet(QString());
    m_bar->setProperty(kScrollingProperty, QVariant());
}

void ScrollIndicator::onScrolled()
{
    if (m_ownScroll)
        return;
    setScrolling(true);
    m_end.start();
}

void ScrollIndicator::setScrolling(bool scrolling)
{
    if (scrolling == m_scrolling)
        return;
    m_scrolling = scrolling;
    QScrollBar* bar = m_bar;
    bar->setProperty(kScrollingProperty, scrolling);
    // A dynamic property reaches the style sheet only after a re-polish.
    bar->style()->unpolish(bar);
    bar->style()->polish(bar);
    bar->update();
    emit scrollingChanged(scrolling);
}

} // namespace fenn::editor
