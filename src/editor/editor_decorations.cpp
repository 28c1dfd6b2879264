/*
 * Keeps the overlay caret and the platform caret from being drawn at odds with each other. Scroll
 * changes, overlay changes and attaching or removing the overlay all end in updatePlatformCaret,
 * which works out the caret width afresh from the current state instead of tracking transitions.
 */
#include "editor/editor_decorations.h"

#include "editor/app_settings.h"
#include "editor/caret_overlay.h"
#include "editor/chapter_editor.h"
#include "editor/scroll_indicator.h"
#include "editor/typewriter_scroller.h"

namespace fenn::editor {

// The indicator is created before the scroller, which takes a reference to it. The platform width
// is read here, before updatePlatformCaret can set it to 0, since it is the value restored later.
EditorDecorations::EditorDecorations(ChapterEditor& editor, SettingsModel& settings)
    : QObject(&editor), m_editor(editor), m_settings(settings),
      m_indicator(new ScrollIndicator(editor)),
      m_scroller(new TypewriterScroller(editor, settings, *m_indicator)),
      m_platformCaretWidth(editor.cursorWidth())
{
    connect(m_indicator, &ScrollIndicator::scrollingChanged, this, [this](bool scrolling) {
        if (m_overlay)
            m_overlay->setScrolling(scrolling);
        updatePlatformCaret();
    });
    connect(&settings, &SettingsModel::changed, this, &EditorDecorations::onSettingsChanged);
    if (settings.settings().animatedCaret)
        attachOverlay();
}

EditorDecorations::~EditorDecorations() = default;

CaretOverlay* EditorDecorations::caretOverlay() const
{
    return m_overlay.data();
}

void EditorDecorations::onSettingsChanged(const AppSettings& previous)
{
    const bool on = m_settings.settings().animatedCaret;
    // Other settings also raise this signal; returning here keeps a second overlay from being
    // created over an attached one.
    if (on == previous.animatedCaret)
        return;
    if (on)
        attachOverlay();
    else
        removeOverlay();
}

void EditorDecorations::attachOverlay()
{
    m_overlay = new CaretOverlay(m_editor);
    m_overlay->setScrolling(m_indicator->isScrolling());
    connect(m_overlay.data(), &CaretOverlay::platformCaretChanged, this,
            &EditorDecorations::updatePlatformCaret);
    updatePlatformCaret();
}

void EditorDecorations::removeOverlay()
{
    // Deleting the object clears the QPointer, so the update below sees no overlay and can show
    // the platform caret again.
    delete m_overlay;
    updatePlatformCaret();
}

void EditorDecorations::updatePlatformCaret()
{
    const bool hidden =
        m_indicator->isScrolling() || (m_overlay && m_overlay->replacesPlatformCaret());
    m_editor.setCursorWidth(hidden ? 0 : m_platformCaretWidth);
}

EditorDecorations& attachEditorDecorations(ChapterEditor& editor, SettingsModel& settings)
{
    // The editor is the QObject parent and deletes this object, so callers must not.
    return *new EditorDecorations(editor, settings);
}

} // namespace fenn::editor
