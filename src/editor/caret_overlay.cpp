/*
 * Lays a drawn caret over the editor's viewport and keeps it in step with the text cursor. Editor
 * signals and filtered events ask for a measure, which a single-shot timer delays by one frame
 * interval; measure() then hands the cursor rectangle to the motion as its target and starts the
 * frame loop. Each frame advances the motion, renders the bar and marks the changed pixels for
 * painting. Hiding stops the loop, and a later successful measure starts it again.
 */
#include "editor/caret_overlay.h"

#include "editor/chapter_editor.h"
#include "editor/input_kind.h"
#include "editor/platform_preferences.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <algorithm>

namespace fenn::editor {
namespace {

bool focusInside(const QWidget& editor)
{
    // focusWidget() is null while no widget of the application has keyboard focus.
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == &editor || editor.isAncestorOf(focus));
}

bool editorComposing(const QTextEdit& editor)
{
    // Uncommitted input-method text is kept in the block's layout, not in the document's text.
    const QTextLayout* layout = editor.textCursor().block().layout();
    return layout && !layout->preeditAreaText().isEmpty();
}

} // namespace

CaretOverlay::CaretOverlay(ChapterEditor& editor) : QWidget(&editor), m_editor(editor)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Pixels the bar does not cover keep showing the text beneath.
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    m_measure.setSingleShot(true);
    connect(&m_measure, &QTimer::timeout, this, &CaretOverlay::measure);
    connect(&m_frames, &QTimer::timeout, this, &CaretOverlay::step);

    connect(editor.document(), &QTextDocument::contentsChanged, this,
            &CaretOverlay::requestMeasure);
    connect(&editor, &QTextEdit::cursorPositionChanged, this, &CaretOverlay::requestMeasure);
    connect(&editor, &QTextEdit::selectionChanged, this, &CaretOverlay::requestMeasure);
    connect(editor.verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        // Scrolling shifts the text at once, so a gliding bar would trail behind its place in the
        // line.
        m_motion.requestSnap();
        requestMeasure();
    });
    connect(&platformPreferences(), &PlatformPreferences::changed, this, [this] {
        emit platformCaretChanged();
        if (isHiddenCondition())
            hideCaret();
        else
            requestMeasure();
    });
    editor.installEventFilter(this);
    editor.viewport()->installEventFilter(this);
    // Focus gained before the filter was installed sends no event here, so it is read once.
    m_focused = focusInside(editor);
    setGeometry(editor.viewport()->geometry());
    QWidget::show();
    raise();
    measure();
}

CaretOverlay::~CaretOverlay()
{
    // Qt drops this filter from the editor by itself; only the timers need stopping.
    m_frames.stop();
    m_measure.stop();
}

bool CaretOverlay::replacesPlatformCaret() const
{
    const PlatformPreferences& platform = platformPreferences();
    // Focus, scrolling and read-only state do not count here, so this can be true while the bar
    // itself is hidden.
    return !m_composing && !platform.reducedMotion() && !platform.forcedColours();
}

void CaretOverlay::setScrolling(bool scrolling)
{
    m_scrolling = scrolling;
    if (scrolling)
        hideCaret();
    else
        requestMeasure();
}

bool CaretOverlay::isHiddenCondition() const
{
    const PlatformPreferences& platform = platformPreferences();
    return platform.reducedMotion() || platform.forcedColours() || !m_focused ||
           m_editor.isReadOnly() || m_composing || editorComposing(m_editor) || m_scrolling ||
           !m_editor.isVisible();
}

