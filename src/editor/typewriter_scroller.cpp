/*
 * Keeps the caret in a comfortable place by driving the editor's vertical scroll bar. The event
 * filter notes whether an input is typing before the editor handles it; the signals that follow
 * start a one-frame timer, and adjust then measures the caret, consumes the typing mark and
 * scrolls by a jump or a glide. Separately, applyPadding widens the scroll range in typewriter
 * mode and is repeated whenever the editor sets its own range.
 */
#include "editor/typewriter_scroller.h"

#include "editor/app_settings.h"
#include "editor/chapter_editor.h"
#include "editor/input_kind.h"
#include "editor/platform_preferences.h"
#include "editor/scroll_decisions.h"
#include "editor/scroll_indicator.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QScrollBar>
#include <cmath>

namespace fenn::editor {
namespace {

// Animated scrolls end well within the 300 ms the own-scroll mark is kept after them.
constexpr int kAnimationMs = 150;
constexpr int kOwnScrollAfterAnimationMs = 300;

} // namespace

TypewriterScroller::TypewriterScroller(ChapterEditor& editor, SettingsModel& settings,
                                       ScrollIndicator& indicator)
    : QObject(&editor), m_editor(editor), m_settings(settings), m_indicator(indicator)
{
    // Single shot makes the timer inactive once it fires, which is what lets scheduleAdjustment
    // start it again.
    m_nextFrame.setSingleShot(true);
    m_clearOwnScroll.setSingleShot(true);
    m_animation.setDuration(kAnimationMs);
    m_animation.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_nextFrame, &QTimer::timeout, this, &TypewriterScroller::adjust);
    connect(&m_clearOwnScroll, &QTimer::timeout, this, [this] { m_indicator.setOwnScroll(false); });
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_editor.verticalScrollBar()->setValue(value.toInt());
    });

    connect(editor.document(), &QTextDocument::contentsChanged, this,
            &TypewriterScroller::scheduleAdjustment);
    connect(&editor, &QTextEdit::cursorPositionChanged, this,
            &TypewriterScroller::scheduleAdjustment);
    connect(&editor, &QTextEdit::selectionChanged, this, &TypewriterScroller::scheduleAdjustment);
    connect(&settings, &SettingsModel::changed, this, &TypewriterScroller::onSettingsChanged);
    // The editor resets the range whenever the layout or the size changes; the padding is laid
    // on top each time, before the position is re-bounded, so the view does not jump.
    connect(editor.verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] {
        // setRange emits rangeChanged synchronously, so without m_settingRange applyPadding would
        // re-enter itself from here.
        if (!m_settingRange && m_settings.settings().typewriterMode)
            applyPadding();
    });
    // Both objects are watched because key and input method events go to the editor, while drops
    // arrive at its viewport.
    editor.installEventFilter(this);
    editor.viewport()->installEventFilter(this);
    applyPadding();
}

TypewriterScroller::~TypewriterScroller()
{
    // As a child of the editor this object can be destroyed during the editor's own teardown, when
    // no further animation step may reach the scroll bar.
    m_animation.stop();
}

bool TypewriterScroller::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::Drop:
        // Each of these events overwrites the mark, so an input of another kind arriving before
        // the next frame cancels the typing before it.
        m_typing = classifyInput(*event) == InputKind::EditText;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void TypewriterScroller::onSettingsChanged(const AppSettings& previous)
{
    // Switching the mode off needs this call too: the rangeChanged handler ignores normal mode, so
    // the padded range would otherwise remain.
    if (m_settings.settings().typewriterMode != previous.typewriterMode)
        applyPadding();
}

void TypewriterScroller::scheduleAdjustment()
{
    // Several updates within one frame share the adjustment, which measures the latest state.
    if (!m_nextFrame.isActive())
        m_nextFrame.start(platformPreferences().frameInterval());
}

void TypewriterScroller::adjustNow()
{
    // Stopping the timer first keeps the same adjustment from running again on the next frame.
    m_nextFrame.stop();
    adjust();
}

void TypewriterScroller::adjust()
{
    const bool typing = m_typing;
    const bool typewriter = m_settings.settings().typewriterMode;
    if (!typewriter && !typing)
        return;
    // Consumed before the checks below, so typing that ends in an early return does not animate a
    // later, unrelated adjustment.
    m_typing = false;
    if (!m_editor.hasSelection() || m_editor.textCursor().hasSelection())
        return;
    // The rectangle is in viewport coordinates, so the visible area runs from 0 to the viewport's
    // height.
    const QRectF caret = m_editor.cursorRect();
    const double height = m_editor.viewport()->height();
    if (typewriter) {
        if (const auto offset = centringOffset(caret, 0, height)) {
            // Set before scrolling because a jump changes the scroll bar within scrollBy itself.
            // The clearing timer starts together with the glide: the 150 ms animation is over
            // halfway through the 300 ms. After a jump, 0 clears the mark on the next pass of the
            // event loop.
            m_indicator.setOwnScroll(true);
            scrollBy(*offset, typing);
            m_clearOwnScroll.start(typing ? kOwnScrollAfterAnimationMs : 0);
        }
    } else if (const auto offset = keepInViewOffset(caret, 0, height)) {
        scrollBy(*offset, true);
    }
}

void TypewriterScroller::scrollBy(double offset, bool animated)
{
    QScrollBar* bar = m_editor.verticalScrollBar();
    // Read while a glide may still be running, so a new one continues from where the view stands.
    // From 100, an offset of 37.6 rounds to 38 and gives a target of 138.
    const int from = bar->value();
    const int to = from + static_cast<int>(std::lround(offset));
    // A running glide must end before a jump too, or its next step would pull the view back.
    m_animation.stop();
    if (!animated) {
        bar->setValue(to);
        return;
    }
    m_animation.setStartValue(from);
    m_animation.setEndValue(to);
    m_animation.start();
}

void TypewriterScroller::applyPadding()
{
    const int padding =
        m_settings.settings().typewriterMode ? typewriterPadding(m_editor.window()->height()) : 0;
    // The height is rounded up below so that a fractional last pixel stays within reach: 1200.3
    // counts as 1201.
    const QSizeF documentSize = m_editor.document()->documentLayout()->documentSize();
    const ScrollRange range = paddedScrollRange(static_cast<int>(std::ceil(documentSize.height())),
                                                m_editor.viewport()->height(), padding);
    QScrollBar* bar = m_editor.verticalScrollBar();
    if (bar->minimum() == range.minimum && bar->maximum() == range.maximum)
        return;
    m_settingRange = true;
    bar->setRange(range.minimum, range.maximum);
    m_settingRange = false;
}

} // namespace fenn::editor
