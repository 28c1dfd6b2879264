#pragma once

#include <QObject>
#include <QPointer>

namespace fenn::editor {

class CaretOverlay;
class ChapterEditor;
class ScrollIndicator;
class SettingsModel;
class TypewriterScroller;
struct AppSettings;

// Everything laid over the chapter editor from outside: the scroll handling and indicator, and
// the animated caret while `animatedCaret` is on (attached and removed live). It also decides
// whether the platform's caret is drawn: not while the writer scrolls, and not while the
// animated caret stands in for it.
class EditorDecorations : public QObject
{
    Q_OBJECT
public:
    EditorDecorations(ChapterEditor& editor, SettingsModel& settings);
    ~EditorDecorations() override;

    ScrollIndicator& scrollIndicator() { return *m_indicator; }
    TypewriterScroller& scroller() { return *m_scroller; }
    // The animated caret, or null while `animatedCaret` is off.
    CaretOverlay* caretOverlay() const;

private:
    void onSettingsChanged(const AppSettings& previous);
    void attachOverlay();
    void removeOverlay();
    void updatePlatformCaret();

    ChapterEditor& m_editor;
    SettingsModel& m_settings;
    ScrollIndicator* m_indicator;
    TypewriterScroller* m_scroller;
    QPointer<CaretOverlay> m_overlay;
    int m_platformCaretWidth;
};

// Attaches the decorations to a new editor; they live as long as it does.
EditorDecorations& attachEditorDecorations(ChapterEditor& editor, SettingsModel& settings);

} // namespace fenn::editor