bool CaretOverlay::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::Drop:
        // The filter runs before the editor handles the event, so the snap is already due when the
        // edit moves the cursor.
        if (classifyInput(*event) != InputKind::Other)
            m_motion.requestSnap();
        break;
    case QEvent::InputMethod:
        onInputMethod(static_cast<const QInputMethodEvent&>(*event));
        break;
    case QEvent::FocusIn:
        // The viewport is watched too, but only the editor's own focus events count.
        if (watched == &m_editor) {
            m_focused = true;
            requestMeasure();
        }
        break;
    case QEvent::FocusOut:
        // Focus may be on its way to a child of the editor, so the check waits one frame interval
        // for it to arrive.
        if (watched == &m_editor)
            QTimer::singleShot(platformPreferences().frameInterval(), this,
                               &CaretOverlay::onFocusLeft);
        break;
    case QEvent::Resize:
    case QEvent::Show:
        requestMeasure();
        break;
    case QEvent::Hide:
        hideCaret();
        break;
    case QEvent::ReadOnlyChange:
        if (m_editor.isReadOnly())
            hideCaret();
        else
            requestMeasure();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void CaretOverlay::onInputMethod(const QInputMethodEvent& event)
{
    if (classifyInput(event) != InputKind::Other)
        m_motion.requestSnap();
    const bool composing = !event.preeditString().isEmpty();
    if (composing == m_composing)
        return;
    // Stored before the signal below, so that a listener calling replacesPlatformCaret() gets the
    // new answer.
    m_composing = composing;
    if (composing) {
        m_visible = false;
        hideCaret();
    } else {
        m_motion.requestSnap();
        requestMeasure();
    }
    emit platformCaretChanged();
}

void CaretOverlay::onFocusLeft()
{
    m_focused = focusInside(m_editor);
    if (!m_focused) {
        m_visible = false;
        hideCaret();
    }
}

void CaretOverlay::requestMeasure()
{
    // Coalesced: the pending measure reads the latest editor state when it runs.
    if (!m_measure.isActive())
        m_measure.start(platformPreferences().frameInterval());
}

void CaretOverlay::measure()
{
    const QRect area = m_editor.viewport()->geometry();
    setGeometry(area.x(), area.y(), std::max(1, area.width()), std::max(1, area.height()));
    const QRectF caret = m_editor.cursorRect();
    if (isHiddenCondition() || !m_editor.hasSelection() || m_editor.textCursor().hasSelection() ||
        caret.height() <= 0) {
        m_visible = false;
        hideCaret();
        return;
    }
    // The overlay has the viewport's geometry, so the cursor rectangle needs no offset.
    m_motion.setTarget(caretTarget(caret, QPointF(0, 0), devicePixelRatioF()));
    m_visible = true;
    // A running loop picks up the new target by itself. A stopped one starts with an invalid
    // clock, so its first step gets 0 seconds instead of the whole idle time, and draws without
    // waiting for the timer.
    if (!m_frames.isActive()) {
        m_clock.invalidate();
        m_frames.start(platformPreferences().frameInterval());
        step();
    }
}

void CaretOverlay::step()
{
    // Tested on every frame, so a hiding condition that arises without a measure still takes
    // effect on the next one.
    if (!m_visible || !m_motion.hasTarget() || isHiddenCondition()) {
        hideCaret();
        return;
    }
    const double seconds = m_clock.isValid() ? m_clock.nsecsElapsed() / 1e9 : 0;
    m_clock.start();
    advanceFrame(seconds);
}

void CaretOverlay::advanceFrame(double seconds)
{
    m_opacity = m_motion.step(seconds, platformPreferences().reducedMotion());
    redraw();
}

void CaretOverlay::hideCaret()
{
    m_frames.stop();
    // At opacity 0 the raster reports an empty region, so redraw() marks the old bar's pixels and
    // thereby erases it. m_visible is left alone; callers that need it false set it themselves.
    m_opacity = 0;
    redraw();
}

void CaretOverlay::redraw()
{
    m_raster.render(m_motion.corners(), kColour, m_opacity, devicePixelRatioF());
    // Only the bar's old and new pixels are repainted, and the text under them: as one
    // rectangle while each is one and the two lie close together (a settling or breathing
    // bar), which is much cheaper to mark than a region, else band by band.
    const QRegion& region = m_raster.region();
    const QRect old = m_drawn.boundingRect();
    const QRect now = region.boundingRect();
    if (m_drawn.rectCount() <= 1 && region.rectCount() <= 1 && worthJoining(old, now))
        update(old | now);
    else
        update(m_drawn + region);
    // Kept so that the next redraw can erase this bar.
    m_drawn = region;
}

void CaretOverlay::paintEvent(QPaintEvent*)
{
    if (m_raster.region().isEmpty())
        return;
    QPainter painter(this);
    m_raster.paint(painter);
}

} // namespace fenn::editor
