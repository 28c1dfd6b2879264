#pragma once

#include "editor/caret_motion.h"
#include "editor/caret_raster.h"

#include <QColor>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

class QInputMethodEvent;

namespace fenn::editor {

class ChapterEditor;

// The animated caret: a slim accent-coloured bar laid over the editor's text area that glides
// to each new caret position, dims while it moves and breathes at rest. It jumps instead of
// gliding after edits, undo and redo, scrolling and composition, and stays hidden while the
// editor lacks focus, is read-only, is scrolling or composing, is not shown, or the platform
// asks for reduced motion or forced colours. The widget only draws and forwards; the motion is
// CaretMotion's.
class CaretOverlay : public QWidget
{
    Q_OBJECT
public:
    // The bar's colour: the palette's primary.
    static inline const QColor kColour{0x22, 0xd3, 0xee};

    explicit CaretOverlay(ChapterEditor& editor);
    ~CaretOverlay() override;

    // Whether the platform's own caret should be hidden because this one stands in for it.
    bool replacesPlatformCaret() const;
    // Set by the scroll indicator while the writer scrolls.
    void setScrolling(bool scrolling);

    bool isCaretShown() const { return m_visible && m_opacity > 0; }
    double opacity() const { return m_opacity; }
    const CaretMotion& motion() const { return m_motion; }
    // One frame of the loop: moves the bar by `seconds` and repaints it (the frame timer calls
    // it with the real time since the last frame).
    void advanceFrame(double seconds);

signals:
    void platformCaretChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool isHiddenCondition() const;
    void requestMeasure();
    void measure();
    void step();
    void hideCaret();
    void redraw();
    void onInputMethod(const QInputMethodEvent& event);
    void onFocusLeft();

    ChapterEditor& m_editor;
    CaretMotion m_motion;
    QTimer m_measure;
    QTimer m_frames;
    QElapsedTimer m_clock;
    CaretRaster m_raster;
    QRegion m_drawn;
    double m_opacity = 0;
    bool m_visible = false;
    bool m_focused = false;
    bool m_composing = false;
    bool m_scrolling = false;
};

} // namespace fenn::editor
